# Level 2: a gem diamond behind a steel gate.
level 2 "Crystal Gate" {
    SpeedFactors 1.05 1.15 1.3
    PrizePercent 18
    MonsterPercent 4
    MonsterLimit 2
    Elements Nebula
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 40 48 24 {
            key R Brick_Red
            key B Brick_Blue
            key G Brick_Green
            key S Brick_Steel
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
    # prizes are not placed: each entry is one line of the drop table (effect code, weight)
    group prizes {
        place Prize_Wide 0 0 {
            AddParamInt1 0      # the paddle grows
            Weight 30
        }
        place Prize_Multi 0 0 {
            AddParamInt1 1      # the ball splits
            Weight 25
        }
        place Prize_Power 0 0 {
            AddParamInt1 2      # the balls take their next power column
            Weight 15
        }
        place Prize_Slow 0 0 {
            AddParamInt1 30     # the balls slow down
            Weight 15
        }
        place Prize_Clear 0 0 {
            AddParamInt1 10     # every monster dies
            Weight 15
        }
    }
    # monsters appear at random from this table; weights are per cent of the draws
    group monsters {
        place Blob 0 0 {
            Weight 15
        }
        place Comet 0 0 {
            Weight 10
        }
    }
}
