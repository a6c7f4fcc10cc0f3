# A splinter of a broken gem brick: it scatters, bounces inside the field and fades after a
# second. Balls pass through it.
class 157 Shard {
    picture "art/ball_main.png"
    definition {
        DefaultSlide 4
        Toughness 256
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        AddParamInt4 24
    }
    slide {
        PatternWidth 16
        PatternHeight 16
        LinesWidth 3
        LinesHeight 1
        BaseLeft 4
        BaseTop 4
        BaseRight 12
        BaseBottom 12
        DefaultAniSprite 0
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 7
    }
}
