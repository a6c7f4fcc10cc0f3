# Level 1: three soft rows to learn the paddle on.
level 1 "First Light" {
    SpeedFactors 1.0 1.1 1.2
    PrizePercent 15
    MonsterPercent 2
    MonsterLimit 1
    Elements Space
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 64 48 24 {
            key R Brick_Red
            key B Brick_Blue
            key G Brick_Green
            row "GGGGGGGGGGGG"
            row "BBBBBBBBBBBB"
            row "RRRRRRRRRRRR"
            row "RRRRRRRRRRRR"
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
            Weight 20
        }
    }
}
