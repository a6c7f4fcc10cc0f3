# Bricks ring when hit and shatter when they break. Sound numbers count from the bricks' base
# in the sound list.
script Brick {
    section ONCOLLISION {
        sound SELF 0 0 0
    }
    section ONCARRION {
        sound SELF 1 0 0
    }
}
