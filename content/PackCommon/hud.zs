# The status display the game builds for panels 1 and 2 when the pack has no interface script:
# panel 1 (level, player, score, letters, charge, difficulty) in the right column, panel 2 (the
# lives) above the field. The icons are effect classes the game asks for by number.
interface 1 Panel_Status {
    picture "art/hud_status.png"
    PatternWidth 190
    PatternHeight 520
    LinesWidth 1
    LinesHeight 1
    Left 610
    Top 40
}

interface 2 Panel_Lives {
    picture "art/hud_lives.png"
    PatternWidth 300
    PatternHeight 46
    LinesWidth 1
    LinesHeight 1
    Left 34
    Top 1
}

effect 2 Icon_Player {
    picture "art/icon_player.png"
    PatternWidth 24
    PatternHeight 24
    LinesWidth 1
    LinesHeight 1
}

effect 27 Icon_Score {
    picture "art/icon_score.png"
    PatternWidth 24
    PatternHeight 24
    LinesWidth 1
    LinesHeight 1
}

# the charge of the special shot: one frame per step
effect 17 Bar_Charge {
    picture "art/charge_bar.png"
    PatternWidth 150
    PatternHeight 12
    LinesWidth 11
    LinesHeight 1
}

# one life, repeated per life left
effect 18 Icon_Life {
    picture "art/icon_life.png"
    PatternWidth 28
    PatternHeight 10
    LinesWidth 1
    LinesHeight 1
}

# the letter prizes: pattern n is letter n
effect 19 Letters {
    picture "art/letters.png"
    PatternWidth 24
    PatternHeight 24
    LinesWidth 7
    LinesHeight 1
}

effect 23 Difficulty_1 {
    picture "art/difficulty_1.png"
    PatternWidth 72
    PatternHeight 24
    LinesWidth 1
    LinesHeight 1
}

effect 24 Difficulty_2 {
    picture "art/difficulty_2.png"
    PatternWidth 72
    PatternHeight 24
    LinesWidth 1
    LinesHeight 1
}

effect 25 Difficulty_3 {
    picture "art/difficulty_3.png"
    PatternWidth 72
    PatternHeight 24
    LinesWidth 1
    LinesHeight 1
}

effect 26 Icon_Pack {
    picture "art/icon_score.png"
    PatternWidth 24
    PatternHeight 24
    LinesWidth 1
    LinesHeight 1
}
