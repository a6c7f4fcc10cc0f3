# Level 14: patterns turning around a centre.
level 14 "Kaleidoscope" {
    SpeedFactors 1.31 1.47 1.64
    PrizePercent 13
    MonsterPercent 7
    MonsterLimit 4
    Elements Crystal_Prism
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key C Crystal
            key G Gem_Green
            key H Ghost
            key O Gem_Orange
            key R Gem_Red
            key Y Gem_Yellow
            row "B.G.O..O.G.B"
            row ".C.Y.HH.Y.C."
            row "G.O.R..R.O.G"
            row ".Y.HCCCCH.Y."
            row "G.O.R..R.O.G"
            row ".C.Y.HH.Y.C."
            row "B.G.O..O.G.B"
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
        place Prize_Spin 0 0 {
            AddParamInt1 50
            Weight 6
        }
        place Prize_Mirror 0 0 {
            AddParamInt1 19
            Weight 4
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
        place Spinner 0 0 {
            Weight 30
        }
        place Eye 0 0 {
            Weight 15
        }
    }
}
