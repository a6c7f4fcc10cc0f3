# Level 2: ghost bricks fade in where the lanterns hang.
level 2 "Ghost Lights" {
    SpeedFactors 1.06 1.19 1.33
    PrizePercent 20
    MonsterPercent 0
    MonsterLimit 0
    Elements Crystal_Prism
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key H Ghost
            key O Gem_Orange
            key R Gem_Red
            row "H.H.H..H.H.H"
            row "............"
            row "RRRRRRRRRRRR"
            row "............"
            row "HHHHHHHHHHHH"
            row "............"
            row "OOOOOOOOOOOO"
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
        place Prize_Blast 0 0 {
            AddParamInt1 6
            Weight 8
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
    }
}
