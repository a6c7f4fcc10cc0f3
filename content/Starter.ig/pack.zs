# The starter level pack: its header, game record and game constants.
pack {
    title "Starter Nebula"
    preview "Starter"
    TypeIG 787878
    PixSetName "Starter.pix"
    UseInterfaceScript False
    Field 34 48 576 512
    panel 1
    panel 2
}

defaults {
    AverageFactor 1000000
    SizeLevel 10
    MinCountForTopList 200
    IntervalTimer 22
    SKB 5
    SS 300000
    SGCB 5
    CCP 5
    SA 5
    FH 10
    UF 5
    TL 10
    # per difficulty: speed limit of balls and objects, speed limit of the paddle
    SpeedDifficulty 8 30 12 30 16 30
    SuperSpeedup 1.1 1.3 1.5
}

music "Starter.mid"

# The pack carries the sounds too: while a game runs they are taken from here.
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
