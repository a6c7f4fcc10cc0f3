# Loose files of the Resource folder. Music plays from Resource/MIDI/.
midi "Starter.mid" "music/starter_theme.mid"
