# Behaviour scripts. Sound numbers count from the base of the class's group in the sound list
# (bricks: 0 hit, 1 break, 2 steel, 3 explosion, 4-6 hits of the tougher families, 7 appear;
# monsters: 0 hit, 1 death; prizes: 0 good, 1 bad, 2 letter; paddles: 9 a new paddle).
script Brick {
    section VAR {
        var Flash TGPPHANTOM
    }
    section ONCOLLISION {
        sound SELF 0 0 0
    }
    section ONCARRION {
        sound SELF 1 0 0
        phantom-bind Flash MAP Fx_Burst
        phantom-attach Flash SELF 0
        splinter SELF 3 Shard_Gem -1
    }
}

script Brick_Low {
    section VAR {
        var Flash TGPPHANTOM
    }
    section ONCOLLISION {
        sound SELF 4 0 0
    }
    section ONCARRION {
        sound SELF 1 0 0
        phantom-bind Flash MAP Fx_Burst
        phantom-attach Flash SELF 0
        splinter SELF 3 Shard_Gem -1
    }
}

script Brick_Mid {
    section VAR {
        var Flash TGPPHANTOM
    }
    section ONCOLLISION {
        sound SELF 5 0 0
    }
    section ONCARRION {
        sound SELF 1 0 0
        phantom-bind Flash MAP Fx_Burst_Blue
        phantom-attach Flash SELF 0
        splinter SELF 4 Shard_Gem -1
    }
}

script Brick_High {
    section VAR {
        var Flash TGPPHANTOM
    }
    section ONCOLLISION {
        sound SELF 6 0 0
    }
    section ONCARRION {
        sound SELF 1 0 0
        phantom-bind Flash MAP Fx_Burst_Blue
        phantom-attach Flash SELF 0
        splinter SELF 4 Shard_Gem -1
    }
}

script Ghost {
    section ONBIRTH {
        sound SELF 7 0 0
    }
    section ONCOLLISION {
        sound SELF 5 0 0
    }
    section ONCARRION {
        sound SELF 1 0 0
        splinter SELF 2 Shard_Gem -1
    }
}

script Steel {
    section VAR {
        var Spark TGPPHANTOM
    }
    section ONCOLLISION {
        sound SELF 2 0 0
        phantom-bind Spark MAP Fx_Spark
        phantom-attach Spark SELF 0
    }
}

script Bomb {
    section VAR {
        var Boom TGPPHANTOM
    }
    section ONCARRION {
        sound SELF 3 0 0
        phantom-bind Boom MAP Fx_Bomb
        phantom-attach Boom SELF 0
        splinter SELF 6 Shard_Fire -1
    }
}

script Monster {
    section VAR {
        var Puff TGPPHANTOM
    }
    section ONBIRTH {
        sound SELF 2 0 0
    }
    section ONCOLLISION {
        sound SELF 0 0 0
    }
    section ONCARRION {
        sound SELF 1 0 0
        phantom-bind Puff MAP Fx_Burst_Blue
        phantom-attach Puff SELF 0
    }
}

script Prize {
    section ONCOLLISION {
        sound SELF 0 0 0
    }
}

script Prize_Bad {
    section ONCOLLISION {
        sound SELF 1 0 0
    }
}

script Letter {
    section ONCOLLISION {
        sound SELF 2 0 0
    }
}

script Paddle {
    section ONBIRTH {
        sound SELF 9 0 0
    }
}

script Ball {
    section ONBIRTH {
        sound SELF 3 0 0
    }
}
