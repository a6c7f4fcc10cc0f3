#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorbrix::server {

// One file offered to the game's update client.
struct OfferedUpdate {
    std::string product;     // compared with blanks as "_", as the client sends it
    std::string forVersion;  // "*" offers it to every version
    std::string language;    // "*" offers it in every language
    std::string fileName;
    std::string displayName;
    std::string component;
    std::string componentVersion;
    std::string category;    // "free", "shareware" or "paid"
    std::string price;       // "0.00" is free of charge
    std::uint64_t size = 0;  // taken from the file itself
};

// The update offer: DIR/updates/catalog.txt lists the offers, one per line, nine fields each
// ended by "||" (product, for version, language, file name, display name, component,
// component version, category, price); lines starting with '#' and blank lines are skipped.
// The files themselves lie in DIR/updates/files/. A line naming a file that is missing or
// not a plain file name is reported and left out.
class UpdateCatalog {
public:
    UpdateCatalog(std::filesystem::path updatesDir, std::vector<std::string>* problems = nullptr);

    const std::filesystem::path& FilesDir() const { return filesDir_; }
    const std::vector<OfferedUpdate>& Offers() const { return offers_; }

    // The reply lines for one query: "FileName||DisplayName||Component||ComponentVersion||
    // Category||Price||Location||Size||" with Location = publicHost + "/updates/".
    std::vector<std::string> LinesFor(const std::string& product, const std::string& version,
                                      const std::string& language, const std::string& publicHost) const;

private:
    std::filesystem::path filesDir_;
    std::vector<OfferedUpdate> offers_;
};

}  // namespace zorbrix::server
