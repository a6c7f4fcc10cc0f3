# Level 7: two halves that mirror each other.
level 7 "Mirror Hall" {
    SpeedFactors 1.16 1.30 1.45
    PrizePercent 16
    MonsterPercent 4
    MonsterLimit 2
    Elements Crystal_Grotto
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key C Crystal
            key G Gem_Green
            key O Gem_Orange
            key R Gem_Red
            key Y Gem_Yellow
            row "BB.GG..GG.BB"
            row "BB.GG..GG.BB"
            row "............"
            row "CC.OO..OO.CC"
            row "CC.OO..OO.CC"
            row "............"
            row "YY.RR..RR.YY"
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
        place Prize_Mirror 0 0 {
            AddParamInt1 19
            Weight 6
        }
        place Prize_Flip 0 0 {
            AddParamInt1 20
            Weight 4
        }
        place Prize_Fly 0 0 {
            AddParamInt1 5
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
        place Spinner 0 0 {
            Weight 20
        }
    }
}
