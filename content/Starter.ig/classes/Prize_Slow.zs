# A falling capsule: caught, the balls slow down (its effect code comes from the level).
class 45 Prize_Slow {
    picture "art/pack/prize_slow.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}
