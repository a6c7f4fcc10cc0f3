# Level 16: where the stars are forged: the last and hardest floor.
level 16 "The Star Foundry" {
    SpeedFactors 1.45 1.62 1.81
    PrizePercent 11
    MonsterPercent 10
    MonsterLimit 6
    Elements Foundry_Core
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key C Crystal
            key G Gem_Green
            key S Steel
            key X Bomb
            key Y Gem_Yellow
            row "S.BBBBBBBB.S"
            row "SBGGGGGGGGBS"
            row "SBGCCCCCCGBS"
            row "SBGCXYYXCGBS"
            row "SBGCYBBYCGBS"
            row "SBGCXYYXCGBS"
            row "SBGCCCCCCGBS"
            row "SBGGGGGGGGBS"
            row "S.BBBBBBBB.S"
            row "S..........S"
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
        place Prize_Rocket 0 0 {
            AddParamInt1 31
            Weight 4
        }
        place Prize_Exit 0 0 {
            AddParamInt1 28
            Weight 3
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
            Weight 15
        }
        place Warp_Eye 0 0 {
            Weight 20
        }
        place Builder 0 0 {
            Weight 10
        }
        place Pest 0 0 {
            Weight 5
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
