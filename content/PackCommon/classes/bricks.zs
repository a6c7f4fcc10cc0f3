# Red glass: breaks at the first hit.
class 12 Gem_Red {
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
    state Birth {
        picture "art/pack/brick_red.png"
    }
    state Quietness {
        picture "art/pack/brick_red.png"
    }
}

# Orange glass: two hits; the first cracks it.
class 13 Gem_Orange {
    definition {
        DefaultSlide 2
        Toughness 2
        PriceForDeath 15
        MaxDamage 1
        ProcessingEvents True
        MDName "Brick_Low.cpc"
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
    state Birth {
        picture "art/pack/brick_orange.png"
    }
    state Quietness {
        picture "art/pack/brick_orange.png"
    }
}

# Yellow glass: three hits, a crack more with each.
class 14 Gem_Yellow {
    definition {
        DefaultSlide 2
        Toughness 3
        PriceForDeath 20
        MaxDamage 1
        ProcessingEvents True
        MDName "Brick_Low.cpc"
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
    state Birth {
        picture "art/pack/brick_yellow.png"
    }
    state Quietness {
        picture "art/pack/brick_yellow.png"
    }
}

# Green glass: four hits.
class 15 Gem_Green {
    definition {
        DefaultSlide 2
        Toughness 4
        PriceForDeath 25
        MaxDamage 1
        ProcessingEvents True
        MDName "Brick_Mid.cpc"
    }
    slide {
        PatternWidth 48
        PatternHeight 24
        LinesWidth 4
        LinesHeight 1
        BaseLeft 0
        BaseTop 0
        BaseRight 48
        BaseBottom 24
        DefaultAniSprite 3
    }
    state Birth {
        picture "art/pack/brick_green.png"
    }
    state Quietness {
        picture "art/pack/brick_green.png"
    }
}

# Blue glass, the toughest gem: five hits.
class 16 Gem_Blue {
    definition {
        DefaultSlide 2
        Toughness 5
        PriceForDeath 30
        MaxDamage 1
        ProcessingEvents True
        MDName "Brick_High.cpc"
    }
    slide {
        PatternWidth 48
        PatternHeight 24
        LinesWidth 5
        LinesHeight 1
        BaseLeft 0
        BaseTop 0
        BaseRight 48
        BaseBottom 24
        DefaultAniSprite 4
    }
    state Birth {
        picture "art/pack/brick_blue.png"
    }
    state Quietness {
        picture "art/pack/brick_blue.png"
    }
}

# Brushed steel: indestructible, it only rings.
class 17 Steel {
    definition {
        DefaultSlide 2
        Toughness 256
        PriceForDeath 0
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
        DefaultAniSprite 0
    }
    state Birth {
        picture "art/pack/brick_steel.png"
    }
    state Quietness {
        picture "art/pack/brick_steel.png"
    }
}

# A bomb brick: it bursts into burning splinters when it breaks.
class 18 Bomb {
    definition {
        DefaultSlide 2
        Toughness 1
        PriceForDeath 40
        MaxDamage 1
        ProcessingEvents True
        MDName "Bomb.cpc"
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
    state Birth {
        picture "art/pack/brick_bomb.png"
    }
    state Quietness {
        picture "art/pack/brick_bomb.png"
    }
}

# Violet crystal: three hits that leave no mark (its column never drops).
class 20 Crystal {
    definition {
        DefaultSlide 2
        Toughness 3
        PriceForDeath 35
        MaxDamage 1
        AddParamInt3 1
        ProcessingEvents True
        MDName "Brick_High.cpc"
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
    state Birth {
        picture "art/pack/brick_crystal.png"
    }
    state Quietness {
        picture "art/pack/brick_crystal.png"
    }
}

# A brick that fades in when the level starts: its birth plays the rows once, then it
# stands still.
class 19 Ghost {
    definition {
        DefaultSlide 1
        Toughness 2
        PriceForDeath 20
        MaxDamage 1
        ProcessingEvents True
        MDName "Ghost.cpc"
    }
    slide {
        PatternWidth 48
        PatternHeight 24
        LinesWidth 1
        LinesHeight 4
        BaseLeft 0
        BaseTop 0
        BaseRight 48
        BaseBottom 24
        HTicksPerChange 12
    }
    state Birth {
        picture "art/pack/brick_ghost.png"
        Ord_Default 1
        Type_Ord_Default 11
        StyleAniSprite swOnce
    }
    state Quietness {
        picture "art/pack/brick_ghost.png"
    }
    state Move {
        picture "art/pack/brick_ghost.png"
        AnimationSprite 3
        StyleHTicks sh_Satdart
        HTicksPerChange 0
    }
}

# A breaker: a crystal spike that balls pass and shots shatter; the level ends without it.
class 112 Breaker {
    definition {
        DefaultSlide 2
        Toughness 1
        PriceForDeath 25
        MaxDamage 1
        ProcessingEvents True
        MDName "Brick.cpc"
    }
    slide {
        PatternWidth 48
        PatternHeight 24
        LinesWidth 1
        LinesHeight 4
        BaseLeft 4
        BaseTop 2
        BaseRight 44
        BaseBottom 22
        HTicksPerChange 8
    }
    state Birth {
        picture "art/pack/breaker.png"
    }
    state Quietness {
        picture "art/pack/breaker.png"
    }
}

# A red breaker: two shots shatter it.
class 113 Breaker_Red {
    definition {
        DefaultSlide 2
        Toughness 2
        PriceForDeath 25
        MaxDamage 1
        ProcessingEvents True
        MDName "Brick.cpc"
    }
    slide {
        PatternWidth 48
        PatternHeight 24
        LinesWidth 1
        LinesHeight 4
        BaseLeft 4
        BaseTop 2
        BaseRight 44
        BaseBottom 22
        HTicksPerChange 8
    }
    state Birth {
        picture "art/pack/breaker_red.png"
    }
    state Quietness {
        picture "art/pack/breaker_red.png"
    }
}
