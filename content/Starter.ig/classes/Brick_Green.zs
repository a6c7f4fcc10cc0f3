# A glass gem brick that takes 3 hit(s); each hit moves it one column towards the cracked look.
class 14 Brick_Green {
    picture "art/brick_green.png"
    definition {
        DefaultSlide 2
        Toughness 3
        PriceForDeath 30
        MaxDamage 1
        ProcessingEvents True
        MDName "Brick.cpc"
    }
    slide {
        PatternWidth 48
        PatternHeight 24
        LinesWidth 3
        LinesHeight 1
        BaseLeft 0
        BaseTop 0
        BaseRight 48
        BaseBottom 24
        DefaultAniSprite 2
    }
}
