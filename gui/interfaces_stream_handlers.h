#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorbrix {

// The handlers the main window publishes to the interface data, by the names the forms bind
// events to. The content compiler refuses any other name and the game's handler table publishes
// exactly these, so a misspelt handler in a form is caught when the archive is built instead of
// leaving the event silently unbound in the game.
inline constexpr auto kPublishedHandlerNames = std::to_array<std::string_view>({
    "Close1Click",
    "OnClick_Orvane",
    "On_Link_About_Show",
    "On_Link_CallBackMain",
    "On_Link_Credits_Create",
    "On_Link_Credits_Show",
    "On_Link_DXKeyDown",
    "On_Link_Difficulty_CheckBox",
    "On_Link_Enter_Button",
    "On_Link_Enter_ImageLoad",
    "On_Link_Enter_ImageSave",
    "On_Link_Exit_Button",
    "On_Link_Help",
    "On_Link_HelpHTML",
    "On_Link_KeyDown_SetKey",
    "On_Link_LoadSave_Show",
    "On_Link_Load_Games",
    "On_Link_Load_Show",
    "On_Link_MainPanel_Show",
    "On_Link_MainPanel_ShowLocalTopList",
    "On_Link_Main_DXKey_Cancel",
    "On_Link_Main_DXKey_Ok",
    "On_Link_Message_DXKey_Ok",
    "On_Link_NewGame_DXKey_Ok",
    "On_Link_NewGame_Hide",
    "On_Link_NewGame_Show",
    "On_Link_OnClick_Concel",
    "On_Link_OnClick_Halt",
    "On_Link_OnClick_Option",
    "On_Link_OnClick_StartNewGame",
    "On_Link_OnClick_Tema",
    "On_Link_OptionGrid_Click",
    "On_Link_OptionGrid_Exit",
    "On_Link_OptionPanel_Difficulty",
    "On_Link_OptionPanel_Hide",
    "On_Link_OptionPanel_MIDI_Value",
    "On_Link_OptionPanel_Ok",
    "On_Link_OptionPanel_Reset",
    "On_Link_OptionPanel_Show",
    "On_Link_OptionPanel_Wav_Value",
    "On_Link_Option_DXKey_Ok",
    "On_Link_Option_Option_Show",
    "On_Link_Orvane_BeginStand",
    "On_Link_Pellor_BeginStand",
    "On_Link_Pellor_HideStand",
    "On_Link_Save_Games",
    "On_Link_ShowHelp",
    "On_Link_Updata_Show",
    "On_Link_Zorbrix_Exit",
    "On_Link_Zorbrix_Logo_DXKey",
    "On_Link_Zorbrix_Logo_F_DXKey",
    "On_Link_Zorbrix_Logo_F_Hide",
    "On_Link_Zorbrix_Logo_Hide",
    "On_Link_Zorbrix_Logo_Move",
    "On_Link_Zorbrix_Logo_Show",
    "On_Link_cWav_cMIDI_Button",
});

// The signature of a published handler, which decides the events it can be bound to.
enum class HandlerShape : std::uint8_t {
    Notify,      // sender: clicks, hover, show and hide, logo phases
    InputKeys,   // sender and the set of released inputs: a form's or widget's OnDXKeyDown
    ControlKey,  // sender, key code and shift state: a focused control's OnGPKeyDown
    Other,       // the structure's splinter and kind events, which no published handler takes
};

// The handlers that take key events carry it in their names ("DXKey", "KeyDown").
constexpr HandlerShape HandlerShapeOf(std::string_view name) {
    if (name.find("DXKey") != std::string_view::npos) {
        return HandlerShape::InputKeys;
    }
    if (name.find("KeyDown_") != std::string_view::npos) {
        return HandlerShape::ControlKey;
    }
    return HandlerShape::Notify;
}

// The shape of handler an event property takes.
constexpr HandlerShape EventShapeOf(std::string_view event) {
    if (event == "OnDXKeyDown") {
        return HandlerShape::InputKeys;
    }
    if (event == "OnGPKeyDown") {
        return HandlerShape::ControlKey;
    }
    if (event == "OnGPSplinterEvent" || event == "OnGPSetKind") {
        return HandlerShape::Other;
    }
    return HandlerShape::Notify;
}

// The published name that Name means (letter case ignored, as the binding compares), or empty.
constexpr std::string_view PublishedHandlerName(std::string_view name) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::string_view published : kPublishedHandlerNames) {
        if (published.size() != name.size()) {
            continue;
        }
        std::size_t i = 0;
        while (i < name.size() && lower(published[i]) == lower(name[i])) {
            ++i;
        }
        if (i == name.size()) {
            return published;
        }
    }
    return {};
}

}  // namespace zorbrix
