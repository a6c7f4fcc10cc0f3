# A splinter of a broken gem: it tumbles down and fades.
class 157 Shard_Gem {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 2
        MaxSpeed 6
        MaxSpeedUp 0.2
        AddParamInt4 40
    }
    slide {
        PatternWidth 12
        PatternHeight 12
        LinesWidth 1
        LinesHeight 8
        BaseLeft 2
        BaseTop 2
        BaseRight 10
        BaseBottom 10
        HTicksPerChange 2
    }
    state Move {
        picture "art/pack/shard_gem.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A burning splinter of a bomb brick.
class 158 Shard_Fire {
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 2
        MaxSpeed 6
        MaxSpeedUp 0.2
        AddParamInt4 40
    }
    slide {
        PatternWidth 12
        PatternHeight 12
        LinesWidth 1
        LinesHeight 8
        BaseLeft 2
        BaseTop 2
        BaseRight 10
        BaseBottom 10
        HTicksPerChange 2
    }
    state Move {
        picture "art/pack/shard_fire.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}
