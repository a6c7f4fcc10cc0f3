# A glass gem brick that takes 2 hit(s); each hit moves it one column towards the cracked look.
class 13 Brick_Blue {
    picture "art/brick_blue.png"
    definition {
        DefaultSlide 2
        Toughness 2
        PriceForDeath 20
        MaxDamage 1
        ProcessingEvents True
        MDName "Brick.cpc"
    }
    slide {
        PatternWidth 48
        PatternHeight 24
        LinesWidth 2
        LinesHeight 1
        BaseLeft 0
        BaseTop 0
        BaseRight 48
        BaseBottom 24
        DefaultAniSprite 1
    }
}
