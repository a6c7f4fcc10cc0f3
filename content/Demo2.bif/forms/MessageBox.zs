# The in-game message box, centred over menus and the game.
form MessageBox {
    Paint "Dialog"
    PatternWidth 440
    PatternHeight 280
    Transparent True
    Alignment gaCenter
    Condition ck_Interface
    Cursor 1
    Visible False
    OnDXKeyDown On_Link_DXKeyDown
    TGPLabel Ed_Title {
        PatternWidth 400
        PatternHeight 24
        Left 24
        Top 10
        FontName "Arial"
        FontSize 16
        FontColorFront $0040C0FF
        PaintAlways True
    }
    TGPImage Image_Message {
        PatternWidth 96
        PatternHeight 96
        Transparent True
        Left 20
        Top 56
    }
    TGPLabel Ed_Text {
        PatternWidth 290
        PatternHeight 150
        FontSize 12
        Left 130
        Top 60
        Alignment gaLeftJustify
        FontName "Arial"
        FontColorFront $00FFFFFF
        PaintAlways True
    }
    TGPButton Ok_Message {
        Enabled True
        Paint "Button_Ok"
        PatternWidth 150
        PatternHeight 40
        Transparent True
        Left 55
        Top 225
        Cursor 1
        OnGPMouseDown On_Link_OnClick_Concel
        OnDXKeyDown On_Link_Message_DXKey_Ok
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton Cancel_Message {
        Enabled True
        Paint "Button_Cancel"
        PatternWidth 150
        PatternHeight 40
        Transparent True
        Left 235
        Top 225
        Cursor 1
        OnGPMouseDown On_Link_OnClick_Concel
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
}
