#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stream/config_records.h"

namespace zorbrix {

class ProgramLog;
class TGPResource;

// The four "Cfg" records of the content archive.
struct TConfiguration {
    TGameOptions Options;
    TKeyAssignTable Keys = TKeyAssignTable::Defaults();
    TKeyChange MouseChange;
    TKeyChange JoystickChange;

    bool operator==(const TConfiguration&) const = default;
};

// The sound effects volume as loaded: a stored value above 0 or below -20000 gives -1000.
std::int32_t LoadedSoundVolume(std::int32_t stored);
// Whether sound effects may play: the sound back end's version text starting with a digit of at
// least 4; a back end that gives no version (or one not starting with a digit) counts as able
// once it was created.
bool WaveEnabledFromVersion(std::string_view version);

// Loads the configuration at kernel creation and writes it back at shutdown.
class TConfigurationStore {
public:
    struct LoadResult {
        // False when the archive has no "Cfg" section or no "DataStream" item: nothing is to be
        // applied, and nothing will be written back.
        bool Present = false;
        TConfiguration Config;
        // The items that could not be read and got their defaults.
        std::vector<std::string> Defaulted;
    };

    // `LoadConfiguration`: each record is read on its own, so one damaged record leaves the
    // others; a damaged record gives its defaults and a line in Log (when given). A key table
    // whose options key is not F8 is replaced whole by the defaults (also logged). Never throws.
    LoadResult LoadConfiguration(TGPResource& archive, ProgramLog* log);

    enum class SaveResult {
        Written,
        NotLoaded,      // nothing was loaded in this run, so the stored records are kept
        NotWritable,    // the archive cannot be opened for writing or is not readable
        NoConfigItems,  // no "Cfg" section or "DataStream" item
    };
    // `SaveConfiguration` into the archive file at Path: the records are rewritten in place in a
    // copy beside it, which then replaces the archive, so a crash or kill leaves either the old
    // or the new records. A record item of another size is skipped. Only after a load that found
    // the records in this run. Never throws; Error tells why when nothing was written.
    SaveResult SaveConfiguration(const std::filesystem::path& path, const TConfiguration& config,
                                 std::string* error = nullptr) const;

    bool Loaded() const { return loaded_; }
    // The temporary copy SaveConfiguration writes for Path.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);

private:
    bool loaded_ = false;
};

}  // namespace zorbrix
