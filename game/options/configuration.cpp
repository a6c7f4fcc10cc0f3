/*
 * Reads the four configuration records out of a resource archive and writes them back through a
 * temporary copy. Loading goes record by record into a result that starts out with defaults, so
 * whatever cannot be read simply keeps them. A load that gets through sets the store's loaded
 * flag, and saving refuses to work without it, so LoadConfiguration has to come first on the same
 * object. Both catch standard exceptions and report through their results instead.
 */
#include "game/options/configuration.h"

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "engine/stream/data_stream.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "game/options/key_names.h"
#include "game/startup/program_log.h"
#include "platform/system/file_replace.h"

namespace zorbrix {

namespace {

// Both limits are themselves valid: 0 and -20000 are kept, while 1 and -20001 become -1000.
constexpr std::int32_t kLoudest = 0;
constexpr std::int32_t kQuietestStored = -20000;
constexpr std::int32_t kReplacementVolume = -1000;
constexpr char kFirstWaveVersion = '4';

// Loading and saving share this test, so an archive that counts as having no configuration for one
// does so for the other.
bool hasConfigItems(TGPResource& archive) {
    return archive.FindSection(kConfigSection) != nullptr &&
           archive.FindItem(kConfigSection, kConfigStreamItem) != nullptr;
}

// Reads one record through a stream of its own, so that a damaged record before it cannot
// make it fail.
template <typename Record>
std::optional<Record> readRecord(TGPResource& archive, std::string_view item) {
    // Done for each record, because reading the one before may have left the archive at another
    // position.
    if (!archive.SeekItem(kConfigSection, kConfigStreamItem)) {
        return std::nullopt;
    }
    TDataStream stream(archive.FileName(), FileMode::fmOpenRead, TDataStreamHeader{}, &archive);
    if (stream.Failed()) {
        return std::nullopt;
    }
    // The buffer is exactly one record long, with the size fixed at compile time by the record
    // type.
    std::array<std::uint8_t, Record::kSize> body{};
    if (!ReadConfigRecord(archive, stream, item, body)) {
        return std::nullopt;
    }
    return Record::Read(body);
}

void logDefaults(ProgramLog* log, std::string_view item, std::string_view why) {
    if (log != nullptr) {
        log->WriteLog("LoadConfiguration", std::string(kConfigSection) + "/" + std::string(item) + ": " +
                                               std::string(why) + ", defaults used");
    }
}

template <typename Record>
void loadInto(TGPResource& archive, std::string_view item, Record& into,
              TConfigurationStore::LoadResult& result, ProgramLog* log) {
    // On failure the target is left untouched. It still holds the defaults that LoadResult was
    // constructed with, so nothing needs to be assigned below.
    if (auto record = readRecord<Record>(archive, item)) {
        into = *record;
        return;
    }
    result.Defaulted.emplace_back(item);
    logDefaults(log, item,
                archive.FindItem(kConfigSection, item) == nullptr ? "the record is missing"
                                                                  : "the record is damaged");
}

}  // namespace

std::int32_t LoadedSoundVolume(std::int32_t stored) {
    return stored > kLoudest || stored < kQuietestStored ? kReplacementVolume : stored;
}

bool WaveEnabledFromVersion(std::string_view version) {
    // The empty test has to come first, since version[0] is read right after it.
    if (version.empty() || version[0] < '0' || version[0] > '9') {
        return true;
    }
    // Only the first character is compared, as a character: "4.09" passes and "3.0" does not.
    return version[0] >= kFirstWaveVersion;
}

TConfigurationStore::LoadResult TConfigurationStore::LoadConfiguration(TGPResource& archive,
                                                                       ProgramLog* log) {
    LoadResult result;
    try {
        // Present stays false and the loaded flag is not set, so on a fresh store a later save is
        // refused as well.
        if (!hasConfigItems(archive)) {
            return result;
        }
        result.Present = true;
        loadInto(archive, kGameOptionsItem, result.Config.Options, result, log);
        loadInto(archive, kKeyAssignItem, result.Config.Keys, result, log);
        // A table can be read without error and still hold another key here, so the contents are
        // checked too. The item is then listed as defaulted although its record was readable.
        if (result.Config.Keys.FirstKey(kStateOptions) != kOptionsKeyCode) {
            result.Config.Keys = TKeyAssignTable::Defaults();
            result.Defaulted.emplace_back(kKeyAssignItem);
            logDefaults(log, kKeyAssignItem, "the options key is not F8");
        }
        loadInto(archive, kKeyChangeMouseItem, result.Config.MouseChange, result, log);
        loadInto(archive, kKeyChangeJoystickItem, result.Config.JoystickChange, result, log);
        // Reached even when some records fell back to defaults, so a later save is allowed to
        // write over damaged ones. An exception above skips it.
        loaded_ = true;
    } catch (const std::exception& e) {
        // The stream layer reports its failures by flag; anything else still must not stop
        // the start.
        if (log != nullptr) {
            log->LogException(e);
        }
        // Records read before the exception are dropped too, so the caller gets one consistent set
        // of defaults rather than a mixture.
        result.Config = TConfiguration{};
    }
    return result;
}

std::filesystem::path TConfigurationStore::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path p = path;
    // Appends to the whole file name instead of replacing the extension: "a.dat" becomes
    // "a.dat.cfg-saving" in the same directory, so replacing the archive does not have to cross
    // volumes.
    p += ".cfg-saving";
    return p;
}

