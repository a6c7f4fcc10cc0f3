# Level 1: a diamond of gems at the mouth of the cave, behind a steel gate.
level 1 "Cavern Mouth" {
    SpeedFactors 1.05 1.18 1.31
    PrizePercent 20
    MonsterPercent 0
    MonsterLimit 0
    Elements Crystal_Grotto
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 32 48 24 {
            key B Gem_Blue
            key G Gem_Green
            key R Gem_Red
            key S Steel
            row ".....GG....."
            row "....GBBG...."
            row "...GBRRBG..."
            row "..GBRRRRBG.."
            row "...GBRRBG..."
            row "....GBBG...."
            row ".....GG....."
            row "............"
            row "SSSS....SSSS"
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
