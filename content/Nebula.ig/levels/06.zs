# Level 6: rings inside rings.
level 6 "Nebula Rings" {
    SpeedFactors 1.08 1.21 1.35
    PrizePercent 18
    MonsterPercent 3
    MonsterLimit 1
    Elements Nebula_Haze
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key G Gem_Green
            key O Gem_Orange
            key R Gem_Red
            row "...OOOOOO..."
            row "..O......O.."
            row ".O..GGGG..O."
            row ".O.G.RR.G.O."
            row ".O..GGGG..O."
            row "..O......O.."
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
        place Prize_Barrier 0 0 {
            AddParamInt1 9
            Weight 6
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
            Weight 30
        }
    }
}
