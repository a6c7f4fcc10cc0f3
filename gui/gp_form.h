#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/kernel/gp_kernel.h"
#include "gui/gp_interface.h"

namespace zorbrix {

// A form: a picture with child widgets, shown over the frozen game (Show) or as the full-screen
// menu (ShowMain). The form shown last is the kernel's ActiveForm; only its widgets become hot.
// Buttons and the other controls derive from it but keep only its fields.
class TGPForm : public TGPBaseInterface {
public:
    TGPForm(TGPStructure* owner, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPForm"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    bool IsForm() const override { return true; }
    std::string_view MIDIFile() const override { return midiFile_; }
    void SetMIDIFile(std::string_view file) { midiFile_ = std::string(file); }
    // Throws ERangeError outside 0 .. 65535.
    void SetTicksShow(std::int32_t value);

    void Move(std::uint8_t mode, const TGPRect& area, TMoveData* data) override;
    void Show(TGPStructure* sender) override;
    void Hide() override;
    std::int32_t ShowMain(TGPStructure* sender) override;
    void Draw() override;
    // The kernel condition follows the still active form, else the main window's saved game
    // condition.
    void RestoreCondition();

    // Stored, never fired by the widget set.
    TNotifyEvent OnGPCreate;
    TConditionKernel Condition = ck_Play;
    // Frames after which the form hides itself (0: never) and frames since the last show.
    std::int16_t TimeShow = 0;
    std::uint16_t TicksShow = 0;

protected:
    void ShowChildren();
    void ShowMousePointer();
    void CentreCursorForSteering();

private:
    std::string midiFile_;
};

}  // namespace zorbrix
