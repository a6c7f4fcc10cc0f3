# Level 13: a vein of ore running down the rock.
level 13 "Deep Vein" {
    SpeedFactors 1.28 1.43 1.60
    PrizePercent 13
    MonsterPercent 7
    MonsterLimit 3
    Elements Crystal_Grotto
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key C Crystal
            key G Gem_Green
            key O Gem_Orange
            key Y Gem_Yellow
            row "CC.........."
            row "BCC........."
            row ".BCC........"
            row "..BCCG......"
            row "...BGCCG...."
            row "....GGCCO..."
            row "......OCCY.."
            row "........YCC."
            row "..........CC"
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
        place Prize_Quake 0 0 {
            AddParamInt1 11
            Weight 6
        }
        place Prize_Reverse 0 0 {
            AddParamInt1 27
            Weight 3
        }
        place Prize_Bounty 0 0 {
            AddParamInt1 34
            Weight 5
        }
        place Prize_Bonus 0 0 {
            AddParamInt1 12
            Weight 0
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
        place Spinner 0 0 {
            Weight 15
        }
    }
}
