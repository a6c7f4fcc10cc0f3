# A spinning star that shoots across the field in a straight line and leaves a trail of glows and
# sparks behind it (its script); it leaves the game at the field's edge.
class 33 Comet {
    picture "art/pack/monster_spinner.png"
    definition {
        DefaultSlide 1
        Toughness 1
        PriceForDeath 150
        MinSpeed 1
        MaxSpeed 3
        MaxSpeedUp 0.05
        MaxDamage 1
        ProcessingEvents True
        MDName "Comet.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 32
        LinesWidth 1
        LinesHeight 8
        BaseLeft 4
        BaseTop 4
        BaseRight 28
        BaseBottom 28
        HTicksPerChange 4
    }
    state Birth {
        Ord_Default 1
        Type_Ord_Default 11
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 1
    }
}
