# The intro: the studio's logo fades in, the publisher's joins it, both fade out; then the game's
# title stands for a few seconds. Any key skips ahead. The pointer stays hidden.
# Stand counts frames (22 ms each): the two logos stand together for about two seconds, since
# Orvane's Stand becomes Pellor's once both stand; with the fades the intro takes about six.
form Zorbrix_Logo {
    Paint "Logo_Back"
    PatternWidth 800
    PatternHeight 600
    Alignment gaNo
    Condition ck_MainInterface
    Cursor -1
    Visible False
    OnGPShow On_Link_Zorbrix_Logo_Show
    OnGPMove On_Link_Zorbrix_Logo_Move
    OnDXKeyDown On_Link_Zorbrix_Logo_DXKey
    OnGPHide On_Link_Zorbrix_Logo_Hide
    TGPLogo Log_Pellor {
        Paint "Logo_Pellor"
        PatternWidth 400
        PatternHeight 160
        Transparent True
        Alignment gaNo
        Left 200
        Top 130
        StepUp 6
        StepDown 6
        Stand 90
        Cursor -1
        OnBeginStand On_Link_Pellor_BeginStand
        OnGPHide On_Link_Pellor_HideStand
    }
    TGPLogo Log_Orvane {
        Paint "Logo_Orvane"
        PatternWidth 400
        PatternHeight 160
        Transparent True
        Alignment gaNo
        Left 200
        Top 320
        StepUp 6
        StepDown 6
        Stand 90
        Cursor -1
        OnBeginStand On_Link_Orvane_BeginStand
    }
}

# The title screen ends by itself after TimeShow frames (about four seconds).
form Zorbrix2_Logo_ {
    Paint "Title_Back"
    PatternWidth 800
    PatternHeight 600
    Alignment gaNo
    Condition ck_MainInterface
    MIDIFile "Menu.mid"
    TimeShow 180
    Cursor -1
    Visible False
    OnDXKeyDown On_Link_Zorbrix_Logo_F_DXKey
    OnGPHide On_Link_Zorbrix_Logo_F_Hide
    TGPImage Im_Title {
        Paint "Title_Word"
        PatternWidth 640
        PatternHeight 200
        Transparent True
        Alignment gaNo
        Left 80
        Top 200
        Cursor -1
    }
}
