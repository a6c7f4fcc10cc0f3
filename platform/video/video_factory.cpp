/*
 * Settles how frames are presented, builds the backend the options name and saves that backend's
 * last frame as a PNG.
 */
#include <fstream>

#include "platform/graphics/png.h"
#include "platform/video/headless_video.h"
#include "platform/video/sdl_video.h"

namespace zorbrix::platform {

std::optional<PresentChoice> parsePresentChoice(std::string_view text) {
    if (text == "software") {
        return PresentChoice::Software;
    }
    if (text == "renderer") {
        return PresentChoice::Renderer;
    }
    return std::nullopt;
}

PresentChoice resolvePresentChoice(PresentChoice option, const char* variable) {
    // An explicit option returns before the variable is parsed, so a bad value in it raises no
    // error then. Auto with a null or empty variable stays Auto.
    if (option != PresentChoice::Auto || variable == nullptr || *variable == '\0') {
        return option;
    }
    if (const auto choice = parsePresentChoice(variable)) {
        return *choice;
    }
    throw VideoError(std::string(kPresentVariable) + " is '" + variable + "'; allowed: software, renderer");
}

std::unique_ptr<VideoBackend> createVideoBackend(const VideoOptions& options) {
    switch (options.backend) {
        case VideoOptions::Backend::Headless:
            return std::make_unique<HeadlessVideo>(options);
        case VideoOptions::Backend::Sdl:
            return std::make_unique<SdlVideo>(options);
    }
    // Reached only when the enum holds a value outside its named ones.
    throw VideoError("unknown video backend");
}

bool writeSnapshot(const VideoBackend& video, const std::string& path) {
    if (video.FramesPresented() == 0 || video.LastFrame().empty()) {
        return false;
    }
    const std::vector<std::uint8_t> png = encodePng(video.LastFrame());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Write errors may surface only when the buffer is flushed, so the stream is tested after
    // that. On failure the old file is already gone, since opening truncated it.
    return static_cast<bool>(out.flush());
}

}  // namespace zorbrix::platform
