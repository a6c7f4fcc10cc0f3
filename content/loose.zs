# Loose files of the Resource folder. Music plays from Resource/MIDI/.
midi "Starter.mid" "music/starter_theme.mid"
midi "Menu.mid" "music/menu_theme.mid"
midi "Nebula.mid" "music/nebula_theme.mid"
midi "Crystal.mid" "music/crystal_theme.mid"
midi "Foundry.mid" "music/foundry_theme.mid"
midi "Furnace.mid" "music/furnace_theme.mid"
midi "Level_Complete.mid" "music/level_complete.mid"
midi "Game_Over.mid" "music/game_over.mid"
