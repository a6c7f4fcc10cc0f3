#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system/registry_tree.h"

// Any file parses without harm, and what it recovers survives a write and a reread unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zorbrix::platform::RegistryTree;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryTree::ParseResult first = RegistryTree::Parse(text);
    std::string written = first.tree.Serialize();
    RegistryTree::ParseResult second = RegistryTree::Parse(written);
    if (second.Damaged() || !(second.tree == first.tree) || second.tree.Serialize() != written)
        __builtin_trap();
    return 0;
}
