# Level 12: steel walls that throw the ball back.
level 12 "Echo Chamber" {
    SpeedFactors 1.26 1.41 1.57
    PrizePercent 14
    MonsterPercent 6
    MonsterLimit 3
    Elements Crystal_Geode
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key C Crystal
            key G Gem_Green
            key S Steel
            row "SSSSSSSSSSSS"
            row "S.B.B..B.B.S"
            row "S..........S"
            row "S.C.CSSC.C.S"
            row "S..........S"
            row "S.G.G..G.G.S"
            row "SSS......SSS"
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
        place Prize_Pierce 0 0 {
            AddParamInt1 4
            Weight 10
        }
        place Prize_Twist 0 0 {
            AddParamInt1 22
            Weight 4
        }
        place Prize_Fly 0 0 {
            AddParamInt1 5
            Weight 6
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
        place Spinner 0 0 {
            Weight 30
        }
    }
}
