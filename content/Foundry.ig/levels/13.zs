# Level 13: the core glows behind its shields.
level 13 "Molten Core" {
    SpeedFactors 1.34 1.50 1.68
    PrizePercent 13
    MonsterPercent 8
    MonsterLimit 4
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
            key X Bomb
            key Y Gem_Yellow
            row "....BBBB...."
            row "..BBGGGGBB.."
            row ".BGGOOOOGGB."
            row "BGOOYXXYOOGB"
            row "BGOOYXXYOOGB"
            row ".BGGOOOOGGB."
            row "..BBGGGGBB.."
            row "....BBBB...."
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
        place Prize_Gun 0 0 {
            AddParamInt1 3
            Weight 10
        }
        place Prize_Catch 0 0 {
            AddParamInt1 7
            Weight 6
        }
        place Prize_Purge 0 0 {
            AddParamInt1 10
            Weight 5
        }
        place Prize_Monster 0 0 {
            AddParamInt1 25
            Weight 4
        }
        place Prize_Exit 0 0 {
            AddParamInt1 28
            Weight 3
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
            Weight 15
        }
        place Warp_Eye 0 0 {
            Weight 15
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
