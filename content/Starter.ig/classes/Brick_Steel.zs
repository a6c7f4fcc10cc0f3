# Brushed steel: indestructible (256 hit points never run out), it only rings when hit.
class 15 Brick_Steel {
    picture "art/brick_steel.png"
    definition {
        DefaultSlide 2
        Toughness 256
        MaxDamage 1
        ProcessingEvents True
        MDName "Steel.cpc"
    }
    slide {
        PatternWidth 48
        PatternHeight 24
        LinesWidth 1
        LinesHeight 1
        BaseLeft 0
        BaseTop 0
        BaseRight 48
        BaseBottom 24
    }
}
