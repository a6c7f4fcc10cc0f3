# Level 13: a maze with an open way to every gem.
level 13 "Steel Maze" {
    SpeedFactors 1.23 1.38 1.54
    PrizePercent 14
    MonsterPercent 6
    MonsterLimit 3
    Elements Nebula_Drift
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key G Gem_Green
            key S Steel
            key Y Gem_Yellow
            row "SSSS.SSSSSSS"
            row "S..B...B...S"
            row "S.SSSSS.SS.S"
            row "S.G...G..G.S"
            row "SSS.SSSSS..S"
            row "S..Y.Y..Y..S"
            row "S.SSSS..SSSS"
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
        place Prize_Bonus 0 0 {
            AddParamInt1 12
            Weight 8
        }
        place Prize_Catch 0 0 {
            AddParamInt1 7
            Weight 8
        }
        place Prize_Slow 0 0 {
            AddParamInt1 23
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
        place Prize_Fast 0 0 {
            AddParamInt1 21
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
        place Blob 0 0 {
            Weight 60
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
