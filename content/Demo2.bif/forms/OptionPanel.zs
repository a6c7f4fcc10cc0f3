# Options: the six steering and fire keys on the left (click a row, press a key) with a mouse
# button or joystick control beside each (click a row, press the button or move the stick),
# steering device, sound, music and the difficulty of new games on the right, each shown by a
# sign so the form reads in every language. It holds edits, so it lies at (0, 0).
form OptionPanel {
    Paint "Menu_Options"
    PatternWidth 800
    PatternHeight 600
    Alignment gaNo
    Condition ck_MainInterface
    Cursor 1
    Visible False
    OnGPShow On_Link_OptionPanel_Show
    OnGPHide On_Link_OptionPanel_Hide
    OnDXKeyDown On_Link_Option_DXKey_Ok
    TGPCustomGrid CG_KeyAssigns {
        Transparent True
        FontColorBackground $00281408
        Enabled True
        Left 50
        Top 160
        PatternWidth 105
        PatternHeight 34
        ColCount 1
        RowCount 6
        FixedRows 1
        RowPaint "Grid_Keys"
        NameEdit "Ed_KeyAssign"
        FontName "Arial"
        FontSize 16
        FontColorFront $00FFFFFF
        Cursor 1
        OnGPKeyDown On_Link_KeyDown_SetKey
        OnGPClick On_Link_OptionGrid_Click
        OnGPExit On_Link_OptionGrid_Exit
    }
    TGPEdit Ed_KeyAssign {
        Left 155
        Top 160
        PatternWidth 105
        PatternHeight 34
        Visible False
        Enabled False
        FontName "Arial"
        FontSize 16
        FontColorFront $0040C0FF
    }
    # the mouse button or joystick control of the same six actions
    TGPImage Im_Sign_Mouse_Controls {
        Paint "Sign_Mouse"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 268
        Top 130
    }
    TGPImage Im_Sign_Joystick_Controls {
        Paint "Sign_Joystick"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 298
        Top 130
    }
    TGPCustomGrid CG_ControlAssigns {
        Transparent True
        FontColorBackground $00281408
        Enabled True
        Left 268
        Top 160
        PatternWidth 105
        PatternHeight 34
        ColCount 1
        RowCount 6
        NameEdit "Ed_ControlAssign"
        FontName "Arial"
        FontSize 14
        FontColorFront $00FFE8C0
        Cursor 1
        OnGPKeyDown On_Link_KeyDown_SetKey
        OnGPClick On_Link_OptionGrid_Click
        OnGPExit On_Link_OptionGrid_Exit
    }
    TGPEdit Ed_ControlAssign {
        Left 268
        Top 160
        PatternWidth 105
        PatternHeight 34
        Visible False
        Enabled False
        FontName "Arial"
        FontSize 14
        FontColorFront $0040C0FF
    }
    TGPImage Im_Sign_Mouse {
        Paint "Sign_Mouse"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 484
        Top 160
    }
    TGPImage Im_Sign_Joystick {
        Paint "Sign_Joystick"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 484
        Top 200
    }
    TGPImage Im_Sign_Sound {
        Paint "Sign_Sound"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 450
        Top 234
    }
    TGPImage Im_Sign_Music {
        Paint "Sign_Music"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 450
        Top 284
    }
    TGPCheckBox CB_cMouse {
        Enabled True
        Paint "CheckBox"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 450
        Top 160
        Cursor 1
        OnGPClick On_Link_cWav_cMIDI_Button
    }
    TGPCheckBox CB_cJoystick {
        Enabled True
        Paint "CheckBox"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 450
        Top 200
        Cursor 1
        OnGPClick On_Link_cWav_cMIDI_Button
    }
    TGPCheckBox CB_cWav {
        Enabled True
        Paint "CheckBox"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 450
        Top 260
        Cursor 1
        OnGPClick On_Link_cWav_cMIDI_Button
    }
    TGPTrackBar TB_WavValue {
        Enabled True
        Paint "TrackBar"
        PatternWidth 16
        PatternHeight 16
        Transparent True
        Left 490
        Top 264
        Width 240
        Height 16
        Min 0
        Max 100
        Value 90
        Cursor 1
        OnGPClick On_Link_OptionPanel_Wav_Value
    }
    TGPCheckBox CB_cMIDI {
        Enabled True
        Paint "CheckBox"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 450
        Top 310
        Cursor 1
        OnGPClick On_Link_cWav_cMIDI_Button
    }
    TGPTrackBar TB_MIDIValue {
        Enabled True
        Paint "TrackBar"
        PatternWidth 16
        PatternHeight 16
        Transparent True
        Left 490
        Top 314
        Width 240
        Height 16
        Min 0
        Max 100
        Value 40
        Cursor 1
        OnGPClick On_Link_OptionPanel_MIDI_Value
    }
    # the difficulty new games start at: one, two or three stars
    TGPCheckBox CB_OptDifficulty_1 {
        Enabled True
        Paint "CheckBox"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 440
        Top 440
        Cursor 1
        OnGPClick On_Link_OptionPanel_Difficulty
    }
    TGPImage Im_OptDifficulty_1 {
        Paint "Stars_1"
        PatternWidth 72
        PatternHeight 24
        Transparent True
        Left 468
        Top 440
    }
    TGPCheckBox CB_OptDifficulty_2 {
        Enabled True
        Paint "CheckBox"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 545
        Top 440
        Cursor 1
        OnGPClick On_Link_OptionPanel_Difficulty
    }
    TGPImage Im_OptDifficulty_2 {
        Paint "Stars_2"
        PatternWidth 72
        PatternHeight 24
        Transparent True
        Left 573
        Top 440
    }
    TGPCheckBox CB_OptDifficulty_3 {
        Enabled True
        Paint "CheckBox"
        PatternWidth 24
        PatternHeight 24
        Transparent True
        Left 650
        Top 440
        Cursor 1
        OnGPClick On_Link_OptionPanel_Difficulty
    }
    TGPImage Im_OptDifficulty_3 {
        Paint "Stars_3"
        PatternWidth 72
        PatternHeight 24
        Transparent True
        Left 678
        Top 440
    }
    TGPButton TB_Option_Option {
        Enabled True
        Paint "Button_Internet"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 490
        Top 380
        Cursor 1
        OnGPMouseDown On_Link_Option_Option_Show
    }
    TGPButton BT_Reset {
        Enabled True
        Paint "Button_Reset"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 110
        Top 400
        Cursor 1
        OnGPMouseDown On_Link_OptionPanel_Reset
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
    TGPButton TB_Start_Option {
        Enabled True
        Paint "Button_Done"
        PatternWidth 200
        PatternHeight 40
        Transparent True
        Left 300
        Top 520
        Cursor 1
        OnGPMouseDown On_Link_OptionPanel_Ok
        OnGPEnter On_Link_Enter_Button
        OnGPExit On_Link_Exit_Button
    }
}
