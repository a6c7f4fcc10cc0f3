# Level 8: rows for the builders to finish.
level 8 "Assembly Line" {
    SpeedFactors 1.24 1.39 1.55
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
            key R Gem_Red
            row "BBBBBBBBBBBB"
            row "............"
            row "GGGGGG......"
            row "............"
            row "......OOOOOO"
            row "............"
            row "RRRRRR......"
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
        place Builder 0 0 {
            Weight 20
        }
        place Drone 0 0 {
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
