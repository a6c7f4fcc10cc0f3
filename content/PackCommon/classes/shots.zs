# A laser bolt of the paddle's first guns.
class 4 Shot_Laser {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 6
        MaxSpeed 16
        MaxSpeedUp 0.5
        MaxDamage 1
        AddParamInt4 90
    }
    slide {
        PatternWidth 8
        PatternHeight 16
        LinesWidth 1
        LinesHeight 2
        BaseLeft 1
        BaseTop 1
        BaseRight 7
        BaseBottom 15
        HTicksPerChange 3
    }
    state Move {
        picture "art/pack/shot_laser.png"
        Ord_Default 1
        Type_Ord_Default 6
    }
}

# A green bolt of the twin guns.
class 5 Shot_Twin {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 6
        MaxSpeed 16
        MaxSpeedUp 0.5
        MaxDamage 1
        AddParamInt4 90
    }
    slide {
        PatternWidth 8
        PatternHeight 16
        LinesWidth 1
        LinesHeight 2
        BaseLeft 1
        BaseTop 1
        BaseRight 7
        BaseBottom 15
        HTicksPerChange 3
    }
    state Move {
        picture "art/pack/shot_twin.png"
        Ord_Default 1
        Type_Ord_Default 6
    }
}

# A bolt of the triple gun.
class 6 Shot_Triple {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 6
        MaxSpeed 16
        MaxSpeedUp 0.5
        MaxDamage 1
        AddParamInt4 90
    }
    slide {
        PatternWidth 8
        PatternHeight 16
        LinesWidth 1
        LinesHeight 2
        BaseLeft 1
        BaseTop 1
        BaseRight 7
        BaseBottom 15
        HTicksPerChange 3
    }
    state Move {
        picture "art/pack/shot_laser.png"
        Ord_Default 1
        Type_Ord_Default 6
    }
}

# The charged shot: a golden bolt that breaks everything it meets.
class 10 Shot_Pierce {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 6
        MaxSpeed 16
        MaxSpeedUp 0.5
        MaxDamage 3
        AddParamInt4 90
    }
    slide {
        PatternWidth 12
        PatternHeight 24
        LinesWidth 1
        LinesHeight 2
        BaseLeft 1
        BaseTop 1
        BaseRight 11
        BaseBottom 23
        HTicksPerChange 3
    }
    state Move {
        picture "art/pack/shot_pierce.png"
        Ord_Default 1
        Type_Ord_Default 6
    }
}
