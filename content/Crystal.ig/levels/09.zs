# Level 9: lanterns of ghost glass on a dark path.
level 9 "Lantern Walk" {
    SpeedFactors 1.20 1.34 1.50
    PrizePercent 15
    MonsterPercent 5
    MonsterLimit 2
    Elements Crystal_Geode
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key C Crystal
            key H Ghost
            row ".H..H..H..H."
            row "HCH.HCH.HCH."
            row ".H..H..H..H."
            row "............"
            row "..H..H..H..H"
            row "..HCH.HCH.HC"
            row "..H..H..H..H"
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
        place Prize_Reverse 0 0 {
            AddParamInt1 27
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
        place Spinner 0 0 {
            Weight 25
        }
        place Eye 0 0 {
            Weight 10
        }
    }
}
