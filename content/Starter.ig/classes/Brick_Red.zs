# A glass gem brick that takes 1 hit(s); each hit moves it one column towards the cracked look.
class 12 Brick_Red {
    picture "art/brick_red.png"
    definition {
        DefaultSlide 2
        Toughness 1
        PriceForDeath 10
        MaxDamage 1
        ProcessingEvents True
        MDName "Brick.cpc"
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
        DefaultAniSprite 0
    }
}
