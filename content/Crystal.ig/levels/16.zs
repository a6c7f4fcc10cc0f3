# Level 16: the cavern's heart, guarded by spikes and ghosts.
level 16 "The Crystal Heart" {
    SpeedFactors 1.38 1.55 1.72
    PrizePercent 11
    MonsterPercent 9
    MonsterLimit 5
    Elements Crystal_Grotto
    BallLimit 3
    PaddleLine 490
    Group5Limit 12
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key C Crystal
            key G Gem_Green
            key H Ghost
            key K Breaker
            key X Bomb
            key Y Gem_Yellow
            key k Breaker_Red
            row "k..........k"
            row "..HCCCCCCH.."
            row ".HCBBBBBBCH."
            row "HCBGGGGGGBCH"
            row "HCBGYXXYGBCH"
            row "HCBGGGGGGBCH"
            row ".HCBBBBBBCH."
            row "..HCCCCCCH.."
            row "K..........K"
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
        place Prize_Pierce 0 0 {
            AddParamInt1 4
            Weight 10
        }
        place Prize_Blast 0 0 {
            AddParamInt1 6
            Weight 8
        }
        place Prize_Reverse 0 0 {
            AddParamInt1 27
            Weight 3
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
        place Eye 0 0 {
            Weight 35
        }
        place Spinner 0 0 {
            Weight 25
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
