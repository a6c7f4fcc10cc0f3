/*
 * Helpers for paths and names: joining and splitting paths, wildcard matching, folder listing,
 * fixed-size text copies and checks on names taken from data. ListFiles filters with MatchesMask,
 * and FindNoCase puts its name through SafeRelativeName before it touches the disk. Case-blind
 * comparisons go through fold, which changes ASCII letters only. The one state that outlives a
 * call is the process's current folder, which ListFiles changes.
 */
#include "platform/system/utilities.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

namespace zorbrix::platform {

namespace {

// Works without the C locale; bytes above 0x7F stay as they are, so accented letters match only
// byte for byte.
char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// Lets unique_ptr close the folder on early returns and exceptions too.
struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

std::string FolderOf(std::string_view path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return (folder.empty() ? std::string(".") : folder.string()) + "/";
}

std::string PathJoin(std::string_view folder, std::string_view name) {
    const bool folderEnds = !folder.empty() && folder.back() == '/';
    const bool nameStarts = !name.empty() && name.front() == '/';
    std::string out(folder);
    // Both sides bring a slash, so the name's is dropped. An empty folder counts as bringing none:
    // ("", "x") gives "/x".
    if (folderEnds && nameStarts) {
        out += name.substr(1);
    } else if (!folderEnds && !nameStarts) {
        out += '/';
        out += name;
    } else {
        out += name;
    }
    return out;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
    // Iterative match with one backtrack point: linear in practice, never exponential.
    std::size_t n = 0, m = 0;
    // The backtrack point: the place of the latest "*" and the first name character it has not
    // swallowed. On a mismatch the star takes one more character and matching resumes after it.
    // With "abcb" and "*b" the first "b" matches but leaves "cb" over, so the star grows to "abc"
    // and the last "b" completes the mask.
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        // The mask's "*" is kept out of the literal comparison; otherwise a "*" in the name would
        // use it up as a plain character.
        if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && fold(mask[m]) == fold(name[n])))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

void ListFiles(const std::string& folder, std::string_view mask, std::vector<std::string>& list,
               std::uint64_t sizeLimit) {
    list.clear();
    // Comes before the empty-mask return, so an empty mask still switches the folder. The opendir
    // and stat calls below use relative names and depend on it.
    if (::chdir(folder.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot enter folder " + folder);
    }
    if (mask.empty())
        return;
    std::unique_ptr<DIR, DirCloser> dir(::opendir("."));
    if (!dir)
        throw std::system_error(errno, std::generic_category(), "cannot list folder " + folder);
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (!MatchesMask(name, mask))
            continue;
        struct stat st {};
        if (::stat(entry->d_name, &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (sizeLimit != 0 && static_cast<std::uint64_t>(st.st_size) > sizeLimit) {
            // Each oversized file goes ahead of those found earlier, so these end up in reverse
            // order of discovery.
            list.insert(list.begin(), std::string(name));
        } else {
            list.emplace_back(name);
        }
    }
}

void CopyToFixedText(std::span<char> dest, std::string_view source, std::size_t maxLength) {
    if (dest.empty())
        return;
    std::size_t n = std::min({source.size(), maxLength, dest.size() - 1});
    std::memcpy(dest.data(), source.data(), n);
    dest[n] = '\0';
}

bool IsBareFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> SafeRelativeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string out(name);
    for (char& c : out) {
        if (c == '\\')
            c = '/';
    }
    if (out.front() == '/')
        return std::nullopt;
    if (out.size() >= 2 && out[1] == ':' &&
        ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z'))) {
        return std::nullopt;
    }
    std::size_t start = 0;
    // Only a whole part equal to ".." is refused: "a..b/c" passes, "a/../b" does not. Backslashes
    // are already slashes here, so "a\..\b" is caught too.
    while (start <= out.size()) {
        std::size_t end = out.find('/', start);
        if (end == std::string::npos)
            end = out.size();
        if (std::string_view(out).substr(start, end - start) == "..")
            return std::nullopt;
        start = end + 1;
    }
    return out;
}

std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder, std::string_view name) {
    std::optional<std::string> safe = SafeRelativeName(name);
    if (!safe)
        return std::nullopt;
    std::filesystem::path current = folder;
    std::size_t start = 0;
    while (start <= safe->size()) {
        std::size_t end = safe->find('/', start);
        if (end == std::string::npos)
            end = safe->size();
        std::string part = safe->substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        std::error_code ec;
        // An exact match wins and saves a folder scan. Without one the first fitting entry from
        // readdir is taken, and a part missing further down does not go back to try another.
        if (std::filesystem::exists(current / part, ec)) {
            current /= part;
            continue;
        }
        std::unique_ptr<DIR, DirCloser> dir(::opendir(current.c_str()));
        if (!dir)
            return std::nullopt;
        std::optional<std::string> found;
        while (const dirent* entry = ::readdir(dir.get())) {
            if (equalNoCase(entry->d_name, part)) {
                found = entry->d_name;
                break;
            }
        }
        if (!found)
            return std::nullopt;
        current /= *found;
    }
    std::error_code ec;
    // Matters when no part was looked up, as for the name ".", where current is still the starting
    // folder.
    if (!std::filesystem::exists(current, ec))
        return std::nullopt;
    return current;
}

}  // namespace zorbrix::platform