TConfigurationStore::SaveResult TConfigurationStore::SaveConfiguration(const std::filesystem::path& path,
                                                                       const TConfiguration& config,
                                                                       std::string* error) const {
    // Lets each failure path set the message and return its code in one statement. The message is
    // optional, and a successful save leaves it unchanged.
    auto fail = [&](SaveResult r, std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return r;
    };
    if (!loaded_) {
        return fail(SaveResult::NotLoaded, "the configuration was not loaded in this run");
    }
    const std::filesystem::path temp = TemporaryPath(path);
    std::error_code ec;
    try {
        {
            // Opened for reading in a block of its own, so an unusable archive is turned down
            // before any copy exists and the file is closed again before it is copied.
            TGPResource original(path.string(), FileMode::fmOpenRead);
            if (original.ReadStatus() != 0) {
                return fail(SaveResult::NotWritable, path.string() + ": not a readable archive");
            }
            if (!hasConfigItems(original)) {
                return fail(SaveResult::NoConfigItems, path.string() + ": no configuration records");
            }
        }
        // Overwriting is allowed because an interrupted save may have left a temporary file
        // behind. If the copy fails, this form throws and the handler below cleans up.
        std::filesystem::copy_file(path, temp, std::filesystem::copy_options::overwrite_existing);
        // Stays false unless every check passes and the stream opens, so those failures share the
        // one exit below.
        bool written = false;
        {
            TGPResource archive(temp.string(), FileMode::fmOpenReadWrite);
            // The stream header is rewritten in place too: only over an item that holds one.
            auto header = archive.ItemReader(kConfigSection, kConfigStreamItem);
            // The comma expression first reads as many bytes as a stream header takes, then asks
            // whether that failed. The bytes are thrown away: only whether the item is long enough
            // matters.
            const bool headerFits =
                header && (header->Bytes(TDataStreamHeader::kSize, "stream header"), !header->Failed());
            // The seek comes last, after the probe has done its reading and only when the checks
            // before it have passed.
            if (archive.ReadStatus() == 0 && headerFits &&
                archive.SeekItem(kConfigSection, kConfigStreamItem)) {
                TDataStream stream(archive.FileName(), FileMode::fmCreate, TDataStreamHeader{}, &archive);
                if (!stream.Failed()) {
                    // The records are turned into bytes from the caller's configuration, not from
                    // what was loaded, so changes made during the run are what gets stored.
                    const auto options = config.Options.Write();
                    const auto keys = config.Keys.Write();
                    const auto mouse = config.MouseChange.Write();
                    const auto joystick = config.JoystickChange.Write();
                    WriteConfigRecord(archive, stream, kGameOptionsItem, options);
                    WriteConfigRecord(archive, stream, kKeyAssignItem, keys);
                    WriteConfigRecord(archive, stream, kKeyChangeMouseItem, mouse);
                    WriteConfigRecord(archive, stream, kKeyChangeJoystickItem, joystick);
                    written = true;
                }
            }
        }  // closed before it replaces the archive
        if (!written) {
            std::filesystem::remove(temp, ec);
            return fail(SaveResult::NotWritable, temp.string() + ": the records could not be written");
        }
        // Up to this call the archive at path has only been read, so any failure before it leaves
        // the stored configuration as it was.
        if (std::string why; !platform::ReplaceFile(temp, path, &why)) {
            return fail(SaveResult::NotWritable, why);
        }
        return SaveResult::Written;
    } catch (const std::exception& e) {
        // The error code form keeps a failed removal from throwing out of the handler, and a file
        // that was never created is not an error.
        std::filesystem::remove(temp, ec);
        return fail(SaveResult::NotWritable, path.string() + ": " + e.what());
    }
}

}  // namespace zorbrix
