#pragma once

// What the program looks up in its content by name or number: the forms and widgets it finds,
// the handlers the form data may bind, the texts of every language, the pictures, the cursor
// ids, the sound numbers, the configuration records and the level-pack items. Code that adds a
// lookup adds its name here, and `zorbrix-pack check` proves the built content holds every
// entry, so a missing or misspelt item shows at build time instead of as a silent fallback.

#include <array>
#include <cstdint>
#include <string_view>

namespace zorbrix::content {

inline constexpr std::string_view kContentArchive = "Demo2.bif";

// Text keys carry one of these suffixes; a missing text falls back to 409.
inline constexpr std::array<std::string_view, 4> kLanguages = {"409", "407", "40C", "419"};

// ---- forms ----

// A widget the code finds by name: a direct child of its form (or the form itself when
// `widget` is empty), of exactly this class.
struct FormWidget {
    std::string_view form;
    std::string_view widget;
    std::string_view className;
};

// The save form's name is ours to choose (the slots and handlers are fixed).
inline constexpr std::string_view kSaveForm = "Save_Games";
inline constexpr std::string_view kLoadForm = "Load_Games";

inline constexpr FormWidget kFormWidgets[] = {
    {"Zorbrix_Logo", "", "TGPForm"},
    {"Zorbrix_Logo", "Log_Orvane", "TGPLogo"},
    {"Zorbrix_Logo", "Log_Pellor", "TGPLogo"},
    {"Zorbrix2_Logo_", "", "TGPForm"},
    {"MainPanel", "", "TGPForm"},
    {"MainPanel", "BT_Hall_of_glory", "TGPButton"},
    {"MainPanel", "TB_Updata", "TGPButton"},
    {"NewGames", "", "TGPForm"},
    {"NewGames", "L_CurrentSubject", "TGPLabel"},
    {"NewGames", "Ed_User_Name", "TGPEdit"},
    {"NewGames", "CB_Difficulty_1", "TGPCheckBox"},
    {"NewGames", "CB_Difficulty_2", "TGPCheckBox"},
    {"NewGames", "CB_Difficulty_3", "TGPCheckBox"},
    {"NewGames", "TB_Start_NewGame", "TGPButton"},
    {"NewGames", "Lb_Subject", "TGPLabel"},
    {"NewGames", "Lb_Player", "TGPLabel"},
    {"NewGames", "Lb_Difficulty", "TGPLabel"},
    {"NewGames", "TL_MsgSubject", "TGPLabel"},
    {"NewGames", "Im_PreViewSubject", "TGPImage"},
    {"NewGames", "Acr_Panel_PreView", "TGPImage"},
    {"NewGames", "CG_ListSubject", "TGPCustomGrid"},
    {"Help", "", "TGPForm"},
    {"Help", "CG_KeyHelp", "TGPCustomGrid"},
    {"Help", "CG_ExpanKeyHelp", "TGPCustomGrid"},
    {"Credits", "", "TGPForm"},
    {"Credits", "TGrid_Credits", "TGPCustomGrid"},
    {"OptionPanel", "", "TGPForm"},
    {"OptionPanel", "CG_KeyAssigns", "TGPCustomGrid"},
    {"OptionPanel", "CB_cMouse", "TGPCheckBox"},
    {"OptionPanel", "CB_cJoystick", "TGPCheckBox"},
    {"OptionPanel", "CB_cWav", "TGPCheckBox"},
    {"OptionPanel", "CB_cMIDI", "TGPCheckBox"},
    {"OptionPanel", "TB_WavValue", "TGPTrackBar"},
    {"OptionPanel", "TB_MIDIValue", "TGPTrackBar"},
    {"OptionPanel", "TB_Start_Option", "TGPButton"},
    {"OptionPanel", "TB_Option_Option", "TGPButton"},
    {"MessageBox", "", "TGPForm"},
    {"MessageBox", "Ed_Text", "TGPLabel"},
    {"MessageBox", "Ed_Title", "TGPLabel"},
    {"MessageBox", "Image_Message", "TGPImage"},
    {"MessageBox", "Ok_Message", "TGPButton"},
    {"MessageBox", "Cancel_Message", "TGPButton"},
    {"Pause", "", "TGPForm"},
    {kSaveForm, "", "TGPForm"},
    {kLoadForm, "", "TGPForm"},
};

// The save and load slots 1..kSlotCount: an image and three labels each, named prefix + slot.
inline constexpr int kSlotCount = 6;
struct SlotWidgets {
    std::string_view form;
    std::string_view image;
    std::array<std::string_view, 3> labels;
};
inline constexpr SlotWidgets kSlotForms[] = {
    {kSaveForm, "Im_Save_", {"Save_Name_", "Save_Count_", "Save_Level_"}},
    {kLoadForm, "Im_Load_", {"Lb_Load_", "Lb_Load_Count_", "Lb_Load_Level_"}},
};

// An event the code relies on being bound (widget empty: the form's own event).
struct Binding {
    std::string_view form;
    std::string_view widget;
    std::string_view event;
    std::string_view handler;
};

inline constexpr Binding kBindings[] = {
    {"Zorbrix_Logo", "", "OnGPShow", "On_Link_Zorbrix_Logo_Show"},
    {"Zorbrix_Logo", "", "OnGPMove", "On_Link_Zorbrix_Logo_Move"},
    {"Zorbrix_Logo", "", "OnDXKeyDown", "On_Link_Zorbrix_Logo_DXKey"},
    {"Zorbrix_Logo", "", "OnGPHide", "On_Link_Zorbrix_Logo_Hide"},
    {"Zorbrix_Logo", "Log_Orvane", "OnBeginStand", "On_Link_Orvane_BeginStand"},
    {"Zorbrix_Logo", "Log_Pellor", "OnBeginStand", "On_Link_Pellor_BeginStand"},
    {"Zorbrix_Logo", "Log_Pellor", "OnGPHide", "On_Link_Pellor_HideStand"},
    {"Zorbrix2_Logo_", "", "OnDXKeyDown", "On_Link_Zorbrix_Logo_F_DXKey"},
    {"Zorbrix2_Logo_", "", "OnGPHide", "On_Link_Zorbrix_Logo_F_Hide"},
    {"MainPanel", "", "OnGPShow", "On_Link_MainPanel_Show"},
    {"MainPanel", "", "OnDXKeyDown", "On_Link_DXKeyDown"},
    {"MainPanel", "BT_Hall_of_glory", "OnGPMouseDown", "On_Link_MainPanel_ShowLocalTopList"},
    {"MainPanel", "TB_Updata", "OnGPMouseDown", "On_Link_Updata_Show"},
    {"NewGames", "", "OnGPHide", "On_Link_NewGame_Hide"},
    {"NewGames", "", "OnDXKeyDown", "On_Link_DXKeyDown"},
    {"NewGames", "CB_Difficulty_1", "OnGPClick", "On_Link_Difficulty_CheckBox"},
    {"NewGames", "CB_Difficulty_2", "OnGPClick", "On_Link_Difficulty_CheckBox"},
    {"NewGames", "CB_Difficulty_3", "OnGPClick", "On_Link_Difficulty_CheckBox"},
    {"NewGames", "TB_Start_NewGame", "OnGPMouseDown", "On_Link_OnClick_StartNewGame"},
    {"NewGames", "CG_ListSubject", "OnGPClick", "On_Link_OnClick_Tema"},
    {"Help", "", "OnGPShow", "On_Link_ShowHelp"},
    {"Credits", "", "OnGPShow", "On_Link_Credits_Show"},
    {"OptionPanel", "", "OnGPShow", "On_Link_OptionPanel_Show"},
    {"OptionPanel", "", "OnGPHide", "On_Link_OptionPanel_Hide"},
    {"OptionPanel", "CG_KeyAssigns", "OnGPKeyDown", "On_Link_KeyDown_SetKey"},
    {"OptionPanel", "CG_KeyAssigns", "OnGPClick", "On_Link_OptionGrid_Click"},
    {"OptionPanel", "CG_KeyAssigns", "OnGPExit", "On_Link_OptionGrid_Exit"},
    {"OptionPanel", "CB_cMouse", "OnGPClick", "On_Link_cWav_cMIDI_Button"},
    {"OptionPanel", "CB_cJoystick", "OnGPClick", "On_Link_cWav_cMIDI_Button"},
    {"OptionPanel", "CB_cWav", "OnGPClick", "On_Link_cWav_cMIDI_Button"},
    {"OptionPanel", "CB_cMIDI", "OnGPClick", "On_Link_cWav_cMIDI_Button"},
    {"OptionPanel", "TB_WavValue", "OnGPClick", "On_Link_OptionPanel_Wav_Value"},
    {"OptionPanel", "TB_MIDIValue", "OnGPClick", "On_Link_OptionPanel_MIDI_Value"},
    {"OptionPanel", "TB_Start_Option", "OnGPMouseDown", "On_Link_OptionPanel_Ok"},
    {"OptionPanel", "TB_Option_Option", "OnGPMouseDown", "On_Link_Option_Option_Show"},
    {"MessageBox", "", "OnDXKeyDown", "On_Link_DXKeyDown"},
    {"MessageBox", "Ok_Message", "OnDXKeyDown", "On_Link_Message_DXKey_Ok"},
    {kSaveForm, "", "OnGPShow", "On_Link_LoadSave_Show"},
    {kLoadForm, "", "OnGPShow", "On_Link_Load_Show"},
};

// Slot image events: image prefix + slot is bound like this on every slot.
struct SlotBinding {
    std::string_view form;
    std::string_view imagePrefix;
    std::string_view event;
    std::string_view handler;
};
inline constexpr SlotBinding kSlotBindings[] = {
    {kSaveForm, "Im_Save_", "OnGPClick", "On_Link_Save_Games"},
    {kSaveForm, "Im_Save_", "OnGPEnter", "On_Link_Enter_ImageSave"},
    {kLoadForm, "Im_Load_", "OnGPClick", "On_Link_Load_Games"},
    {kLoadForm, "Im_Load_", "OnGPEnter", "On_Link_Enter_ImageLoad"},
};

// Every handler the form data may name; an event bound to any other name stays unbound.
inline constexpr std::string_view kPublishedHandlers[] = {
    "On_Link_OnClick_Concel",
    "On_Link_CallBackMain",
    "On_Link_DXKeyDown",
    "On_Link_OnClick_Halt",
    "Close1Click",
    "OnClick_Orvane",
    "On_Link_Enter_Button",
    "On_Link_Exit_Button",
    "On_Link_Updata_Show",
    "On_Link_Option_Option_Show",
    "On_Link_Zorbrix_Logo_Show",
    "On_Link_Zorbrix_Logo_Move",
    "On_Link_Zorbrix_Logo_DXKey",
    "On_Link_Zorbrix_Logo_Hide",
    "On_Link_Orvane_BeginStand",
    "On_Link_Pellor_BeginStand",
    "On_Link_Pellor_HideStand",
    "On_Link_Zorbrix_Logo_F_DXKey",
    "On_Link_Zorbrix_Logo_F_Hide",
    "On_Link_MainPanel_Show",
    "On_Link_MainPanel_ShowLocalTopList",
    "On_Link_NewGame_Show",
    "On_Link_Main_DXKey_Ok",
    "On_Link_Main_DXKey_Cancel",
    "On_Link_OnClick_Option",
    "On_Link_Help",
    "On_Link_HelpHTML",
    "On_Link_Credits_Create",
    "On_Link_Credits_Show",
    "On_Link_About_Show",
    "On_Link_Zorbrix_Exit",
    "On_Link_NewGame_Hide",
    "On_Link_NewGame_DXKey_Ok",
    "On_Link_Difficulty_CheckBox",
    "On_Link_OnClick_StartNewGame",
    "On_Link_OnClick_Tema",
    "On_Link_ShowHelp",
    "On_Link_OptionPanel_Show",
    "On_Link_OptionPanel_Hide",
    "On_Link_Option_DXKey_Ok",
    "On_Link_KeyDown_SetKey",
    "On_Link_OptionGrid_Click",
    "On_Link_OptionGrid_Exit",
    "On_Link_cWav_cMIDI_Button",
    "On_Link_OptionPanel_Wav_Value",
    "On_Link_OptionPanel_MIDI_Value",
    "On_Link_OptionPanel_Ok",
    "On_Link_OptionPanel_Reset",
    "On_Link_OptionPanel_Difficulty",
    "On_Link_Message_DXKey_Ok",
    "On_Link_LoadSave_Show",
    "On_Link_Save_Games",
    "On_Link_Enter_ImageSave",
    "On_Link_Load_Show",
    "On_Link_Load_Games",
    "On_Link_Enter_ImageLoad",
};

// ---- texts ("Strings", key + "_" + language) ----

// "Message_<n>": the box is skipped when the text is missing; `stringArgs` is the number of %S
// the code formats into it.
struct MessageText {
    int number;
    int stringArgs;
};
inline constexpr MessageText kMessages[] = {
    {2, 0},  {3, 2},  {4, 1},  {7, 1},  {8, 1},  {9, 0},  {10, 0}, {14, 0}, {15, 0}, {18, 0},
    {19, 1}, {20, 0}, {21, 0}, {25, 0}, {26, 1}, {27, 0}, {28, 0}, {35, 0}, {37, 0},
};
// Texts with one %D the code formats in; every other key holds no argument.
inline constexpr std::string_view kIntegerTexts[] = {"Count", "Level"};
inline constexpr std::string_view kPlainTexts[] = {
    "Subject",         "Player",          "Difficulty",    "TL_MsgSubject", "Title_Message_7",
    "Title_Message_8", "OptionBox_Title", "CB_AutoCheck",  "CB_Top",        "CB_UpData",
    "L_Internet",      "L_ListBif",       "Title_SaveKey", "Title_LoadKey",
};
// "Title_Key": a string list, one line per help row.
inline constexpr std::string_view kHelpKeyList = "Title_Key";
inline constexpr int kHelpKeyLines = 17;
inline constexpr int kMedalCount = 10;  // "Medal_<1..10>"
inline constexpr int kRankCount = 19;   // "Rank_<1..19>"
inline constexpr int kDifficultyCount = 3;
// Keys without a language suffix, numbered from 1: the local top list's names.
inline constexpr std::string_view kDifficultyNames = "Name_Difficulty_";
inline constexpr std::string_view kRankNames = "Name_Rank_";
inline constexpr std::string_view kMedalNames = "Name_Medals_";

// ---- pictures ("BMP") ----

inline constexpr int kMessagePictures[] = {3, 7, 9, 10, 11, 27};  // "MessageImage_<n>"
inline constexpr std::array<std::string_view, kMedalCount> kMedalPictures = {
    "Score_stealer", "Crafty_paddle", "Gilded_cannon-ball", "Fortunate_hunt", "Thirst_for_life",
    "Step_ahead",    "Famous_hunter", "Unique_fortune",     "Clean_sheet",    "Better_then_best",
};
inline constexpr std::array<std::string_view, kRankCount> kRankPictures = {
    "private",
    "corporal",
    "second_sergeant",
    "sergeant",
    "sergent-chief",
    "master_sergeant",
    "second_lieutenant",
    "first_lieutenant",
    "captain",
    "major",
    "lt_colonel",
    "colonel",
    "master_colonel",
    "brigadier_general",
    "major_general",
    "general",
    "general_of_the_rocket",
    "marshal",
    "generalissimo",
};
inline constexpr std::string_view kFixedPictures[] = {
    "Save_Default",   "Acr_MessageBox", "Win_Button_Ok",     "Win_Button_Cancel",
    "Arc_Option_Win", "Win_Option_Ok",  "Win_Option_Cancel", "PreViewBif",
};

// ---- cursors, sounds, configuration ----

inline constexpr std::int32_t kCursorIds[] = {1, 4, 8, 9};

// A sound the engine requests: wave number `wave` of the class group `group` (0 paddles,
// 1 bricks, 2 monsters, 3 prizes, 4 balls, 5 shots, 6 widgets) of the sound list.
struct SoundRequest {
    int group;
    int wave;
    std::string_view what;
};
inline constexpr SoundRequest kSoundRequests[] = {
    {4, 1, "ball bounces off a wall"}, {0, 7, "paddle hits a side wall"}, {0, 8, "paddle hits the top limit"},
    {6, 0, "pointer enters a button"}, {6, 1, "pointer leaves a button"},
};
inline constexpr int kPaddleSoundGroup = 0;

struct ConfigItem {
    std::string_view name;
    std::size_t size;
};
inline constexpr ConfigItem kConfigItems[] = {
    {"DataStream", 16},         {"GPCfg", 64},   {"KeyAssignList", 456}, {"KeyChange_Mouse", 60},
    {"KeyChange_Joystick", 60}, {"MsgPos", 208},
};

// ---- level packs ----

inline constexpr std::int32_t kTypeIG[] = {787878, 989898};
// Status display of the built-in layout: panel classes and the effect classes it shows.
inline constexpr std::int32_t kHudPanels[] = {1, 2};
inline constexpr std::int32_t kHudEffects[] = {2, 17, 18, 19, 23, 24, 25, 26, 27};
// Classes a prize effect makes at run time: effect code, class.
struct EffectClass {
    std::int32_t effect;
    std::int32_t unitClass;
};
inline constexpr EffectClass kEffectClasses[] = {
    {8, 2},    {35, 3},   {6, 63},   {4, 64},   {31, 65},  {28, 69},  {29, 46},  {34, 61},
    {33, 124}, {33, 125}, {33, 126}, {33, 127}, {33, 128}, {33, 129}, {33, 130},
};
inline constexpr int kPreviewWidth = 160;
inline constexpr int kPreviewHeight = 120;

}  // namespace zorbrix::content
