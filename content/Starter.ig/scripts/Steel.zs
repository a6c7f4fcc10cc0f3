script Steel {
    section ONCOLLISION {
        sound SELF 2 0 0
    }
}
