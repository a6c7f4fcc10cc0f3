# A falling capsule that widens the paddle; the effect code comes from the level.
class 11 Prize_Wide {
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
    state Birth {
        picture "art/pack/prize_wide.png"
    }
    state Move {
        picture "art/pack/prize_wide.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that splits the ball into more; the effect code comes from the level.
class 42 Prize_Multi {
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
    state Birth {
        picture "art/pack/prize_multi.png"
    }
    state Move {
        picture "art/pack/prize_multi.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that gives the paddle guns, a better gun each time; the effect code comes from the level.
class 43 Prize_Gun {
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
    state Birth {
        picture "art/pack/prize_gun.png"
    }
    state Move {
        picture "art/pack/prize_gun.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that makes the balls pass through bricks; the effect code comes from the level.
class 44 Prize_Pierce {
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
    state Birth {
        picture "art/pack/prize_pierce.png"
    }
    state Move {
        picture "art/pack/prize_pierce.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that lets the paddle fly; the effect code comes from the level.
class 45 Prize_Fly {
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
    state Birth {
        picture "art/pack/prize_fly.png"
    }
    state Move {
        picture "art/pack/prize_fly.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that makes the balls stronger (also the shower of six); the effect code comes from the level.
class 46 Prize_Power {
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
    state Birth {
        picture "art/pack/prize_power.png"
    }
    state Move {
        picture "art/pack/prize_power.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that turns the balls into blast balls; the effect code comes from the level.
class 47 Prize_Blast {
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
    state Birth {
        picture "art/pack/prize_blast.png"
    }
    state Move {
        picture "art/pack/prize_blast.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that makes the paddle catch balls; the effect code comes from the level.
class 48 Prize_Catch {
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
    state Birth {
        picture "art/pack/prize_catch.png"
    }
    state Move {
        picture "art/pack/prize_catch.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that brings the ball guard; the effect code comes from the level.
class 49 Prize_Guard {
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
    state Birth {
        picture "art/pack/prize_guard.png"
    }
    state Move {
        picture "art/pack/prize_guard.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that freezes the paddle for a moment; the effect code comes from the level.
class 50 Prize_Freeze {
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
    state Birth {
        picture "art/pack/prize_freeze.png"
    }
    state Move {
        picture "art/pack/prize_freeze.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that clears every monster; the effect code comes from the level.
class 51 Prize_Purge {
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
    state Birth {
        picture "art/pack/prize_purge.png"
    }
    state Move {
        picture "art/pack/prize_purge.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that shakes all bricks; the effect code comes from the level.
class 52 Prize_Quake {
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
    state Birth {
        picture "art/pack/prize_quake.png"
    }
    state Move {
        picture "art/pack/prize_quake.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that removes one monster; the effect code comes from the level.
class 53 Prize_Zap {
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
    state Birth {
        picture "art/pack/prize_zap.png"
    }
    state Move {
        picture "art/pack/prize_zap.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that narrows the paddle; the effect code comes from the level.
class 54 Prize_Narrow {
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
    state Birth {
        picture "art/pack/prize_narrow.png"
    }
    state Move {
        picture "art/pack/prize_narrow.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that swaps left and right; the effect code comes from the level.
class 55 Prize_Mirror {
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
    state Birth {
        picture "art/pack/prize_mirror.png"
    }
    state Move {
        picture "art/pack/prize_mirror.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that swaps up and down; the effect code comes from the level.
class 56 Prize_Flip {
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
    state Birth {
        picture "art/pack/prize_flip.png"
    }
    state Move {
        picture "art/pack/prize_flip.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that makes the paddle fast; the effect code comes from the level.
class 57 Prize_Fast {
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
    state Birth {
        picture "art/pack/prize_fast.png"
    }
    state Move {
        picture "art/pack/prize_fast.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that makes the paddle slow; the effect code comes from the level.
class 58 Prize_Slow {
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
    state Birth {
        picture "art/pack/prize_slow.png"
    }
    state Move {
        picture "art/pack/prize_slow.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that reverses the paddle's angle; the effect code comes from the level.
class 59 Prize_Twist {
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
    state Birth {
        picture "art/pack/prize_twist.png"
    }
    state Move {
        picture "art/pack/prize_twist.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that shakes the screen; the effect code comes from the level.
class 60 Prize_Shake {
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
    state Birth {
        picture "art/pack/prize_shake.png"
    }
    state Move {
        picture "art/pack/prize_shake.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that is worth points (the shower of four); the effect code comes from the level.
class 61 Prize_Bonus {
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
    state Birth {
        picture "art/pack/prize_bonus.png"
    }
    state Move {
        picture "art/pack/prize_bonus.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that calls a monster; the effect code comes from the level.
class 91 Prize_Monster {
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
    state Birth {
        picture "art/pack/prize_monster.png"
    }
    state Move {
        picture "art/pack/prize_monster.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that costs a life; the effect code comes from the level.
class 92 Prize_Skull {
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
    state Birth {
        picture "art/pack/prize_skull.png"
    }
    state Move {
        picture "art/pack/prize_skull.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that turns the field upside down; the effect code comes from the level.
class 93 Prize_Reverse {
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
    state Birth {
        picture "art/pack/prize_reverse.png"
    }
    state Move {
        picture "art/pack/prize_reverse.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that brings the exit ball; the effect code comes from the level.
class 94 Prize_Exit {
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
    state Birth {
        picture "art/pack/prize_exit.png"
    }
    state Move {
        picture "art/pack/prize_exit.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that showers six power capsules; the effect code comes from the level.
class 95 Prize_Treasure {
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
    state Birth {
        picture "art/pack/prize_treasure.png"
    }
    state Move {
        picture "art/pack/prize_treasure.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that slows the balls; the effect code comes from the level.
class 96 Prize_Calm {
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
    state Birth {
        picture "art/pack/prize_calm.png"
    }
    state Move {
        picture "art/pack/prize_calm.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that sends the balls at super speed; the effect code comes from the level.
class 97 Prize_Rocket {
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
    state Birth {
        picture "art/pack/prize_rocket.png"
    }
    state Move {
        picture "art/pack/prize_rocket.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that showers six random capsules; the effect code comes from the level.
class 98 Prize_Surprise {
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
    state Birth {
        picture "art/pack/prize_surprise.png"
    }
    state Move {
        picture "art/pack/prize_surprise.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that raises the barrier below the paddle; the effect code comes from the level.
class 99 Prize_Barrier {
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
    state Birth {
        picture "art/pack/prize_barrier.png"
    }
    state Move {
        picture "art/pack/prize_barrier.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that showers four bonus capsules; the effect code comes from the level.
class 120 Prize_Bounty {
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
    state Birth {
        picture "art/pack/prize_bounty.png"
    }
    state Move {
        picture "art/pack/prize_bounty.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that lets a pest loose; the effect code comes from the level.
class 121 Prize_Pest {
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
    state Birth {
        picture "art/pack/prize_pest.png"
    }
    state Move {
        picture "art/pack/prize_pest.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that turns the balls; the effect code comes from the level.
class 122 Prize_Spin {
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
    state Birth {
        picture "art/pack/prize_spin.png"
    }
    state Move {
        picture "art/pack/prize_spin.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# A falling capsule that takes the gun, the flight or the catch away (the level says which); the effect code comes from the level.
class 123 Prize_Strip {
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
    state Birth {
        picture "art/pack/prize_strip.png"
    }
    state Move {
        picture "art/pack/prize_strip.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}
