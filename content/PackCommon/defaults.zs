# The game constants every demo pack uses (read when a game is created).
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
