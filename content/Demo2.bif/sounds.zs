# The sound list: a requested sound number plus the base of the requesting class's group picks
# the line; every line names a "Wav" item. Menus (widgets) start at 0.
sounds {
    base widgets 0
    base paddles 2
    base bricks 11
    base monsters 14
    base prizes 16
    base balls 18
    base shots 21
    line Menu_Hover        # 0  pointer enters a button
    line Menu_Click        # 1  pointer leaves a button, check box clicked
    line Ball_Paddle       # 2  paddles + 0
    line Ball_Paddle       # 3
    line Ball_Paddle       # 4
    line Ball_Paddle       # 5
    line Ball_Paddle       # 6
    line Ball_Paddle       # 7
    line Ball_Wall         # 8
    line Steel_Hit         # 9  paddle hits a side wall (paddles + 7)
    line Ball_Wall         # 10 paddle hits the top limit (paddles + 8)
    line Ball_Brick        # 11 bricks + 0: a brick is hit
    line Brick_Break       # 12 bricks + 1: a brick breaks
    line Steel_Hit         # 13 bricks + 2: steel rings
    line Monster_Hit       # 14 monsters + 0
    line Brick_Break       # 15 monsters + 1
    line Prize_Good        # 16 prizes + 0
    line Prize_Bad         # 17 prizes + 1
    line Ball_Paddle       # 18 balls + 0
    line Ball_Wall         # 19 balls + 1: wall bounce
    line Ball_Brick        # 20 balls + 2
    line Ball_Wall         # 21 shots + 0
    line Life_Lost         # 22
    line Level_Complete    # 23
}

wave Menu_Hover     "sound/Menu_Hover.wav"
wave Menu_Click     "sound/Menu_Click.wav"
wave Ball_Paddle    "sound/Ball_Paddle.wav"
wave Ball_Wall      "sound/Ball_Wall.wav"
wave Ball_Brick     "sound/Ball_Brick.wav"
wave Brick_Break    "sound/Brick_Break.wav"
wave Steel_Hit      "sound/Steel_Hit.wav"
wave Monster_Hit    "sound/Monster_Hit.wav"
wave Prize_Good     "sound/Prize_Good.wav"
wave Prize_Bad      "sound/Prize_Bad.wav"
wave Life_Lost      "sound/Life_Lost.wav"
wave Level_Complete "sound/Level_Complete.wav"
