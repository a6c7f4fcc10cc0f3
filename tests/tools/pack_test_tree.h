#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/pack/archive_compiler.h"
#include "tools/pack/content_tree.h"
#include "tools/pack/diagnostics.h"

namespace zorbrix::pack::testing {

// A content tree written by a test into a fresh temporary folder, removed afterwards.
class TestTree {
public:
    TestTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorbrix-pack-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        root_ = mkdtemp(buf.data());
    }
    ~TestTree() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TestTree(const TestTree&) = delete;
    TestTree& operator=(const TestTree&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Src() const { return root_ / "src"; }
    std::filesystem::path Out() const { return root_ / "out"; }

    // Writes SOURCE-relative file `rel` with `text`.
    TestTree& File(const std::string& rel, const std::string& text) {
        std::filesystem::path p = Src() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return *this;
    }
    TestTree& Binary(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
        writeBinaryFile(Src() / rel, bytes);
        return *this;
    }

    // Builds into out(); returns the report lines (empty when the build succeeded).
    std::vector<std::string> Build() {
        BuildOptions o;
        o.contentDir = Src();
        o.outDir = Out();
        std::filesystem::create_directories(o.outDir);
        Diagnostics diag;
        buildContent(o, diag);
        return diag.Messages();
    }

private:
    std::filesystem::path root_;
};

// A minimal level pack that builds: one paddle class, one brick class, one level.
inline const char* kMinimalPack = R"(pack {
    title "Test"
}
class 1 Paddle {
    definition {
        DefaultSlide 1
    }
}
class 12 Brick {
    definition {
        DefaultSlide 2
        Toughness 1
    }
}
level 1 "One" {
    group paddle {
        place Paddle 10 470
    }
    group bricks {
        place Brick 0 0
    }
}
)";

}  // namespace zorbrix::pack::testing
