# Help: the steering keys on the left, the other keys with what they do on the right.
form Help {
    Paint "Menu_Help"
    PatternWidth 800
    PatternHeight 600
    Alignment gaNo
    Condition ck_MainInterface
    Cursor 1
    Visible False
    OnGPShow On_Link_ShowHelp
    OnDXKeyDown On_Link_DXKeyDown
    TGPCustomGrid CG_KeyHelp {
        Transparent True
        FontColorBackground $00281408
        Enabled True
        Left 70
        Top 160
        PatternWidth 280
        PatternHeight 30
        ColCount 1
        RowCount 6
        FixedRows 1
        RowPaint "Grid_Help"
        FontName "Arial"
        FontSize 16
        FontColorFront $00FFFFFF
    }
    TGPCustomGrid CG_ExpanKeyHelp {
        Transparent True
        FontColorBackground $00281408
        Enabled True
        Left 440
        Top 150
        PatternWidth 150
        PatternHeight 26
        ColCount 2
        RowCount 13
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFFFFF
    }
    TGPButton BT_MoreHelp {
        Enabled True
        Paint "Button_MoreHelp"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 100
        Top 520
        Cursor 1
        OnGPMouseDown On_Link_HelpHTML
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Back {
        Enabled True
        Paint "Button_Back"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 500
        Top 520
        Cursor 1
        OnGPMouseDown On_Link_OnClick_Concel
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
}
