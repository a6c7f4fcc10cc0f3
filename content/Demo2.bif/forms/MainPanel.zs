# The main menu: a full-screen form with one column of buttons.
form MainPanel {
    Paint "Menu_Main"
    PatternWidth 800
    PatternHeight 600
    Alignment gaNo
    Condition ck_MainInterface
    MIDIFile "Starter.mid"
    Cursor 1
    Visible False
    OnGPShow On_Link_MainPanel_Show
    OnDXKeyDown On_Link_DXKeyDown
    TGPButton BT_NewGame {
        Paint "Button_NewGame"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 300
        Top 200
        Cursor 1
        OnGPMouseDown On_Link_NewGame_Show
        OnDXKeyDown On_Link_Main_DXKey_Ok
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Options {
        Paint "Button_Options"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 300
        Top 245
        Cursor 1
        OnGPMouseDown On_Link_OnClick_Option
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Help {
        Paint "Button_Help"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 300
        Top 290
        Cursor 1
        OnGPMouseDown On_Link_Help
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Hall_of_glory {
        Paint "Button_Scores"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 300
        Top 335
        Cursor 1
        OnGPMouseDown On_Link_MainPanel_ShowLocalTopList
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Exit {
        Paint "Button_Exit"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 300
        Top 380
        Cursor 1
        OnGPMouseDown On_Link_Zorbrix_Exit
        OnDXKeyDown On_Link_Main_DXKey_Cancel
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
}
