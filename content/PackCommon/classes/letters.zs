# Letter 1 of ZORBRIX: all seven bring three lives.
class 124 Letter_1 {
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
    state Birth {
        picture "art/pack/letter_0.png"
    }
    state Move {
        picture "art/pack/letter_0.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 2 of ZORBRIX: all seven bring three lives.
class 125 Letter_2 {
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
    state Birth {
        picture "art/pack/letter_1.png"
    }
    state Move {
        picture "art/pack/letter_1.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 3 of ZORBRIX: all seven bring three lives.
class 126 Letter_3 {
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
    state Birth {
        picture "art/pack/letter_2.png"
    }
    state Move {
        picture "art/pack/letter_2.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 4 of ZORBRIX: all seven bring three lives.
class 127 Letter_4 {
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
    state Birth {
        picture "art/pack/letter_3.png"
    }
    state Move {
        picture "art/pack/letter_3.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 5 of ZORBRIX: all seven bring three lives.
class 128 Letter_5 {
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
    state Birth {
        picture "art/pack/letter_4.png"
    }
    state Move {
        picture "art/pack/letter_4.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 6 of ZORBRIX: all seven bring three lives.
class 129 Letter_6 {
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
    state Birth {
        picture "art/pack/letter_5.png"
    }
    state Move {
        picture "art/pack/letter_5.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}

# Letter 7 of ZORBRIX: all seven bring three lives.
class 130 Letter_7 {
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
    state Birth {
        picture "art/pack/letter_6.png"
    }
    state Move {
        picture "art/pack/letter_6.png"
        Ord_Default 1
        Type_Ord_Default 5
    }
}
