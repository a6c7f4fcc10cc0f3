# Help: the steering and fire keys on the left with the mouse button or joystick control of each
# beside them, the other keys with what they do on the right, saving and loading last.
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
        Left 50
        Top 160
        PatternWidth 130
        PatternHeight 30
        ColCount 1
        RowCount 6
        FixedRows 1
        RowPaint "Grid_Help"
        FontName "Arial"
        FontSize 16
        FontColorFront $00FFFFFF
    }
    # the mouse button or joystick control of the same six actions
    TGPImage Im_Sign_Mouse_Controls {
        Paint "Sign_Mouse"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 270
        Top 130
    }
    TGPImage Im_Sign_Joystick_Controls {
        Paint "Sign_Joystick"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 300
        Top 130
    }
    TGPCustomGrid CG_ControlHelp {
        Transparent True
        FontColorBackground $00281408
        Enabled True
        Left 270
        Top 160
        PatternWidth 105
        PatternHeight 30
        ColCount 1
        RowCount 6
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFE8C0
    }
    TGPCustomGrid CG_ExpanKeyHelp {
        Transparent True
        FontColorBackground $00281408
        Enabled True
        Left 440
        Top 126
        PatternWidth 150
        PatternHeight 24
        ColCount 2
        RowCount 15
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
