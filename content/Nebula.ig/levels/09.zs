# Level 9: stripes of dust drifting across.
level 9 "Dust Lanes" {
    SpeedFactors 1.14 1.28 1.42
    PrizePercent 16
    MonsterPercent 4
    MonsterLimit 2
    Elements Nebula_Glow
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key G Gem_Green
            key O Gem_Orange
            key R Gem_Red
            row "BBBB........"
            row ".GGGG......."
            row "..OOOO......"
            row "...RRRR....."
            row "....OOOO...."
            row ".....GGGG..."
            row "......BBBB.."
            row ".......RRRR."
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
        place Prize_Calm 0 0 {
            AddParamInt1 30
            Weight 6
        }
        place Prize_Skull 0 0 {
            AddParamInt1 26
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
        place Blob 0 0 {
            Weight 40
        }
    }
}
