# The sound list: a requested sound number plus the base of the requesting class's group picks
# the line; every line names a "Wav" item. Each group has room for the numbers its classes and
# scripts ask for; menus (widgets) start at 0. Packs carry the same waves (during a game every
# sound comes from the pack).
sounds {
    base widgets 0
    base paddles 2
    base bricks 12
    base monsters 20
    base prizes 24
    base balls 28
    base shots 33
    line Menu_Hover        # 0  widgets + 0: pointer enters a button
    line Menu_Click        # 1  widgets + 1: pointer leaves a button, check box clicked
    line Ball_Paddle       # 2  paddles + 0: a ball lands on the paddle
    line Paddle_Grow       # 3  paddles + 1
    line Paddle_Shrink     # 4  paddles + 2
    line Shot              # 5  paddles + 3: single and twin guns fire
    line Shot_Heavy        # 6  paddles + 4: triple gun fires
    line Charge_Shot       # 7  paddles + 5: the charged shot
    line Life_Lost         # 8  paddles + 6
    line Steel_Hit         # 9  paddles + 7: paddle hits a side wall
    line Ball_Wall         # 10 paddles + 8: paddle hits the top limit
    line Paddle_Birth      # 11 paddles + 9
    line Ball_Brick        # 12 bricks + 0: a brick is hit
    line Brick_Break       # 13 bricks + 1: a brick breaks
    line Steel_Hit         # 14 bricks + 2: steel rings
    line Explosion         # 15 bricks + 3: a bomb brick goes off
    line Brick_Hit_Low     # 16 bricks + 4: tough families ring lower
    line Brick_Hit_Mid     # 17 bricks + 5
    line Brick_Hit_High    # 18 bricks + 6
    line Brick_Appear      # 19 bricks + 7
    line Monster_Hit       # 20 monsters + 0
    line Monster_Death     # 21 monsters + 1
    line Monster_Birth     # 22 monsters + 2
    line Vortex_Hum        # 23 monsters + 3
    line Prize_Good        # 24 prizes + 0
    line Prize_Bad         # 25 prizes + 1
    line Prize_Letter      # 26 prizes + 2
    line Prize_Bounce      # 27 prizes + 3
    line Ball_Paddle       # 28 balls + 0
    line Ball_Wall         # 29 balls + 1: wall bounce
    line Ball_Brick        # 30 balls + 2
    line Ball_Split        # 31 balls + 3
    line Ball_Fast         # 32 balls + 4
    line Shot              # 33 shots + 0
    line Shot_Hit          # 34 shots + 1
    line Level_Complete    # 35
    line Game_Over         # 36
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
