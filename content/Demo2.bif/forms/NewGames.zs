# New game: the level packs on the left, the player's name, difficulty and the pack's preview on
# the right. It holds an edit, so it lies at (0, 0).
form NewGames {
    Paint "Menu_NewGame"
    PatternWidth 800
    PatternHeight 600
    Alignment gaNo
    Condition ck_MainInterface
    Cursor 1
    Visible False
    OnGPHide On_Link_NewGame_Hide
    OnDXKeyDown On_Link_DXKeyDown
    TGPLabel Lb_Subject {
        PatternWidth 300
        PatternHeight 24
        Left 60
        Top 145
        FontName "Arial"
        FontSize 16
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPCustomGrid CG_ListSubject {
        Transparent True
        FontColorBackground $00281408
        Enabled True
        Left 60
        Top 180
        PatternWidth 300
        PatternHeight 26
        ColCount 1
        RowCount 10
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
        Cursor 1
        OnGPClick On_Link_OnClick_Tema
    }
    TGPLabel L_CurrentSubject {
        PatternWidth 300
        PatternHeight 20
        FontSize 13
        Left 60
        Top 450
        FontName "Arial"
        FontColorFront $0040C0FF
        PaintAlways True
    }
    TGPLabel TL_MsgSubject {
        PatternWidth 300
        PatternHeight 20
        FontSize 13
        Left 60
        Top 470
        FontName "Arial"
        FontColorFront $00C0C0C0
        PaintAlways True
    }
    TGPLabel Lb_Player {
        PatternWidth 300
        PatternHeight 24
        Left 440
        Top 145
        FontName "Arial"
        FontSize 16
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPEdit Ed_User_Name {
        Paint "Edit_Field"
        Transparent True
        Enabled True
        Left 440
        Top 175
        PatternWidth 300
        PatternHeight 28
        FontName "Arial"
        FontSize 16
        FontColorFront $00FFFFFF
        Cursor 1
    }
    TGPLabel Lb_Difficulty {
        PatternWidth 300
        PatternHeight 24
        Left 440
        Top 220
        FontName "Arial"
        FontSize 16
        FontColorFront $00FFE8C0
        PaintAlways True
    }
    TGPCheckBox CB_Difficulty_1 {
        Enabled True
        Paint "CheckBox"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 440
        Top 250
        Cursor 1
        OnGPClick On_Link_Difficulty_CheckBox
    }
    TGPCheckBox CB_Difficulty_2 {
        Enabled True
        Paint "CheckBox"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 545
        Top 250
        Cursor 1
        OnGPClick On_Link_Difficulty_CheckBox
    }
    TGPCheckBox CB_Difficulty_3 {
        Enabled True
        Paint "CheckBox"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 650
        Top 250
        Cursor 1
        OnGPClick On_Link_Difficulty_CheckBox
    }
    # the stars of difficulty 1, beside its check box
    TGPImage Im_Difficulty_1 {
        Paint "Stars_1"
        PatternWidth 72
        PatternHeight 24
        Transparent True
        Left 468
        Top 250
    }
    # the stars of difficulty 2, beside its check box
    TGPImage Im_Difficulty_2 {
        Paint "Stars_2"
        PatternWidth 72
        PatternHeight 24
        Transparent True
        Left 573
        Top 250
    }
    # the stars of difficulty 3, beside its check box
    TGPImage Im_Difficulty_3 {
        Paint "Stars_3"
        PatternWidth 72
        PatternHeight 24
        Transparent True
        Left 678
        Top 250
    }
    TGPImage Im_PreViewSubject {
        PatternWidth 160
        PatternHeight 120
        Left 440
        Top 300
    }
    # covers the preview until a pack is chosen (the code then clears its picture)
    TGPImage Acr_Panel_PreView {
        Paint "Save_Default"
        PatternWidth 160
        PatternHeight 120
        Left 440
        Top 300
    }
    TGPButton BT_Back {
        Enabled True
        Paint "Button_Back"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 90
        Top 520
        Cursor 1
        OnGPMouseDown On_Link_CallBackMain
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton TB_Start_NewGame {
        Enabled True
        Paint "Button_Start"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 510
        Top 520
        Cursor 1
        OnGPMouseDown On_Link_OnClick_StartNewGame
        OnDXKeyDown On_Link_NewGame_DXKey_Ok
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
}
