// zorbrix-view: opens a level pack, builds one of its levels in a kernel and runs it, in a window
// until it is closed (or for --ticks ticks) or headless for a number of ticks, then writes the
// last frame as a PNG. With --forms it shows the menus of a content archive instead.

#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "engine/level/level_viewer.h"
#include "gui/form_viewer.h"

int main(int argc, char** argv) {
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    if (!arguments.empty() && std::string_view(arguments[0]) == "--forms") {
        return zorbrix::FormViewerMain(arguments.subspan(1), std::cout, std::cerr);
    }
    zorbrix::ViewerOptions options;
    std::string error;
    if (!zorbrix::ParseViewerOptions(arguments, options, error)) {
        std::cerr << "zorbrix-view: " << error << '\n'
                  << zorbrix::ViewerUsage() << zorbrix::FormViewerUsage();
        return 64;
    }
    if (options.help) {
        std::cout << zorbrix::ViewerUsage() << zorbrix::FormViewerUsage();
        return 0;
    }
    try {
        return zorbrix::RunViewer(options, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "zorbrix-view: " << e.what() << '\n';
        return 1;
    }
}
