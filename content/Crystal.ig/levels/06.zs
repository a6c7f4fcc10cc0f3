# Level 6: a plain rock, hollow and sparkling within.
level 6 "Geode" {
    SpeedFactors 1.14 1.28 1.42
    PrizePercent 17
    MonsterPercent 3
    MonsterLimit 2
    Elements Crystal_Geode
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key C Crystal
            key G Gem_Green
            key H Ghost
            key O Gem_Orange
            row "...OOOOOO..."
            row "..OCCCCCCO.."
            row ".OC..BB..CO."
            row "OC.BGGGGB.CO"
            row "OC.BGHHGB.CO"
            row ".OC..BB..CO."
            row "..OCCCCCCO.."
            row "...OOOOOO..."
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
        place Prize_Quake 0 0 {
            AddParamInt1 11
            Weight 6
        }
        place Prize_Treasure 0 0 {
            AddParamInt1 29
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
        place Eye 0 0 {
            Weight 25
        }
        place Spinner 0 0 {
            Weight 10
        }
    }
}
