// The update list reply and the installed-components file, parsed and walked as the library does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "netquill/text_rules.h"
#include "netquill/update_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorbrix::netquill;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // One input serves both formats: the first half is the update list, the rest the installed
    // components.
    std::size_t split = size / 2;
    TUpdateSession session;
    for (const auto& line : splitLines(text.substr(0, split))) {
        // Only lines that parse get into the update list, whereas installed lines are added
        // unchecked.
        TUpdateFile probe;
        if (probe.Parse(line)) {
            session.UpdateList.Add(line);
        }
    }
    for (const auto& line : splitLines(text.substr(split))) {
        session.ExistList.Add(line);
    }
    session.ExistList.Put();
    std::vector<std::string> offered;
    session.GetOfferedList(offered, true, 7, true);
    if (!offered.empty()) {
        session.UpdateList.FindByDisplayName(offered.front());
        // The search result is not tested, so this uses whichever entry is current afterwards,
        // found or not.
        session.GetDownloadURL(session.UpdateList.Current.FileName);
    }
    return 0;
}
