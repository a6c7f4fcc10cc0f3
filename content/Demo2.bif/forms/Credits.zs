# Credits: who made the game, a role and a name per row (the code fills both columns).
form Credits {
    Paint "Menu_Credits"
    PatternWidth 800
    PatternHeight 600
    Alignment gaNo
    Condition ck_MainInterface
    Cursor 1
    Visible False
    OnGPShow On_Link_Credits_Show
    OnDXKeyDown On_Link_DXKeyDown
    TGPCustomGrid TGrid_Credits {
        Transparent True
        FontColorBackground $00281408
        Enabled True
        Left 150
        Top 150
        PatternWidth 250
        PatternHeight 40
        ColCount 2
        RowCount 8
        FontName "Arial"
        FontSize 16
        FontColorFront $00FFE8C0
        Cursor 1
    }
    TGPButton BT_Back {
        Enabled True
        Paint "Button_Back"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 300
        Top 520
        Cursor 1
        OnGPMouseDown On_Link_CallBackMain
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
}
