# A small level pack for the autopilot: no pictures, one level of a few bricks.
pack {
    title "Mini"
    TypeIG 787878
    PixSetName "Mini.pix"
    UseInterfaceScript False
    Field 34 48 576 512
    previews False
}

defaults {
    SpeedDifficulty 7 24 10 24 14 24
    SuperSpeedup 1.1 1.3 1.5
}

class 1 Bat {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 0
        MaxSpeed 24
        MaxSpeedUp 2
    }
    slide {
        PatternWidth 80
        PatternHeight 16
        LinesWidth 1
        LinesHeight 1
        BaseLeft 0
        BaseTop 0
        BaseRight 80
        BaseBottom 16
    }
    # a new paddle plays its birth once, then moves
    state Birth {
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Move {
        Type_Ord_Default 3
    }
}

class 62 Puck {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 4
        MaxSpeed 9
        MaxSpeedUp 0.05
        MaxDamage 1
    }
    slide {
        PatternWidth 12
        PatternHeight 12
        LinesWidth 1
        LinesHeight 1
        BaseLeft 0
        BaseTop 0
        BaseRight 12
        BaseBottom 12
    }
    state Birth {
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Quietness {
        Type_Ord_Default 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 4
    }
}

class 20 Tile {
    definition {
        DefaultSlide 2
        Toughness 2
        PriceForDeath 5
    }
    slide {
        PatternWidth 40
        PatternHeight 20
        LinesWidth 1
        LinesHeight 1
        BaseLeft 0
        BaseTop 0
        BaseRight 40
        BaseBottom 20
    }
}

class 21 Wall {
    definition {
        DefaultSlide 2
        Toughness 256
    }
    slide {
        PatternWidth 40
        PatternHeight 20
        LinesWidth 1
        LinesHeight 1
        BaseLeft 0
        BaseTop 0
        BaseRight 40
        BaseBottom 20
    }
}

level 5 "Few Tiles" {
    SpeedFactors 1.0 1.0 1.0
    PrizePercent 0
    MonsterPercent 0
    BallLimit 2
    PaddleLine 490
    group bricks {
        grid 40 80 40 20 {
            key T Tile
            key W Wall
            row "T..T..T..T..T"
            row "..W.......W.."
            row ".T..T...T..T."
        }
    }
    group paddle {
        place Bat 250 490
    }
    group balls {
        place Puck 280 470
    }
}
