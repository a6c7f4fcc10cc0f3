// Opens any bytes as an archive and walks everything its directory names. A directory that
// reads back cleanly is then rebuilt with the archive builder, and every name must be found
// again in the rebuilt archive.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/stream/archive_builder.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_utils.h"

namespace {

constexpr std::size_t kMaxWalked = 64;

// Lookups ignore ASCII case, so names that differ only in case (or repeat) may find each
// other's entries; the rebuilt archive is only checked when every name is distinct.
bool distinct(std::vector<std::string> names) {
    for (auto& n : names) {
        for (char& c : n) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorbrix::TGPResource archive("fuzz.bif", std::vector<std::uint8_t>(data, data + size));
    zorbrix::TGPHashCollection& root = archive.Root();
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < root.ItemCount() && i < kMaxWalked; ++i) {
        sections.push_back(root.Item(i).Name());
    }
    zorbrix::ArchiveBuilder rebuilt;
    rebuilt.AllowDuplicateNames(true);
    std::vector<std::pair<std::string, std::string>> names;
    bool checkable = distinct(sections);
    for (const auto& s : sections) {
        zorbrix::TGPHashCollection* sub = archive.FindSection(s);
        if (sub == nullptr) {
            continue;
        }
        rebuilt.AddSection(s);
        std::vector<std::string> items;
        for (std::size_t i = 0; i < sub->ItemCount() && i < kMaxWalked; ++i) {
            const std::string item = sub->Item(i).Name();
            archive.ReadString(s, item);
            archive.ReadInteger(s, item);
            std::vector<std::string> list;
            archive.ReadStringList(s, item, list);
            archive.ReadTextBlock(s, item, list);
            std::uint8_t buffer[24];
            archive.ReadBuffer(s, item, buffer);
            std::unique_ptr<zorbrix::TGPBitmap> bitmap;
            archive.ReadBitmap(s, item, bitmap);
            archive.SeekItem(s, item);
            rebuilt.AddItem(s, item, std::vector<std::uint8_t>{1});
            names.emplace_back(s, item);
            items.push_back(item);
        }
        checkable = checkable && distinct(items);
    }
    if (archive.ReadStatus() == 0 && checkable) {
        zorbrix::TGPResource again("rebuilt.bif", rebuilt.Build());
        if (!names.empty() && again.ReadStatus() != 0) {
            std::abort();
        }
        for (const auto& [s, item] : names) {
            if (again.FindItem(s, item) == nullptr) {
                std::abort();
            }
        }
    }
    return 0;
}
