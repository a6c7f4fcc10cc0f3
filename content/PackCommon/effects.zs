# Phantom classes: bursts, flashes and the glows the paddle wears. The engine asks for some by
# number (1 barrier flash, 3 split flash, 4 flying, 8 catching, 9 slow, 12 lost paddle, 16 the
# barrier line); the scripts name the others.
effect 1 Fx_BarrierFlash {
    picture "art/pack/fx_ring.png"
    PatternWidth 32
    PatternHeight 32
    LinesWidth 6
    LinesHeight 1
    HTicksPerChange 2
    TimeLifes 18
    StyleImposition siStandart
}

effect 3 Fx_Split {
    picture "art/pack/fx_ring.png"
    PatternWidth 32
    PatternHeight 32
    LinesWidth 6
    LinesHeight 1
    HTicksPerChange 2
    TimeLifes 16
    StyleImposition siStandart
}

effect 4 Fx_Fly {
    picture "art/pack/fx_fly.png"
    PatternWidth 160
    PatternHeight 40
    LinesWidth 4
    LinesHeight 1
    HTicksPerChange 6
    StyleImposition siScaling
}

effect 5 Fx_Burst {
    picture "art/pack/fx_burst.png"
    PatternWidth 48
    PatternHeight 48
    LinesWidth 8
    LinesHeight 1
    HTicksPerChange 2
    TimeLifes 24
    StyleImposition siStandart
}

effect 6 Fx_Burst_Blue {
    picture "art/pack/fx_burst_blue.png"
    PatternWidth 48
    PatternHeight 48
    LinesWidth 8
    LinesHeight 1
    HTicksPerChange 2
    TimeLifes 24
    StyleImposition siStandart
}

effect 8 Fx_Catch {
    picture "art/pack/fx_catch.png"
    PatternWidth 160
    PatternHeight 40
    LinesWidth 4
    LinesHeight 1
    HTicksPerChange 6
    StyleImposition siScaling
}

effect 9 Fx_Slow {
    picture "art/pack/fx_slow.png"
    PatternWidth 160
    PatternHeight 40
    LinesWidth 4
    LinesHeight 1
    HTicksPerChange 6
    StyleImposition siScaling
}

effect 10 Fx_Muzzle {
    picture "art/pack/fx_muzzle.png"
    PatternWidth 16
    PatternHeight 16
    LinesWidth 3
    LinesHeight 1
    HTicksPerChange 2
    TimeLifes 9
    StyleImposition siOffset
}

effect 11 Fx_Spark {
    picture "art/pack/fx_spark.png"
    PatternWidth 16
    PatternHeight 16
    LinesWidth 4
    LinesHeight 1
    HTicksPerChange 2
    TimeLifes 12
    StyleImposition siStandart
}

effect 12 Fx_Blast {
    picture "art/pack/fx_blast.png"
    PatternWidth 96
    PatternHeight 96
    LinesWidth 8
    LinesHeight 1
    HTicksPerChange 3
    TimeLifes 36
    StyleImposition siStandart
}

effect 13 Fx_Bomb {
    picture "art/pack/fx_blast.png"
    PatternWidth 96
    PatternHeight 96
    LinesWidth 8
    LinesHeight 1
    HTicksPerChange 2
    TimeLifes 24
    StyleImposition siStandart
}

effect 16 Fx_Barrier {
    picture "art/pack/fx_barrier.png"
    PatternWidth 64
    PatternHeight 10
    LinesWidth 4
    LinesHeight 1
    HTicksPerChange 3
    StyleImposition siStandart
}
