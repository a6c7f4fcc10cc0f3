# The main ball, white-cyan: columns are its power steps, each glowing brighter.
class 62 Ball {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 5
        MaxSpeed 12
        MaxSpeedUp 0.02
        MaxDamage 1
        ProcessingEvents True
        MDName "Ball.cpc"
    }
    slide {
        PatternWidth 16
        PatternHeight 16
        LinesWidth 3
        LinesHeight 1
        BaseLeft 3
        BaseTop 3
        BaseRight 13
        BaseBottom 13
    }
    state Birth {
        picture "art/pack/ball_main.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Quietness {
        picture "art/pack/ball_main.png"
        Type_Ord_Default 4
    }
    state Move {
        picture "art/pack/ball_main.png"
        Ord_Default 1
        Type_Ord_Default 4
    }
}

# The blast ball, orange: shakes every brick within 56 px of a hit.
class 63 Ball_Blast {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 5
        MaxSpeed 12
        MaxSpeedUp 0.02
        MaxDamage 1
        AddParamInt2 56
    }
    slide {
        PatternWidth 16
        PatternHeight 16
        LinesWidth 3
        LinesHeight 1
        BaseLeft 3
        BaseTop 3
        BaseRight 13
        BaseBottom 13
    }
    state Birth {
        picture "art/pack/ball_blast.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Quietness {
        picture "art/pack/ball_blast.png"
        Type_Ord_Default 4
    }
    state Move {
        picture "art/pack/ball_blast.png"
        Ord_Default 1
        Type_Ord_Default 4
    }
}

# The pass-through ball, violet: flies through breakable bricks.
class 64 Ball_Pierce {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 5
        MaxSpeed 12
        MaxSpeedUp 0.02
        MaxDamage 1
    }
    slide {
        PatternWidth 16
        PatternHeight 16
        LinesWidth 3
        LinesHeight 1
        BaseLeft 3
        BaseTop 3
        BaseRight 13
        BaseBottom 13
    }
    state Birth {
        picture "art/pack/ball_pierce.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Quietness {
        picture "art/pack/ball_pierce.png"
        Type_Ord_Default 4
    }
    state Move {
        picture "art/pack/ball_pierce.png"
        Ord_Default 1
        Type_Ord_Default 4
    }
}

# The fast ball, red: keeps its super speed on the paddle.
class 65 Ball_Fast {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 5
        MaxSpeed 12
        MaxSpeedUp 0.02
        MaxDamage 1
    }
    slide {
        PatternWidth 16
        PatternHeight 16
        LinesWidth 3
        LinesHeight 1
        BaseLeft 3
        BaseTop 3
        BaseRight 13
        BaseBottom 13
    }
    state Birth {
        picture "art/pack/ball_fast.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Quietness {
        picture "art/pack/ball_fast.png"
        Type_Ord_Default 4
    }
    state Move {
        picture "art/pack/ball_fast.png"
        Ord_Default 1
        Type_Ord_Default 4
    }
}

# The exit ball, gold: bring it to the paddle to leave the level.
class 69 Ball_Exit {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 5
        MaxSpeed 12
        MaxSpeedUp 0.02
        MaxDamage 1
    }
    slide {
        PatternWidth 16
        PatternHeight 16
        LinesWidth 3
        LinesHeight 1
        BaseLeft 3
        BaseTop 3
        BaseRight 13
        BaseBottom 13
    }
    state Birth {
        picture "art/pack/ball_exit.png"
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Quietness {
        picture "art/pack/ball_exit.png"
        Type_Ord_Default 4
    }
    state Move {
        picture "art/pack/ball_exit.png"
        Ord_Default 1
        Type_Ord_Default 4
    }
}
