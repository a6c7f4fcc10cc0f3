#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zorbrix::platform {

// Replacing a file whole: the new contents are finished in a temporary file beside it, which is
// flushed to the disk, renamed over the file, and the folder flushed after it. A crash or a full
// disk at any point leaves either the old file or the new one, never a mix or an empty file.

// Makes the finished Temporary the file at Target (both in the same folder). On failure the
// temporary is removed, Target is left as it was, and Error (when given) says what failed.
bool ReplaceFile(const std::filesystem::path& temporary, const std::filesystem::path& target,
                 std::string* error = nullptr);

// Writes Bytes to a temporary of its own beside Target (given the permissions Mode) and
// replaces Target with it as ReplaceFile does.
bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes,
                        std::string* error = nullptr, unsigned mode = 0644);

}  // namespace zorbrix::platform
