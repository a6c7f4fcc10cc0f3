# Level 15: everything that can go off, does.
level 15 "Overload" {
    SpeedFactors 1.40 1.57 1.75
    PrizePercent 12
    MonsterPercent 9
    MonsterLimit 5
    Elements Foundry_Anvil
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key G Gem_Green
            key O Gem_Orange
            key X Bomb
            row "XBXBXBXBXBXB"
            row "B..........B"
            row "X.GGGGGGGG.X"
            row "B.G.OOOO.G.B"
            row "X.G.O..O.G.X"
            row "B.G.OOOO.G.B"
            row "X.GGGGGGGG.X"
            row "B..........B"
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
        place Prize_Pest 0 0 {
            AddParamInt1 35
            Weight 3
        }
        place Prize_Strip 0 0 {
            AddParamInt1 53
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
        place Vortex 0 0 {
            Weight 15
        }
        place Builder 0 0 {
            Weight 15
        }
        place Warp_Eye 0 0 {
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
