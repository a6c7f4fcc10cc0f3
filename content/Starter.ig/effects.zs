# Phantoms of the scripted classes. Each plays its strip once and goes back to the pool.

# the flash of a breaking gem brick
effect 13 Burst {
    picture "art/pack/fx_burst.png"
    PatternWidth 48
    PatternHeight 48
    LinesWidth 8
    LinesHeight 1
    HTicksPerChange 2
    StyleImposition siStandart
}

# the comet's trail: a glow on its path and a smaller-lived spark below it
effect 11 Trail_Glow {
    picture "art/pack/fx_spark.png"
    PatternWidth 16
    PatternHeight 16
    LinesWidth 4
    LinesHeight 1
    HTicksPerChange 4
    StyleImposition siStandart
}

effect 14 Trail_Spark {
    picture "art/pack/fx_muzzle.png"
    PatternWidth 16
    PatternHeight 16
    LinesWidth 3
    LinesHeight 1
    HTicksPerChange 2
    StyleImposition siStandart
}
