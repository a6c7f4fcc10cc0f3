# Level 1: the furnace is cold; a few bombs lie about.
level 1 "Cold Forge" {
    SpeedFactors 1.10 1.23 1.38
    PrizePercent 20
    MonsterPercent 2
    MonsterLimit 1
    Elements Foundry_Forge
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key O Gem_Orange
            key R Gem_Red
            key X Bomb
            row "............"
            row "..OOOOOOOO.."
            row "..OXOOOOXO.."
            row "..OOOOOOOO.."
            row "..RRRRRRRR.."
            row "............"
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
        place Prize_Zap 0 0 {
            AddParamInt1 15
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
        place Drone 0 0 {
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
