# Level 10: an eye that watches the paddle.
level 10 "The Eye" {
    SpeedFactors 1.16 1.30 1.45
    PrizePercent 16
    MonsterPercent 4
    MonsterLimit 2
    Elements Nebula_Glow
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key G Gem_Green
            key R Gem_Red
            key S Steel
            row "....BBBB...."
            row "..BBGGGGBB.."
            row ".BGG.SS.GGB."
            row "BGG.SRRS.GGB"
            row ".BGG.SS.GGB."
            row "..BBGGGGBB.."
            row "....BBBB...."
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
            Weight 8
        }
        place Prize_Guard 0 0 {
            AddParamInt1 8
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
        place Blob 0 0 {
            Weight 40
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
