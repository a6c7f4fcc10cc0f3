# Level 15: a waterfall of ice between steel cliffs.
level 15 "Frozen Falls" {
    SpeedFactors 1.34 1.50 1.68
    PrizePercent 12
    MonsterPercent 8
    MonsterLimit 4
    Elements Crystal_Geode
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key C Crystal
            key S Steel
            key k Breaker_Red
            row "SS..CCCC..SS"
            row "SS..BBBB..SS"
            row "SS.BCCCCB.SS"
            row "SS.BBBBBB.SS"
            row "S..CBCCBC..S"
            row "S..BBBBBB..S"
            row "..CCCCCCCC.."
            row "..kkkkkkkk.."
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
        place Prize_Gun 0 0 {
            AddParamInt1 3
            Weight 10
        }
        place Prize_Blast 0 0 {
            AddParamInt1 6
            Weight 8
        }
        place Prize_Flip 0 0 {
            AddParamInt1 20
            Weight 4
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
            Weight 35
        }
        place Spinner 0 0 {
            Weight 20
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
