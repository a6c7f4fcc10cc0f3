# Level 6: molten metal in a steel bowl.
level 6 "Crucible" {
    SpeedFactors 1.20 1.34 1.50
    PrizePercent 16
    MonsterPercent 5
    MonsterLimit 3
    Elements Foundry_Core
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key O Gem_Orange
            key S Steel
            key X Bomb
            key Y Gem_Yellow
            row "S..........S"
            row "S.OOOOOOOO.S"
            row "S.OYYYYYYO.S"
            row ".S.OYXXYO.S."
            row ".S.OYYYYO.S."
            row "..S.OOOO.S.."
            row "...S....S..."
            row "....SSSS...."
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
        place Prize_Gun 0 0 {
            AddParamInt1 3
            Weight 10
        }
        place Prize_Catch 0 0 {
            AddParamInt1 7
            Weight 6
        }
        place Prize_Monster 0 0 {
            AddParamInt1 25
            Weight 4
        }
        place Prize_Barrier 0 0 {
            AddParamInt1 9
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
        place Drone 0 0 {
            Weight 20
        }
        place Builder 0 0 {
            Weight 10
        }
    }
    # the shots the guns fire, loaded with the level
    group shots {
        place Shot_Laser 0 0
        place Shot_Twin 0 0
        place Shot_Triple 0 0
        place Shot_Pierce 0 0
    }
}
