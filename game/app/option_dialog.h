#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/message_window.h"
#include "game/app/project_options.h"

namespace zorbrix {

// The client size of the internet options dialog.
inline constexpr int kOptionDialogWidth = 535;
inline constexpr int kOptionDialogHeight = 447;
inline constexpr int kArchiveListItemHeight = 14;

// The label texts of the options dialog, read from the archive in the player's language.
struct OptionDialogTexts {
    std::string Title;
    std::string AutoCheck;
    std::string Top;
    std::string UpData;
    std::string Internet;
    std::string ListBif;
};

// The internet switches and the choice of content archive, in a shaped window of its own (or
// answered from the input script in a headless run).
class TGlg_DrawOption : public TDlg_FormRgn {
public:
    TGlg_DrawOption(MessageWindowHooks hooks, std::filesystem::path resourceDir);
    ~TGlg_DrawOption() override;
    TGlg_DrawOption(const TGlg_DrawOption&) = delete;
    TGlg_DrawOption& operator=(const TGlg_DrawOption&) = delete;

    // Lists the plain "*.bif" files of the archive folder (no sub-folders, no links).
    void FormCreate();
    void CB_AutoCheckClick();
    void ListBoxBifClick();
    void SelectArchive(const std::string& name);
    // Shows the dialog modally: OK 1, otherwise Cancel 2.
    int ShowModal();

    TDialogControl MessageTitle{"MessageTitle", -1, {20, 10, 515, 30}, false};
    TDialogControl ImageBif{"ImageBif", -1, {330, 70, 490, 190}};
    TDialogControl ListBoxBif{"ListBoxBif", -1, {170, 70, 290, 190}};
    TDialogControl L_ListBif{"L_ListBif", -1, {170, 46, 490, 66}};
    TDialogControl L_Internet{"L_Internet", -1, {60, 220, 490, 240}};
    TDialogControl CB_AutoCheck{"CB_AutoCheck", -1, {60, 252, 76, 268}};
    TDialogControl CB_Top{"CB_Top", -1, {60, 282, 76, 298}};
    TDialogControl CB_UpData{"CB_UpData", -1, {60, 312, 76, 328}};
    TDialogControl DB_Ok{"DB_Ok", -1, {150, 380, 250, 410}};
    TDialogControl DB_Cancel{"DB_Cancel", -1, {290, 380, 390, 410}};
    OptionDialogTexts Texts;
    bool AutoCheckChecked = false;
    bool TopChecked = false;
    bool UpDataChecked = false;
    std::vector<std::string> Items;
    int ItemIndex = -1;
    std::string Selection;
    platform::Image Preview;
    platform::Image OkPicture;
    platform::Image CancelPicture;

    const platform::Surface16& Frame() const { return frame_; }
    const TDialogControl* ControlAt(int x, int y) const override;

private:
    void Compose();
    int RunScripted();
    int RunWindow();
    int HandleInput(const std::vector<platform::InputEvent>& events, int originX, int originY) override;
    void Click(const TDialogControl* control, int y);

    MessageWindowHooks hooks_;
    std::filesystem::path resourceDir_;
    platform::Surface16 frame_;
    std::unique_ptr<platform::DialogWindow> window_;
};

// Runs the options dialog on the content archive's pictures and texts; OK takes the three
// switches and the chosen archive into the options (archiveChanged runs when the archive is
// another one). Returns the dialog's answer, 0 when it could not be shown.
int ShowOptionsDialog(TGPResource& archive, const OptionDialogTexts& texts, ProjectOptions& options,
                      MessageWindowHooks hooks, const std::filesystem::path& resourceDir,
                      const std::function<void()>& archiveChanged);

}  // namespace zorbrix
