#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/kernel/gp_structure.h"
#include "game/options/configuration.h"
#include "gui/handler_table.h"
#include "platform/video/input_component.h"

namespace zorbrix {

class TGPKernel;
class TGPResource;
class TGPCustomGrid;
class ProgramLog;
class TGPMidi;
class TDXRegisterSound;
struct TGameValues;

// What the options ask of the rest of the game.
struct OptionsMenuHooks {
    // The generic close of the sender's form (back to its owner, or on with the game).
    std::function<void(TGPStructure& sender)> CloseForm;
    // The difficulty the new-game form opens with.
    std::function<void(std::int32_t difficulty)> SetDifficulty;
    std::function<std::int32_t()> Difficulty;
    // A button or stick movement went to the controls grid: the input states it also set are
    // not delivered as released keys (a joystick button may be the options key of the game).
    std::function<void()> SwallowKeys;
    // Opens the internet options dialog.
    std::function<void()> ShowInternetOptions;
};

// The options form "OptionPanel" and the configuration records behind it: loaded when the
// engine is built, applied to the input component, the sound and the music, edited through the
// form (keys, mouse and joystick controls, steering device, sound and music, the difficulty of
// new games) and written back when the form closes and at the orderly shutdown.
class OptionsMenu {
public:
    OptionsMenu(TGPKernel& kernel, platform::InputComponent& input, TGameValues& values,
                OptionsMenuHooks hooks);

    void Publish(THandlerTable& table);

    // Reads the records of Archive and applies them; a damaged record gives its defaults and a
    // line in Log. Archive path is where they are written back.
    void LoadConfiguration(TGPResource& archive, const std::filesystem::path& archivePath, ProgramLog* log);
    // Writes the current settings back (only after a load that found the records); with
    // OnlyWhenChanged, only when they differ from what was last read or written. A failure goes
    // to the log.
    void SaveConfiguration(bool onlyWhenChanged = false);
    // The settings as they are now, in the records' form.
    TConfiguration CurrentConfiguration() const;

    // A device event of the window (a mouse button, a joystick button or axis): while a row of
    // the controls grid waits for a control, it is assigned.
    void DeviceInput(const platform::InputEvent& event);

    // Handlers.
    void OptionPanel_Show(TGPStructure& sender);
    void OptionGrid_Click(TGPStructure& sender);
    void KeyDown_SetKey(TGPStructure& sender, std::int16_t& key, std::uint32_t shift);
    void OptionGrid_Exit(TGPStructure& sender);
    void OptionPanel_Hide(TGPStructure& sender);
    void OptionPanel_Ok(TGPStructure& sender);
    void Option_DXKey_Ok(TGPStructure& sender, std::uint32_t& keys);
    void OptionPanel_Reset(TGPStructure& sender);
    void OptionPanel_Wav_Value(TGPStructure& sender);
    void OptionPanel_MIDI_Value(TGPStructure& sender);
    void cWav_cMIDI_Button(TGPStructure& sender);
    void OptionPanel_Difficulty(TGPStructure& sender);

    // Enabling the mouse or the joystick failed at loading: its check box stays disabled.
    bool MouseAbsent = false;
    bool JoystickAbsent = false;
    // Where the log goes for a write that fails.
    ProgramLog* Log = nullptr;

    bool Loaded() const { return store_.Loaded(); }

private:
    TGPStructure* Panel() const;
    TGPMidi* Midi() const;
    TDXRegisterSound* Waves() const;
    bool SoundFiltered() const;
    void SetSoundFiltered(bool filtered);
    // Resets a grid as the form shows: no press, no hover, its edit forgotten and hidden.
    void ResetGrid(TGPCustomGrid& grid, const TGPStructure& form);
    void FillGrids(const TGPStructure& form);
    void StoreGrids(const TGPStructure& form);
    void EnableStart(const TGPStructure* form, bool enabled);
    void AssignControl(TGPCustomGrid& grid, std::int32_t code);

    TGPKernel& kernel_;
    platform::InputComponent& input_;
    TGameValues& values_;
    OptionsMenuHooks hooks_;
    TConfigurationStore store_;
    // As loaded: what is written back where a live value is not available.
    TConfiguration loaded_;
    TConfiguration saved_;
    std::filesystem::path archivePath_;
};

}  // namespace zorbrix
