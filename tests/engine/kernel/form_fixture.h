#pragma once

// A form for kernel tests: it logs its shows, hides, moves and draws by name, and keeps Visible
// as a shown or hidden form does.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kernel/gp_kernel.h"

namespace zorbrix::testing {

class FixtureForm : public TGPStructure, public IFormWidget {
public:
    FixtureForm(TGPStructure* owner, std::string name, std::vector<std::string>* log)
        : TGPStructure(owner, 0), log_(log) {
        Name = std::move(name);
    }
    TGPRect WidgetRect() const override { return rect; }
    std::string_view MIDIFile() const override { return music; }
    bool IsForm() const override { return true; }
    std::int32_t ShowMain(TGPStructure*) override {
        log_->push_back("showmain " + Name);
        if (onShow) {
            onShow();
        }
        return 0;
    }
    void Show(TGPStructure*) override {
        log_->push_back("show " + Name);
        Visible = true;
    }
    void Hide() override {
        log_->push_back("hide " + Name);
        Visible = false;
    }
    void Move(std::uint8_t, const TGPRect&, TMoveData*) override { log_->push_back("move " + Name); }
    void Draw() override { log_->push_back("draw " + Name); }

    TGPRect rect{100, 100, 300, 200};
    std::string music;
    std::function<void()> onShow;

private:
    std::vector<std::string>* log_;
};

}  // namespace zorbrix::testing
