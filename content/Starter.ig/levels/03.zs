# Level 3: stripes of every gem, steel pillars and more blobs.
level 3 "Blob Parade" {
    SpeedFactors 1.1 1.25 1.4
    PrizePercent 20
    MonsterPercent 6
    MonsterLimit 2
    Elements Space
    BallLimit 3
    PaddleLine 490
    group bricks {
        grid 0 40 48 24 {
            key R Brick_Red
            key B Brick_Blue
            key G Brick_Green
            key S Brick_Steel
            row "GGGGGGGGGGGG"
            row "S.BBBBBBBB.S"
            row "S.RRRRRRRR.S"
            row "S..GGGGGG..S"
            row "S..BBBBBB..S"
            row "S...RRRR...S"
        }
        place Brick_Green 264 280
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
            Weight 15
        }
    }
}
