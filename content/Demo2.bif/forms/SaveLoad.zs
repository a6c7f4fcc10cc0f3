# Saving and loading: six slots with the picture of the level they were saved at, the player,
# the score and the level. A slot image is clicked to save or load.
form Save_Games {
    Paint "Menu_Save"
    PatternWidth 800
    PatternHeight 600
    Alignment gaNo
    Condition ck_MainInterface
    Cursor 1
    Visible False
    OnGPShow On_Link_LoadSave_Show
    OnDXKeyDown On_Link_DXKeyDown
    TGPImage Im_Save_1 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 70
        Top 125
        Cursor 9
        OnGPClick On_Link_Save_Games
        OnGPEnter On_Link_Enter_ImageSave
    }
    TGPLabel Save_Name_1 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 249
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Save_Count_1 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 269
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Save_Level_1 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 289
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPImage Im_Save_2 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 320
        Top 125
        Cursor 9
        OnGPClick On_Link_Save_Games
        OnGPEnter On_Link_Enter_ImageSave
    }
    TGPLabel Save_Name_2 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 249
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Save_Count_2 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 269
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Save_Level_2 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 289
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPImage Im_Save_3 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 570
        Top 125
        Cursor 9
        OnGPClick On_Link_Save_Games
        OnGPEnter On_Link_Enter_ImageSave
    }
    TGPLabel Save_Name_3 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 249
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Save_Count_3 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 269
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Save_Level_3 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 289
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPImage Im_Save_4 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 70
        Top 320
        Cursor 9
        OnGPClick On_Link_Save_Games
        OnGPEnter On_Link_Enter_ImageSave
    }
    TGPLabel Save_Name_4 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 444
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Save_Count_4 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 464
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Save_Level_4 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 484
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPImage Im_Save_5 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 320
        Top 320
        Cursor 9
        OnGPClick On_Link_Save_Games
        OnGPEnter On_Link_Enter_ImageSave
    }
    TGPLabel Save_Name_5 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 444
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Save_Count_5 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 464
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Save_Level_5 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 484
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPImage Im_Save_6 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 570
        Top 320
        Cursor 9
        OnGPClick On_Link_Save_Games
        OnGPEnter On_Link_Enter_ImageSave
    }
    TGPLabel Save_Name_6 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 444
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Save_Count_6 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 464
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Save_Level_6 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 484
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPButton BT_Close {
        Enabled True
        Paint "Button_Close"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 300
        Top 530
        Cursor 1
        OnGPMouseDown On_Link_OnClick_Concel
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
}

form Load_Games {
    Paint "Menu_Load"
    PatternWidth 800
    PatternHeight 600
    Alignment gaNo
    Condition ck_MainInterface
    Cursor 1
    Visible False
    OnGPShow On_Link_Load_Show
    OnDXKeyDown On_Link_DXKeyDown
    TGPImage Im_Load_1 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 70
        Top 125
        Cursor 9
        OnGPClick On_Link_Load_Games
        OnGPEnter On_Link_Enter_ImageLoad
    }
    TGPLabel Lb_Load_1 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 249
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Lb_Load_Count_1 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 269
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Lb_Load_Level_1 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 289
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPImage Im_Load_2 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 320
        Top 125
        Cursor 9
        OnGPClick On_Link_Load_Games
        OnGPEnter On_Link_Enter_ImageLoad
    }
    TGPLabel Lb_Load_2 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 249
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Lb_Load_Count_2 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 269
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Lb_Load_Level_2 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 289
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPImage Im_Load_3 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 570
        Top 125
        Cursor 9
        OnGPClick On_Link_Load_Games
        OnGPEnter On_Link_Enter_ImageLoad
    }
    TGPLabel Lb_Load_3 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 249
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Lb_Load_Count_3 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 269
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Lb_Load_Level_3 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 289
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPImage Im_Load_4 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 70
        Top 320
        Cursor 9
        OnGPClick On_Link_Load_Games
        OnGPEnter On_Link_Enter_ImageLoad
    }
    TGPLabel Lb_Load_4 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 444
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Lb_Load_Count_4 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 464
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Lb_Load_Level_4 {
        PatternWidth 160
        PatternHeight 20
        Left 70
        Top 484
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPImage Im_Load_5 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 320
        Top 320
        Cursor 9
        OnGPClick On_Link_Load_Games
        OnGPEnter On_Link_Enter_ImageLoad
    }
    TGPLabel Lb_Load_5 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 444
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Lb_Load_Count_5 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 464
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Lb_Load_Level_5 {
        PatternWidth 160
        PatternHeight 20
        Left 320
        Top 484
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPImage Im_Load_6 {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Alignment gaNo
        Left 570
        Top 320
        Cursor 9
        OnGPClick On_Link_Load_Games
        OnGPEnter On_Link_Enter_ImageLoad
    }
    TGPLabel Lb_Load_6 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 444
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPLabel Lb_Load_Count_6 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 464
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPLabel Lb_Load_Level_6 {
        PatternWidth 160
        PatternHeight 20
        Left 570
        Top 484
        FontName "Arial"
        FontSize 13
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPButton BT_Close {
        Enabled True
        Paint "Button_Close"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 300
        Top 530
        Cursor 1
        OnGPMouseDown On_Link_OnClick_Concel
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
}
