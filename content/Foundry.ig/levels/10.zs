# Level 10: two gears turning against each other.
level 10 "Gears" {
    SpeedFactors 1.28 1.43 1.60
    PrizePercent 14
    MonsterPercent 7
    MonsterLimit 3
    Elements Foundry_Core
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key G Gem_Green
            key O Gem_Orange
            key S Steel
            key Y Gem_Yellow
            row "..SBBS......"
            row ".BGGGGB....."
            row "SG.YY.GS...."
            row "BG.YY.GBSBBS"
            row ".BGGGGBBGGGG"
            row "..SBBS.G.OO."
            row ".......G.OO."
            row "......SBGGGG"
            row "........SBBS"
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
        place Prize_Surprise 0 0 {
            AddParamInt1 32
            Weight 5
        }
        place Prize_Monster 0 0 {
            AddParamInt1 25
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
        place Vortex 0 0 {
            Weight 10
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
