# Gem bricks ring when hit. When one breaks it flashes where it stood, bursts into shards that
# scatter and fade, and shatters with a sound. Sound numbers count from the bricks' base in the
# sound list.
script Brick {
    section VAR {
        var Flash TGPPHANTOM
    }
    section ONCOLLISION {
        sound SELF 0 0 0
    }
    section ONCARRION {
        phantom-bind Flash MAP Burst
        phantom-attach Flash SELF 3
        splinter SELF 4 Shard -1
        sound SELF 1 0 0
    }
}
