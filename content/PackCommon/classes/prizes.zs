# A falling capsule that widens the paddle; the effect code comes from the level.
class 11 Prize_Wide {
    picture "art/pack/prize_wide.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that splits the ball into more; the effect code comes from the level.
class 42 Prize_Multi {
    picture "art/pack/prize_multi.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that gives the paddle guns, a better gun each time; the effect code comes from the level.
class 43 Prize_Gun {
    picture "art/pack/prize_gun.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that makes the balls pass through bricks; the effect code comes from the level.
class 44 Prize_Pierce {
    picture "art/pack/prize_pierce.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that lets the paddle fly; the effect code comes from the level.
class 45 Prize_Fly {
    picture "art/pack/prize_fly.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that makes the balls stronger (also the shower of six); the effect code comes from the level.
class 46 Prize_Power {
    picture "art/pack/prize_power.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that turns the balls into blast balls; the effect code comes from the level.
class 47 Prize_Blast {
    picture "art/pack/prize_blast.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that makes the paddle catch balls; the effect code comes from the level.
class 48 Prize_Catch {
    picture "art/pack/prize_catch.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that brings the ball guard; the effect code comes from the level.
class 49 Prize_Guard {
    picture "art/pack/prize_guard.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that freezes the paddle for a moment; the effect code comes from the level.
class 50 Prize_Freeze {
    picture "art/pack/prize_freeze.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that clears every monster; the effect code comes from the level.
class 51 Prize_Purge {
    picture "art/pack/prize_purge.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that shakes all bricks; the effect code comes from the level.
class 52 Prize_Quake {
    picture "art/pack/prize_quake.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that removes one monster; the effect code comes from the level.
class 53 Prize_Zap {
    picture "art/pack/prize_zap.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that narrows the paddle; the effect code comes from the level.
class 54 Prize_Narrow {
    picture "art/pack/prize_narrow.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that swaps left and right; the effect code comes from the level.
class 55 Prize_Mirror {
    picture "art/pack/prize_mirror.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that swaps up and down; the effect code comes from the level.
class 56 Prize_Flip {
    picture "art/pack/prize_flip.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that makes the paddle fast; the effect code comes from the level.
class 57 Prize_Fast {
    picture "art/pack/prize_fast.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that makes the paddle slow; the effect code comes from the level.
class 58 Prize_Slow {
    picture "art/pack/prize_slow.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that reverses the paddle's angle; the effect code comes from the level.
class 59 Prize_Twist {
    picture "art/pack/prize_twist.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that shakes the screen; the effect code comes from the level.
class 60 Prize_Shake {
    picture "art/pack/prize_shake.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that is worth points (the shower of four); the effect code comes from the level.
class 61 Prize_Bonus {
    picture "art/pack/prize_bonus.png"
    definition {
        DefaultSlide 4
        PriceForDeath 150
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that calls a monster; the effect code comes from the level.
class 91 Prize_Monster {
    picture "art/pack/prize_monster.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that costs a life; the effect code comes from the level.
class 92 Prize_Skull {
    picture "art/pack/prize_skull.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that turns the field upside down; the effect code comes from the level.
class 93 Prize_Reverse {
    picture "art/pack/prize_reverse.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that brings the exit ball; the effect code comes from the level.
class 94 Prize_Exit {
    picture "art/pack/prize_exit.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that showers six power capsules; the effect code comes from the level.
class 95 Prize_Treasure {
    picture "art/pack/prize_treasure.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that slows the balls; the effect code comes from the level.
class 96 Prize_Calm {
    picture "art/pack/prize_calm.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that sends the balls at super speed; the effect code comes from the level.
class 97 Prize_Rocket {
    picture "art/pack/prize_rocket.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that showers six random capsules; the effect code comes from the level.
class 98 Prize_Surprise {
    picture "art/pack/prize_surprise.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that raises the barrier below the paddle; the effect code comes from the level.
class 99 Prize_Barrier {
    picture "art/pack/prize_barrier.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that showers four bonus capsules; the effect code comes from the level.
class 120 Prize_Bounty {
    picture "art/pack/prize_bounty.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that lets a pest loose; the effect code comes from the level.
class 121 Prize_Pest {
    picture "art/pack/prize_pest.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that turns the balls; the effect code comes from the level.
class 122 Prize_Spin {
    picture "art/pack/prize_spin.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that takes the gun, the flight or the catch away (the level says which); the effect code comes from the level.
class 123 Prize_Strip {
    picture "art/pack/prize_strip.png"
    definition {
        DefaultSlide 4
        PriceForDeath 50
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Prize_Bad.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}
