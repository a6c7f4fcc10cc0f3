# Red glass: breaks at the first hit.
class 12 Gem_Red {
    picture "art/pack/brick_red.png"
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

# Orange glass: two hits; the first cracks it.
class 13 Gem_Orange {
    picture "art/pack/brick_orange.png"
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
}

# Yellow glass: three hits, a crack more with each.
class 14 Gem_Yellow {
    picture "art/pack/brick_yellow.png"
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
}

# Green glass: four hits.
class 15 Gem_Green {
    picture "art/pack/brick_green.png"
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
}

# Blue glass, the toughest gem: five hits.
class 16 Gem_Blue {
    picture "art/pack/brick_blue.png"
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
}

# Brushed steel: indestructible, it only rings.
class 17 Steel {
    picture "art/pack/brick_steel.png"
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
}

# A bomb brick: it bursts into burning splinters when it breaks.
class 18 Bomb {
    picture "art/pack/brick_bomb.png"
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
}

# Violet crystal: three hits that leave no mark (its column never drops).
class 20 Crystal {
    picture "art/pack/brick_crystal.png"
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
}

# A brick that fades in when the level starts: its birth plays the rows once, then it
# stands still.
class 19 Ghost {
    picture "art/pack/brick_ghost.png"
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
        Ord_Default 1
        Type_Ord_Default 11
        StyleAniSprite swOnce
    }
    state Move {
        AnimationSprite 3
        StyleHTicks sh_Satdart
        HTicksPerChange 0
    }
}

# A breaker: a crystal spike that balls pass and shots shatter; the level ends without it.
class 112 Breaker {
    picture "art/pack/breaker.png"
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
}

# A red breaker: two shots shatter it.
class 113 Breaker_Red {
    picture "art/pack/breaker_red.png"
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
}
