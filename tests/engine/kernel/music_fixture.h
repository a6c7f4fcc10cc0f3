#pragma once

// A music player for kernel tests: it logs what the kernel queues and continues, and accepts a
// file or refuses it as the test says.

#include <string>
#include <vector>

#include "engine/kernel/gp_kernel.h"

namespace zorbrix::testing {

class FixtureMusic : public IMusicPlayer {
public:
    explicit FixtureMusic(std::vector<std::string>* log, bool accept) : log_(log), accept_(accept) {}
    bool DevicePresent() const override { return true; }
    bool QueueFile(const std::string& path, bool, std::int32_t) override {
        log_->push_back("queue " + path);
        return accept_;
    }
    void Continue() override { log_->push_back("continue"); }
    void SetAutoPlay(bool) override {}
    void SetRepeat(bool) override {}
    void Stop() override {}

private:
    std::vector<std::string>* log_;
    bool accept_;
};

}  // namespace zorbrix::testing
