# A splinter of a broken gem brick: it scatters, bounces inside the field and fades after a
# second. Balls pass through it.
class 157 Shard {
    picture "art/pack/shard_gem.png"
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        AddParamInt4 24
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
        Ord_Default 1
        Type_Ord_Default 7
    }
}
