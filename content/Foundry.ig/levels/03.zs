# Level 3: the builders lay new rows while you clear the old.
level 3 "Builders' Yard" {
    SpeedFactors 1.14 1.28 1.42
    PrizePercent 18
    MonsterPercent 4
    MonsterLimit 2
    Elements Foundry_Core
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key G Gem_Green
            key O Gem_Orange
            key R Gem_Red
            row "............"
            row "RRRRRRRRRRRR"
            row "............"
            row "OOOO....OOOO"
            row "............"
            row "GGGGGGGGGGGG"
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
            Weight 15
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
