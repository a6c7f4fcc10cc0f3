# The configuration records the game loads at start and rewrites in place at exit. Keys are
# Windows virtual-key codes; unlisted states keep the default keys.
config {
    KeyboardEnabled True
    MouseControl True
    JoystickEnabled False
    SoundOn True
    SoundVolume -200
    MusicOn True
    MusicVolume 26106
    # the windowed message box (its picture is 380 x 290): title over the amber line, picture at
    # the left, text at the right, OK and Cancel side by side at the foot, the link under the
    # text; a width and height of 0 keep a button's picture size
    MsgPos 0 20 10 340 16
    MsgPos 1 136 48 224 150
    MsgPos 2 16 44 110 102
    MsgPos 3 75 245 0 0
    MsgPos 4 195 245 0 0
    MsgPos 5 136 205 224 20
}
