/*
 * Keeps the options form, the live devices and the stored configuration in step. Loading applies
 * the stored record to input, music, sound and difficulty, then snapshots the live state as the
 * baseline for saving. Showing the form copies live values into its widgets; check boxes and
 * sliders act on the devices at once, while key and control choices stay as text in two grids
 * until the form hides. Hiding drops open edits, reads the grids into the live key table and saves
 * if anything differs from the baseline. Loading must come first, because it supplies the archive
 * path that saving needs.
 */
#include "game/app/options_menu.h"

#include <algorithm>
#include <cstdlib>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/game_values.h"
#include "engine/rules/kernel_rules.h"
#include "engine/stream/resource.h"
#include "game/app/game_menus.h"
#include "game/options/device_controls.h"
#include "game/options/key_names.h"
#include "game/options/volume_sliders.h"
#include "game/startup/program_log.h"
#include "gui/gp_controls.h"
#include "gui/gp_edit.h"
#include "gui/gp_form.h"
#include "gui/gp_grid.h"
#include "sound/kernel_sound.h"

namespace zorbrix {

namespace {

// Widgets are looked up by these names at run time, so they have to match the names in the form. A
// mismatch raises no error: the lookup gives null and that widget is skipped.
constexpr const char* kPanel = "OptionPanel";
constexpr const char* kKeyGrid = "CG_KeyAssigns";
// The mouse buttons and joystick controls of the same six states.
constexpr const char* kControlGrid = "CG_ControlAssigns";
constexpr const char* kStartButton = "TB_Start_Option";
constexpr const char* kInternetButton = "TB_Option_Option";
// A prefix: the digit 1 to 3 is appended, as in CB_OptDifficulty_2.
constexpr const char* kDifficultyBox = "CB_OptDifficulty_";
constexpr std::int32_t kBackspace = 8;
constexpr std::int32_t kEnter = 13;
constexpr std::int32_t kEscape = 27;
// Either flag alone counts as sound off when read; switching sets or clears both together.
constexpr std::uint16_t kSoundFilters = cf_AllSounds | cf_Sound;
constexpr std::int32_t kBoxSound = 1;
constexpr std::int32_t kMusicVolumeLimit = 65535;
constexpr std::int32_t kFirstDifficulty = 1;
constexpr std::int32_t kLastDifficulty = 3;
// A stick moved this far assigns its axis (the polling's dead zone is smaller, so an assigned
// axis acts before it is pushed as far).
constexpr int kAxisAssignDeflection = 16000;

// Gives null for a null form and for a widget of another type as well as for an unknown name, so
// one null check at the caller covers these cases.
template <class W>
W* Find(const TGPStructure* form, std::string_view name) {
    return form != nullptr ? dynamic_cast<W*>(form->FindWidget(name)) : nullptr;
}

// Climbs from the sender itself through its parents. The class name must be exactly TGPForm;
// without such an ancestor the result is null, which Find and EnableStart accept.
TGPStructure* FormOf(TGPStructure& sender) {
    auto* w = dynamic_cast<TGPInterface*>(&sender);
    while (w != nullptr) {
        if (w->ClassName() == "TGPForm") {
            return w;
        }
        w = w->ParentWidget();
    }
    return nullptr;
}

TTrackRange RangeOf(const TGPTrackBar& bar) {
    return {bar.Min, bar.Max};
}

// An out-of-range value falls back to 1 instead of being clamped to the nearest end: 7 gives 1,
// not 3.
std::int32_t ValidDifficulty(std::int32_t d) {
    return d >= kFirstDifficulty && d <= kLastDifficulty ? d : kFirstDifficulty;
}

// The result is a separate copy, so a trial assignment on it leaves the live keys alone until
// FromRecord's result is written back.
TKeyAssignTable ToRecord(const platform::KeyAssignment& keys) {
    TKeyAssignTable t;
    for (std::size_t s = 0; s < kInputStateCount; ++s) {
        for (std::size_t k = 0; k < kKeysPerState; ++k) {
            t.Codes[s][k] = keys[s][k];
        }
    }
    return t;
}

platform::KeyAssignment FromRecord(const TKeyAssignTable& t) {
    platform::KeyAssignment keys{};
    for (std::size_t s = 0; s < kInputStateCount; ++s) {
        for (std::size_t k = 0; k < kKeysPerState; ++k) {
            keys[s][k] = t.Codes[s][k];
        }
    }
    return keys;
}

// The grid's edit is open on a row and waits for a key or control.
bool Editing(const TGPCustomGrid& grid) {
    const TGPEdit* edit = grid.InPlaceEdit();
    return edit != nullptr && edit->Enabled && grid.EditRow >= 0;
}

}  // namespace

OptionsMenu::OptionsMenu(TGPKernel& kernel, platform::InputComponent& input, TGameValues& values,
                         OptionsMenuHooks hooks)
    : kernel_(kernel), input_(input), values_(values), hooks_(std::move(hooks)) {}

// The published callbacks capture this object by pointer, so it must stay alive and in place for
// as long as the table can call them.
void OptionsMenu::Publish(THandlerTable& t) {
    auto notify = [&](const char* name, void (OptionsMenu::*m)(TGPStructure&)) {
        t.Publish(name, TNotifyEvent([this, m](TGPStructure& s) { (this->*m)(s); }));
    };
    notify("On_Link_OptionPanel_Show", &OptionsMenu::OptionPanel_Show);
    notify("On_Link_OptionGrid_Click", &OptionsMenu::OptionGrid_Click);
    // The key is passed on by reference because the handler overwrites it to report that it was
    // used.
    t.Publish("On_Link_KeyDown_SetKey",
              TGPKeyEvent([this](TGPStructure& s, std::int16_t& key, std::uint32_t shift) {
                  KeyDown_SetKey(s, key, shift);
              }));
    notify("On_Link_OptionGrid_Exit", &OptionsMenu::OptionGrid_Exit);
    notify("On_Link_OptionPanel_Hide", &OptionsMenu::OptionPanel_Hide);
    notify("On_Link_OptionPanel_Ok", &OptionsMenu::OptionPanel_Ok);
    t.Publish("On_Link_Option_DXKey_Ok",
              TDXKeyDown([this](TGPStructure& s, std::uint32_t& keys) { Option_DXKey_Ok(s, keys); }));
    notify("On_Link_OptionPanel_Reset", &OptionsMenu::OptionPanel_Reset);
    notify("On_Link_OptionPanel_Wav_Value", &OptionsMenu::OptionPanel_Wav_Value);
    notify("On_Link_OptionPanel_MIDI_Value", &OptionsMenu::OptionPanel_MIDI_Value);
    notify("On_Link_cWav_cMIDI_Button", &OptionsMenu::cWav_cMIDI_Button);
    notify("On_Link_OptionPanel_Difficulty", &OptionsMenu::OptionPanel_Difficulty);
    t.Publish("On_Link_Option_Option_Show", TNotifyEvent([this](TGPStructure&) {
                  if (hooks_.ShowInternetOptions) {
                      hooks_.ShowInternetOptions();
                  }
              }));
}

TGPStructure* OptionsMenu::Panel() const {
    return kernel_.FindWidget(kPanel);
}

// Null when the kernel has no music player or one of another kind, so callers test the result
// before each use.
TGPMidi* OptionsMenu::Midi() const {
    auto* player = dynamic_cast<KernelMusicPlayer*>(kernel_.Music());
    return player != nullptr ? &player->Midi() : nullptr;
}

TDXRegisterSound* OptionsMenu::Waves() const {
    auto* requests = dynamic_cast<KernelSoundRequests*>(kernel_.SoundRequests.get());
    return requests != nullptr ? &requests->Waves() : nullptr;
}

bool OptionsMenu::SoundFiltered() const {
    return (RulesOf(kernel_).CommandLine().Filters() & kSoundFilters) != 0;
}

// The other filter bits are carried over unchanged. Without that, toggling the sound box would
// also drop filters set for other reasons.
void OptionsMenu::SetSoundFiltered(bool filtered) {
    TExecuteLine& line = RulesOf(kernel_).CommandLine();
    const std::uint16_t others = line.Filters() & static_cast<std::uint16_t>(~kSoundFilters);
    line.SetFilters(filtered ? static_cast<std::uint16_t>(others | kSoundFilters) : others);
}

// Brings a stored configuration to life. The path and log are kept even if the archive holds no
// record; in that case the devices, the difficulty and the baseline stay as they were.
void OptionsMenu::LoadConfiguration(TGPResource& archive, const std::filesystem::path& archivePath,
                                    ProgramLog* log) {
    archivePath_ = archivePath;
    Log = log;
    const TConfigurationStore::LoadResult loaded = store_.LoadConfiguration(archive, log);
    if (!loaded.Present) {
        return;
    }
    loaded_ = loaded.Config;
    const TGameOptions& o = loaded_.Options;
    // Switching a device cannot fail on this platform, so neither device is ever absent.
    input_.keyboardEnabled = true;
    input_.Keys() = FromRecord(loaded_.Keys);
    input_.mouseEnabled = o.MouseControl;
    values_.MouseControl = o.MouseControl;
    input_.joystickEnabled = o.JoystickEnabled;
    TGPMidi* midi = Midi();
    if (midi != nullptr && kernel_.SoundState().MidiPresent) {
        midi->SetEnabled(o.MusicOn);
        // The clamp comes before the narrowing to 16 bits, where a larger value would wrap: 70000
        // would turn into 4464 instead of 65535.
        midi->SetVolume(static_cast<std::uint16_t>(std::clamp(o.MusicVolume, 0, kMusicVolumeLimit)));
    }
    bool soundOn = o.SoundOn;
    TDXRegisterSound* waves = Waves();
    // Without a usable device the sound is filtered whatever the record says, and WaveEnabled is
    // cleared, which makes OptionPanel_Show disable the sound box and slider.
    if (kernel_.SoundDevice() == nullptr || waves == nullptr || waves->Device() == nullptr) {
        soundOn = false;
        kernel_.SoundState().WaveEnabled = false;
    } else {
        waves->SetVolume(LoadedSoundVolume(o.SoundVolume));
        // There is no sound library version on this platform: the device being there decides.
        kernel_.SoundState().WaveEnabled = WaveEnabledFromVersion({});
    }
    SetSoundFiltered(!soundOn);
    // A stored 0 leaves the current difficulty as it is; other values pass through
    // ValidDifficulty, so 9 becomes 1.
    if (o.Difficulty != 0 && hooks_.SetDifficulty) {
        hooks_.SetDifficulty(ValidDifficulty(o.Difficulty));
    }
    // The baseline is read back from the live state and not copied from the record. A value that
    // was corrected while loading, such as a clamped volume, therefore does not count as a
    // player's change.
    saved_ = CurrentConfiguration();
}

// Starts from the loaded record and overlays what can be read live, so options with no live
// counterpart survive a save unchanged.
TConfiguration OptionsMenu::CurrentConfiguration() const {
    TConfiguration c = loaded_;
    TGameOptions& o = c.Options;
    o.KeyboardEnabled = input_.keyboardEnabled;
    o.MouseControl = values_.MouseControl;
    o.JoystickEnabled = input_.joystickEnabled;
    o.SoundOn = !SoundFiltered();
    // Where a live value is not there (no music output, no sound device), the loaded one stays.
    if (TGPMidi* midi = Midi(); midi != nullptr && kernel_.SoundState().MidiPresent) {
        o.MusicOn = midi->Enabled();
        o.MusicVolume = midi->GetVolume();
    }
    if (TDXRegisterSound* waves = Waves();
        waves != nullptr && waves->Device() != nullptr && kernel_.SoundState().WaveEnabled) {
        o.SoundVolume = waves->Volume();
    }
    if (hooks_.Difficulty) {
        // The narrowing cannot lose anything, since the value has just been limited to 1 to 3.
        o.Difficulty = static_cast<std::uint8_t>(ValidDifficulty(hooks_.Difficulty()));
    }
    c.Keys = ToRecord(input_.Keys());
    // The two reserved records are written as their defaults.
    c.MouseChange = TKeyChange{};
    c.JoystickChange = TKeyChange{};
    return c;
}

// Does nothing until the store is loaded and a path is known. With onlyWhenChanged false the
// record is written even if it equals the baseline.
void OptionsMenu::SaveConfiguration(bool onlyWhenChanged) {
    if (!store_.Loaded() || archivePath_.empty()) {
        return;
    }
    const TConfiguration now = CurrentConfiguration();
    if (onlyWhenChanged && now == saved_) {
        return;
    }
    std::string error;
    const TConfigurationStore::SaveResult r = store_.SaveConfiguration(archivePath_, now, &error);
    if (r == TConfigurationStore::SaveResult::Written) {
        // The baseline moves only after a successful write. After a failure the difference
        // remains, so the next call tries again.
        saved_ = now;
    } else if (Log != nullptr) {
        Log->WriteLog("SaveConfiguration", error);
    }
}

// Puts a grid back into its idle state: no pressed toggle, no hovered cell and no open edit. The
// edit widget is found through the grid's own NameEdit, then hidden and disabled, so a leftover
// edit from an earlier visit cannot appear.
void OptionsMenu::ResetGrid(TGPCustomGrid& grid, const TGPStructure& form) {
    grid.PressedToggle = false;
    grid.HoverCol = -1;
    grid.HoverRow = -1;
    grid.ForgetInPlaceEdit();
    if (auto* edit = Find<TGPBaseInterface>(&form, grid.NameEdit)) {
        edit->Visible = false;
        if (auto* e = dynamic_cast<TGPEdit*>(edit)) {
            e->Enabled = false;
        }
    }
}

// Row i stands for state i. Slot 0 goes to the key grid and kControlSlot to the controls grid,
// both as text in column 0; other slots of the table are not shown here.
void OptionsMenu::FillGrids(const TGPStructure& form) {
    const platform::KeyAssignment& keys = input_.Keys();
    if (auto* grid = Find<TGPCustomGrid>(&form, kKeyGrid)) {
        for (std::size_t i = 0; i < kAssignableStates; ++i) {
            grid->SetCells(0, static_cast<std::int32_t>(i), KeyName(keys[i][0]));
        }
    }
    if (auto* grid = Find<TGPCustomGrid>(&form, kControlGrid)) {
        for (std::size_t i = 0; i < kAssignableStates; ++i) {
            grid->SetCells(0, static_cast<std::int32_t>(i), ControlName(keys[i][kControlSlot]));
        }
    }
}

// The reverse of FillGrids, turning the names back into codes. If a grid is not on the form, its
// slots keep their present codes.
void OptionsMenu::StoreGrids(const TGPStructure& form) {
    platform::KeyAssignment& keys = input_.Keys();
    if (auto* grid = Find<TGPCustomGrid>(&form, kKeyGrid)) {
        for (std::size_t i = 0; i < kAssignableStates; ++i) {
            keys[i][0] = KeyCode(grid->Cells(0, static_cast<std::int32_t>(i)));
        }
    }
    if (auto* grid = Find<TGPCustomGrid>(&form, kControlGrid)) {
        for (std::size_t i = 0; i < kAssignableStates; ++i) {
            const std::int32_t code = ControlCode(grid->Cells(0, static_cast<std::int32_t>(i)));
            // The result -1 is stored as 0, the same mapping AssignControl uses, so the check for
            // duplicates and the live table work with the same value.
            keys[i][kControlSlot] = code == -1 ? 0 : code;
        }
    }
}

// The start button is held disabled while a row is being edited, so the form cannot be started
// from in the middle of an assignment.
void OptionsMenu::EnableStart(const TGPStructure* form, bool enabled) {
    if (auto* button = Find<TGPButton>(form, kStartButton)) {
        button->Enabled = enabled;
    }
}

// The sender may be some other widget, in which case the panel is looked up by name.
void OptionsMenu::OptionPanel_Show(TGPStructure& sender) {
    TGPStructure* form = dynamic_cast<TGPForm*>(&sender) != nullptr ? &sender : Panel();
    if (form == nullptr) {
        return;
    }
    // The grids are reset before they are filled, so no old edit lies over the fresh names.
    for (const char* name : {kKeyGrid, kControlGrid}) {
        if (auto* grid = Find<TGPCustomGrid>(form, name)) {
            ResetGrid(*grid, *form);
        }
    }
    FillGrids(*form);
    if (auto* box = Find<TGPCheckBox>(form, "CB_cMouse")) {
        box->Enabled = !MouseAbsent;
        if (!MouseAbsent) {
            box->Checked = values_.MouseControl;
        }
    }
    if (auto* box = Find<TGPCheckBox>(form, "CB_cJoystick")) {
        box->Enabled = !JoystickAbsent;
        if (!JoystickAbsent) {
            box->Checked = input_.joystickEnabled;
        }
    }
    const bool waveEnabled = kernel_.SoundState().WaveEnabled;
    auto* wav = Find<TGPCheckBox>(form, "CB_cWav");
    if (wav != nullptr) {
        wav->Enabled = waveEnabled;
        if (waveEnabled) {
            wav->Checked = !SoundFiltered();
        }
    }
    TDXRegisterSound* waves = Waves();
    if (auto* bar = Find<TGPTrackBar>(form, "TB_WavValue")) {
        // This check also disables the sound box, because the box is of no use if there is no
        // device to switch.
        if (kernel_.SoundDevice() == nullptr || waves == nullptr || !waveEnabled) {
            bar->Enabled = false;
            if (wav != nullptr) {
                wav->Enabled = false;
            }
        } else if (const auto value = SoundSliderValue(RangeOf(*bar), waves->Volume())) {
            // The slider can be moved only while its box is ticked. If no slider position can be
            // worked out for the volume, the bar keeps its old state.
            bar->Enabled = wav == nullptr || wav->Checked;
            bar->Value = *value;
        }
    }
    TGPMidi* midi = Midi();
    auto* music = Find<TGPCheckBox>(form, "CB_cMIDI");
    auto* musicBar = Find<TGPTrackBar>(form, "TB_MIDIValue");
    if (midi != nullptr && kernel_.SoundState().MidiPresent) {
        if (music != nullptr) {
            music->Checked = midi->Enabled();
        }
        if (musicBar != nullptr) {
            // Music can be present but not yet ready: the box then still shows its setting, while
            // the slider is disabled.
            if (!kernel_.SoundState().MidiReady) {
                musicBar->Enabled = false;
            } else if (const auto value = MusicSliderValue(RangeOf(*musicBar), midi->GetVolume())) {
                musicBar->Enabled = music == nullptr || music->Checked;
                musicBar->Value = *value;
            }
        }
    } else {
        if (music != nullptr) {
            music->Enabled = false;
        }
        if (musicBar != nullptr) {
            musicBar->Enabled = false;
        }
    }
    const std::int32_t difficulty =
        ValidDifficulty(hooks_.Difficulty ? hooks_.Difficulty() : kFirstDifficulty);
    for (std::int32_t n = kFirstDifficulty; n <= kLastDifficulty; ++n) {
        if (auto* box = Find<TGPCheckBox>(form, kDifficultyBox + std::to_string(n))) {
            box->Checked = n == difficulty;
        }
    }
    if (auto* button = Find<TGPButton>(form, kInternetButton)) {
        button->Enabled = false;
    }
}

void OptionsMenu::OptionGrid_Click(TGPStructure& sender) {
    EnableStart(FormOf(sender), false);
}

void OptionsMenu::OptionGrid_Exit(TGPStructure& sender) {
    EnableStart(FormOf(sender), true);
}

// Handles a key press for the grid row being edited. Backspace shortens the text, Enter takes it,
// Escape drops it, and another accepted key is assigned to the row and closes the edit. The key is
// marked as used in these cases; on the early returns it is left unchanged for others to handle.
void OptionsMenu::KeyDown_SetKey(TGPStructure& sender, std::int16_t& key, std::uint32_t) {
    auto* grid = dynamic_cast<TGPCustomGrid*>(&sender);
    if (grid == nullptr || !Editing(*grid) || kernel_.FocusControl != grid) {
        return;
    }
    // Going through the unsigned type keeps large codes positive; sign extension would turn 65535
    // into -1.
    const std::int32_t k = static_cast<std::uint16_t>(key);
    const TGPStructure* form = FormOf(*grid);
    TGPEdit& edit = *grid->InPlaceEdit();
    const bool controls = grid->Name == kControlGrid;
    if (k != kBackspace && k != kEnter && k != kEscape && (controls || IsRefusedKey(k))) {
        // Left to the form; the controls grid takes no keys but these three.
        return;
    }
    // A control's name is cleared as a whole, whereas key text loses one character. The test for
    // empty text is needed because pop_back on an empty string is undefined.
    if (k == kBackspace) {
        EnableStart(form, false);
        if (controls) {
            edit.Text.clear();
        } else if (!edit.Text.empty()) {
            edit.Text.pop_back();
        }
    } else if (k == kEnter) {
        grid->EndEdit(true);
        EnableStart(form, true);
    } else if (k == kEscape) {
        grid->EndEdit(false);
        EnableStart(form, true);
        // The same Escape is not also delivered to the form when it is let go.
        input_.ClearStates();
    } else {
        EnableStart(form, false);
        // Two actions never share a key: the table holds the keys of every state, the grid the
        // ones chosen since the form showed.
        TKeyAssignTable table = ToRecord(input_.Keys());
        // Slot 0 is overlaid with the grid's current names. Say row 0 was changed from A to B
        // since the form opened: the live table still holds A there, but this copy holds B, so A
        // is free for row 1 and B is not.
        for (std::size_t i = 0; i < kAssignableStates; ++i) {
            table.Codes[i][0] = KeyCode(grid->Cells(0, static_cast<std::int32_t>(i)));
        }
        // The row being edited, not the one the pointer is over: the key goes into that row.
        const std::int32_t row = grid->EditRow;
        // The sign is tested before the cast, as -1 would become a huge unsigned index. If the key
        // is refused, the edit stays open and the start button stays disabled, yet the key still
        // counts as used.
        if (row >= 0 && static_cast<std::size_t>(row) < kAssignableStates &&
            AssignKey(table, static_cast<std::size_t>(row), k) == TKeyAssignResult::Assigned) {
            edit.Text = KeyName(k);
            grid->EndEdit(true);
            EnableStart(form, true);
        }
    }
    key = static_cast<std::int16_t>(kKeyUsed);
}

// The counterpart of the key branch in KeyDown_SetKey for mouse and joystick codes. The trial
// table is discarded; an accepted choice lives in the grid text until StoreGrids reads it. The
// caller must have checked that an edit is open, since the edit is used here without a null test.
void OptionsMenu::AssignControl(TGPCustomGrid& grid, std::int32_t code) {
    TKeyAssignTable table = ToRecord(input_.Keys());
    for (std::size_t i = 0; i < kAssignableStates; ++i) {
        const std::int32_t c = ControlCode(grid.Cells(0, static_cast<std::int32_t>(i)));
        table.Codes[i][kControlSlot] = c == -1 ? 0 : c;
    }
    const std::int32_t row = grid.EditRow;
    // The zorbrix qualifier is required: inside the class the plain name would find this method
    // instead of the free function that checks the table.
    if (row < 0 || static_cast<std::size_t>(row) >= kAssignableStates ||
        zorbrix::AssignControl(table, static_cast<std::size_t>(row), code) != TKeyAssignResult::Assigned) {
        return;  // refused: the edit stays open for another control
    }
    grid.InPlaceEdit()->Text = ControlName(code);
    grid.EndEdit(true);
    EnableStart(FormOf(grid), true);
}

// Turns a raw device event into an assignment, but only while the controls grid has the focus and
// a row is open; otherwise the event is ignored here.
void OptionsMenu::DeviceInput(const platform::InputEvent& e) {
    auto* grid = dynamic_cast<TGPCustomGrid*>(kernel_.FocusControl);
    if (grid == nullptr || grid->Name != kControlGrid || !Editing(*grid)) {
        return;
    }
    using Kind = platform::InputEvent::Kind;
    // Runs for each event that gets this far, even a stick movement too small to assign anything.
    if (hooks_.SwallowKeys) {
        hooks_.SwallowKeys();
    }
    if (e.kind == Kind::MouseDown) {
        // The click that names the button is not also a click on the grid.
        grid->LastClickTime = kernel_.Timer().Environment().Now();
        AssignControl(*grid, platform::MouseButtonCode(static_cast<platform::MouseButton>(e.code)));
    } else if (e.kind == Kind::JoyButtonDown) {
        AssignControl(*grid, platform::JoystickButtonCode(e.code));
    } else if (e.kind == Kind::JoyAxis && std::abs(e.value) >= kAxisAssignDeflection) {
        // The sign picks the direction of the axis: -20000 assigns the negative side, 20000 the
        // positive one, and 15999 either way is below the threshold and does nothing.
        AssignControl(*grid, platform::JoystickAxisCode(e.code, e.value > 0));
    }
}

// The panel is looked up by name because OptionPanel_Ok passes on its own sender, which need not
// be the form.
void OptionsMenu::OptionPanel_Hide(TGPStructure&) {
    TGPStructure* form = Panel();
    if (form == nullptr) {
        return;
    }
    for (const char* name : {kKeyGrid, kControlGrid}) {
        if (auto* grid = Find<TGPCustomGrid>(form, name)) {
            // Open edits are dropped before StoreGrids reads the cells, so a half-typed name does
            // not end up in the key table.
            grid->EndEdit(false);
            ResetGrid(*grid, *form);
        }
    }
    StoreGrids(*form);
    // Written when the form closes too, so that a crash later in the run keeps them.
    SaveConfiguration(true);
}

// Stores and saves first, then asks for the form to be closed. Should closing raise the hide event
// too, the second pass finds nothing new to write if the first save succeeded.
void OptionsMenu::OptionPanel_Ok(TGPStructure& sender) {
    OptionPanel_Hide(sender);
    if (hooks_.CloseForm) {
        hooks_.CloseForm(sender);
    }
}

// Reacts when Enter is the sole key reported; Enter together with another key does not match. The
// keys are zeroed before closing so that the same press is not acted on again.
void OptionsMenu::Option_DXKey_Ok(TGPStructure& sender, std::uint32_t& keys) {
    if (keys != kKeysEnter) {
        return;
    }
    keys = 0;
    OptionPanel_Ok(sender);
}

// Replaces the whole live table, including slots and states the grids do not show, and redraws the
// names from it. The defaults reach the archive when the form hides.
void OptionsMenu::OptionPanel_Reset(TGPStructure&) {
    TGPStructure* form = Panel();
    if (form == nullptr) {
        return;
    }
    input_.Keys() = FromRecord(TKeyAssignTable::Defaults());
    FillGrids(*form);
}

// Takes effect while the slider is being moved. If the position yields no volume, the current one
// stays.
void OptionsMenu::OptionPanel_Wav_Value(TGPStructure& sender) {
    auto* bar = dynamic_cast<TGPTrackBar*>(&sender);
    TDXRegisterSound* waves = Waves();
    if (bar == nullptr || kernel_.SoundDevice() == nullptr || waves == nullptr) {
        return;
    }
    if (const auto volume = SoundVolumeFromSlider(RangeOf(*bar), bar->Value)) {
        waves->SetVolume(*volume);
    }
}

void OptionsMenu::OptionPanel_MIDI_Value(TGPStructure& sender) {
    auto* bar = dynamic_cast<TGPTrackBar*>(&sender);
    if (bar == nullptr) {
        return;
    }
    TGPMidi* midi = Midi();
    if (midi == nullptr) {
        bar->Enabled = false;
        return;
    }
    if (const auto volume = MusicVolumeFromSlider(RangeOf(*bar), bar->Value)) {
        midi->SetVolume(static_cast<std::uint16_t>(std::clamp(*volume, 0, kMusicVolumeLimit)));
    }
}

// Shared by the four device boxes, told apart by name. Mouse and joystick exclude each other: a
// click on either one switches the other off, so both can be off but not both on.
void OptionsMenu::cWav_cMIDI_Button(TGPStructure& sender) {
    auto* box = dynamic_cast<TGPCheckBox*>(&sender);
    if (box == nullptr) {
        return;
    }
    const TGPStructure* form = FormOf(*box);
    if (box->Name == "CB_cWav") {
        // The filter is flipped and not set from the box, so the two agree only because
        // OptionPanel_Show has set the box from the filter beforehand.
        SetSoundFiltered(!SoundFiltered());
        if (auto* bar = Find<TGPTrackBar>(form, "TB_WavValue")) {
            bar->Enabled = box->Checked;
        }
    } else if (box->Name == "CB_cMIDI") {
        if (TGPMidi* midi = Midi()) {
            try {
                // A failure to switch the music is logged and goes no further, so the rest of the
                // handler still updates the slider and plays the click.
                midi->SetEnabled(box->Checked);
            } catch (const std::exception& e) {
                if (Log != nullptr) {
                    Log->LogException(e);
                }
            }
        }
        if (box->Checked) {
            // The click guard counts from the end of the switch, which may take a while.
            box->LastClickTime = kernel_.Timer().Environment().Now();
        }
        kernel_.ContinueMusic();
        if (auto* bar = Find<TGPTrackBar>(form, "TB_MIDIValue")) {
            bar->Enabled = kernel_.SoundState().MidiReady && box->Checked;
        }
    } else if (box->Name == "CB_cMouse") {
        values_.MouseControl = box->Checked;
        input_.mouseEnabled = box->Checked;
        if (!JoystickAbsent) {
            input_.joystickEnabled = false;
        }
        if (auto* other = Find<TGPCheckBox>(form, "CB_cJoystick")) {
            other->Checked = false;
        }
    } else if (box->Name == "CB_cJoystick") {
        if (auto* other = Find<TGPCheckBox>(form, "CB_cMouse")) {
            other->Checked = false;
        }
        values_.MouseControl = false;
        input_.mouseEnabled = false;
        if (!JoystickAbsent) {
            input_.joystickEnabled = box->Checked;
        }
    }
    // Requested after the switch, so the new sound filter is already in place. The position is the
    // middle of the box: Left 100 with a pattern width of 20 gives 110.
    RulesOf(kernel_).CommandLine().AddSound(kBoxSound, box, box->Left + box->PatternWidth / 2,
                                            box->Top + box->PatternHeight / 2, 0, 0, 1);
}

void OptionsMenu::OptionPanel_Difficulty(TGPStructure& sender) {
    const std::string& name = sender.Name;
    // Exactly one character must follow the prefix, so a longer name ending in 12 is rejected
    // instead of being read as 2.
    if (name.size() != std::string_view(kDifficultyBox).size() + 1 || name.rfind(kDifficultyBox, 0) != 0) {
        return;
    }
    // For CB_OptDifficulty_2 this gives 2. A character that is not a digit falls outside the
    // range, as x gives 72, and is refused below.
    const std::int32_t n = name.back() - '0';
    if (n < kFirstDifficulty || n > kLastDifficulty) {
        return;
    }
    const TGPStructure* form = FormOf(sender);
    // The boxes act as a radio group: the clicked one is ticked and the others cleared, so a
    // second click on the chosen box cannot leave the group empty.
    for (std::int32_t k = kFirstDifficulty; k <= kLastDifficulty; ++k) {
        if (auto* box = Find<TGPCheckBox>(form, kDifficultyBox + std::to_string(k))) {
            box->Checked = k == n;
        }
    }
    if (hooks_.SetDifficulty) {
        hooks_.SetDifficulty(n);
    }
}

}  // namespace zorbrix
