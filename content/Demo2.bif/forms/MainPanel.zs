# The main menu: one column of buttons on a glass panel. Enter starts a new game, Escape asks
# whether to quit. The hall of fame needs the internet library; the update button is enabled by
# the code only when an update check can run.
form MainPanel {
    Paint "Menu_Main"
    PatternWidth 800
    PatternHeight 600
    Alignment gaNo
    Condition ck_MainInterface
    MIDIFile "Menu.mid"
    Cursor 1
    Visible False
    OnGPShow On_Link_MainPanel_Show
    OnDXKeyDown On_Link_DXKeyDown
    TGPButton BT_NewGame {
        Enabled True
        Paint "Button_NewGame"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Alignment gaNo
        Left 300
        Top 150
        Cursor 1
        OnGPMouseDown On_Link_NewGame_Show
        OnDXKeyDown On_Link_Main_DXKey_Ok
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Options {
        Enabled True
        Paint "Button_Options"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Alignment gaNo
        Left 300
        Top 200
        Cursor 1
        OnGPMouseDown On_Link_OnClick_Option
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Help {
        Enabled True
        Paint "Button_Help"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Alignment gaNo
        Left 300
        Top 250
        Cursor 1
        OnGPMouseDown On_Link_Help
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Hall_of_glory {
        Enabled True
        Paint "Button_Scores"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Alignment gaNo
        Left 300
        Top 300
        Cursor 1
        OnGPMouseDown On_Link_MainPanel_ShowLocalTopList
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Credits {
        Enabled True
        Paint "Button_Credits"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Alignment gaNo
        Left 300
        Top 350
        Cursor 1
        OnGPMouseDown On_Link_Credits_Create
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_About {
        Enabled True
        Paint "Button_About"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Alignment gaNo
        Left 300
        Top 400
        Cursor 1
        OnGPMouseDown On_Link_About_Show
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton TB_Updata {
        Enabled True
        Paint "Button_Update"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Alignment gaNo
        Left 300
        Top 450
        Cursor 1
        OnGPMouseDown On_Link_Updata_Show
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Exit {
        Enabled True
        Paint "Button_Exit"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Alignment gaNo
        Left 300
        Top 500
        Cursor 1
        OnGPMouseDown Close1Click
        OnDXKeyDown On_Link_Main_DXKey_Cancel
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton BT_Orvane {
        Enabled True
        Paint "Button_Web"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Alignment gaNo
        Left 590
        Top 540
        Cursor 1
        OnGPMouseDown OnClick_Orvane
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
}
