# Level 10: a storm of sharp glass and red spikes.
level 10 "Shard Storm" {
    SpeedFactors 1.22 1.37 1.52
    PrizePercent 15
    MonsterPercent 5
    MonsterLimit 3
    Elements Crystal_Grotto
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key C Crystal
            key O Gem_Orange
            key R Gem_Red
            key k Breaker_Red
            row "k.R.k.R.k.R."
            row ".B.O.B.O.B.O"
            row "R.k.R.k.R.k."
            row ".O.B.O.B.O.B"
            row "k.R.k.R.k.R."
            row ".C.C.C.C.C.C"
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
        place Prize_Gun 0 0 {
            AddParamInt1 3
            Weight 10
        }
        place Prize_Shake 0 0 {
            AddParamInt1 24
            Weight 4
        }
        place Prize_Bounty 0 0 {
            AddParamInt1 34
            Weight 5
        }
        place Prize_Bonus 0 0 {
            AddParamInt1 12
            Weight 0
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
