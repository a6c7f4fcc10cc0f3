// Opens any bytes as an archive and walks everything its directory names.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/stream/resource.h"
#include "engine/stream/stream_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorbrix::TGPResource archive("fuzz.bif", std::vector<std::uint8_t>(data, data + size));
    zorbrix::TGPHashCollection& root = archive.Root();
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < root.ItemCount() && i < 64; ++i) {
        sections.push_back(root.Item(i).Name());
    }
    for (const auto& s : sections) {
        zorbrix::TGPHashCollection* sub = archive.FindSection(s);
        if (sub == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < sub->ItemCount() && i < 64; ++i) {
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
        }
    }
    return 0;
}
