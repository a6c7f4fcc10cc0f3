# The main ball: columns are its power steps, each with a brighter glow.
class 62 Ball {
    picture "art/ball_main.png"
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
        Ord_Default 1
        Type_Ord_Default 11
    }
    # riding on the paddle: the ball behaviour starts when it is launched
    state Quietness {
        Type_Ord_Default 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 4
    }
}
