# Level 9: strike while the iron is hot.
level 9 "Hammer and Anvil" {
    SpeedFactors 1.26 1.41 1.57
    PrizePercent 15
    MonsterPercent 6
    MonsterLimit 3
    Elements Foundry_Anvil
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
            row "SSSS..SSSS.."
            row "SBBBBBBBBS.."
            row "S.S.GG.S.S.."
            row "....GG......"
            row "....GG......"
            row "..SOOOOOOS.."
            row ".SOOYYYYOOS."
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
        place Prize_Gun 0 0 {
            AddParamInt1 3
            Weight 10
        }
        place Prize_Catch 0 0 {
            AddParamInt1 7
            Weight 6
        }
        place Prize_Strip 0 0 {
            AddParamInt1 52
            Weight 4
        }
        place Prize_Freeze 0 0 {
            AddParamInt1 17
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
        place Warp_Eye 0 0 {
            Weight 15
        }
        place Drone 0 0 {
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
