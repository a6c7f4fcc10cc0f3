# Level 11: a ball of glass that sees the future.
level 11 "Crystal Ball" {
    SpeedFactors 1.24 1.39 1.55
    PrizePercent 14
    MonsterPercent 6
    MonsterLimit 3
    Elements Crystal_Prism
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key C Crystal
            key G Gem_Green
            key H Ghost
            key S Steel
            key Y Gem_Yellow
            row "....CCCC...."
            row "..CCBBBBCC.."
            row ".CBBGGGGBBC."
            row ".CBGYHHYGBC."
            row ".CBGYHHYGBC."
            row ".CBBGGGGBBC."
            row "..CCBBBBCC.."
            row "....CCCC...."
            row "...SSSSSS..."
        }
    }
    group paddle {
        place Paddle 224 470
    }
    group balls {
        place Ball 280 454
    }
    # the drop table: effect code and share of the drops
    group prizes {
        place Prize_Wide 0 0 {
            AddParamInt1 0
            Weight 10
        }
        place Prize_Multi 0 0 {
            AddParamInt1 1
            Weight 10
        }
        place Prize_Power 0 0 {
            AddParamInt1 2
            Weight 8
        }
        place Prize_Catch 0 0 {
            AddParamInt1 7
            Weight 6
        }
        place Prize_Narrow 0 0 {
            AddParamInt1 16
            Weight 4
        }
        place Prize_Blast 0 0 {
            AddParamInt1 6
            Weight 8
        }
        place Prize_Flip 0 0 {
            AddParamInt1 20
            Weight 4
        }
        place Prize_Treasure 0 0 {
            AddParamInt1 29
            Weight 5
        }
        place Letter_1 0 0 {
            AddParamInt1 33
            Weight 3
        }
        place Letter_2 0 0 {
            AddParamInt1 33
            Weight 3
        }
        place Letter_3 0 0 {
            AddParamInt1 33
            Weight 3
        }
        place Letter_4 0 0 {
            AddParamInt1 33
            Weight 3
        }
        place Letter_5 0 0 {
            AddParamInt1 33
            Weight 3
        }
        place Letter_6 0 0 {
            AddParamInt1 33
            Weight 3
        }
        place Letter_7 0 0 {
            AddParamInt1 33
            Weight 3
        }
    }
    # monsters appear at random from this table; weights are per cent of the draws
    group monsters {
        place Eye 0 0 {
            Weight 30
        }
    }
}
