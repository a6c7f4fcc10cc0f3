# Letter 1 of ZORBRIX: all seven bring three lives.
class 124 Letter_1 {
    picture "art/pack/letter_0.png"
    definition {
        DefaultSlide 4
        PriceForDeath 100
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Letter.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 2 of ZORBRIX: all seven bring three lives.
class 125 Letter_2 {
    picture "art/pack/letter_1.png"
    definition {
        DefaultSlide 4
        PriceForDeath 100
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Letter.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 3 of ZORBRIX: all seven bring three lives.
class 126 Letter_3 {
    picture "art/pack/letter_2.png"
    definition {
        DefaultSlide 4
        PriceForDeath 100
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Letter.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 4 of ZORBRIX: all seven bring three lives.
class 127 Letter_4 {
    picture "art/pack/letter_3.png"
    definition {
        DefaultSlide 4
        PriceForDeath 100
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Letter.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 5 of ZORBRIX: all seven bring three lives.
class 128 Letter_5 {
    picture "art/pack/letter_4.png"
    definition {
        DefaultSlide 4
        PriceForDeath 100
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Letter.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 6 of ZORBRIX: all seven bring three lives.
class 129 Letter_6 {
    picture "art/pack/letter_5.png"
    definition {
        DefaultSlide 4
        PriceForDeath 100
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Letter.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 7 of ZORBRIX: all seven bring three lives.
class 130 Letter_7 {
    picture "art/pack/letter_6.png"
    definition {
        DefaultSlide 4
        PriceForDeath 100
        MinSpeed 2
        MaxSpeed 4
        MaxSpeedUp 0.05
        ProcessingEvents True
        MDName "Letter.cpc"
    }
    slide {
        PatternWidth 32
        PatternHeight 16
        LinesWidth 1
        LinesHeight 4
        BaseLeft 1
        BaseTop 1
        BaseRight 31
        BaseBottom 15
        HTicksPerChange 4
    }
    state Move {
        Ord_Default 1
        Type_Ord_Default 5
    }
}
