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
    # the windowed message box: title, text, picture, OK, Cancel, link
    MsgPos 0 195 13 153 13
    MsgPos 1 183 57 179 161
    MsgPos 2 0 1 110 102
    MsgPos 3 238 245 0 0
    MsgPos 4 371 22 0 0
    MsgPos 5 183 210 179 20
}
