/*
 * Turns a command line into one pack operation and an exit status. runCommand picks the operation
 * by the first argument; build and check have functions of their own, while the other commands
 * open an archive and pass it straight on. Results go to out, faults to err, and a standard
 * exception from an operation ends in runCommand as one line with status 1. A build that leaves a
 * content archive in its output folder goes on to check that folder, so its status covers both
 * steps.
 */
#include "tools/pack/cli.h"

#include <filesystem>

#include "engine/stream/content_manifest.h"
#include "tools/pack/archive_compiler.h"
#include "tools/pack/content_check.h"
#include "tools/pack/dumper.h"

namespace fs = std::filesystem;

namespace zorbrix::pack {

namespace {

const char* const kUsage =
    "usage:\n"
    "  zorbrix-pack build CONTENT_DIR -o RESOURCE_DIR [-I ASSET_DIR]...\n"
    "  zorbrix-pack check RESOURCE_DIR\n"
    "  zorbrix-pack list ARCHIVE\n"
    "  zorbrix-pack extract ARCHIVE DIR\n"
    "  zorbrix-pack dump ARCHIVE SECTION/ITEM\n"
    "  zorbrix-pack unpack ARCHIVE... -o CONTENT_DIR\n";

constexpr int kUsageError = 64;

int usage(std::ostream& err) {
    err << kUsage;
    return kUsageError;
}

// Prints every problem the content check finds; 0 when there is none.
int check(const fs::path& resourceDir, std::ostream& out, std::ostream& err) {
    const std::size_t problems =
        checkContent(resourceDir, [&err](std::string_view problem) { err << problem << "\n"; });
    if (problems != 0) {
        err << "zorbrix-pack: the content in " << resourceDir.string() << " lacks " << problems
            << " thing(s) the game looks up\n";
        return 1;
    }
    out << "zorbrix-pack: the content in " << resourceDir.string() << " holds everything the game looks up\n";
    return 0;
}

int build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BuildOptions o;
    std::vector<std::string> positional;
    // Starts at 1 because args[0] is the command. An -o or -I in last place has no value and
    // counts as positional, so "build DIR -o" ends with two positionals and gets the usage text.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A second -o replaces the first, while each -I adds a folder: emplace_back runs only when
        // the option is -I.
        if ((args[i] == "-o" || args[i] == "-I") && i + 1 < args.size()) {
            (args[i] == "-o" ? o.outDir : o.assetDirs.emplace_back()) = args[i + 1];
            ++i;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 1 || o.outDir.empty()) {
        return usage(err);
    }
    // Input folders are tested before the output folder is created, so a mistyped path leaves no
    // empty folder behind.
    for (const fs::path& dir : o.assetDirs) {
        if (!fs::is_directory(dir)) {
            err << "zorbrix-pack: -I " << Printable(dir.string()) << ": no such folder\n";
            return 1;
        }
    }
    if (!fs::is_directory(positional[0])) {
        err << "zorbrix-pack: " << Printable(positional[0]) << ": no such content folder\n";
        return 1;
    }
    o.contentDir = positional[0];
    fs::create_directories(o.outDir);
    Diagnostics diag;
    std::vector<std::string> written;
    bool ok = buildContent(o, diag, &written);
    for (const std::string& m : diag.Messages()) {
        err << m << "\n";
    }
    if (diag.Suppressed() > 0) {
        err << "... and " << diag.Suppressed() << " more error(s)\n";
    }
    if (!ok) {
        err << "zorbrix-pack: " << diag.Count() << " error(s); nothing written\n";
        return 1;
    }
    // No errors and no files is still a failure, so a folder without sources does not pass for a
    // finished build.
    if (written.empty()) {
        err << "zorbrix-pack: " << Printable(o.contentDir.string())
            << " holds no archive source (a folder named NAME.bif or NAME.ig) and no loose files\n";
        return 1;
    }
    out << "zorbrix-pack: wrote " << written.size() << " files into " << o.outDir.string() << "\n";
    // A tree that builds the content archive builds the game's whole Resource folder: prove it
    // complete (partial trees, such as a single pack, are checked by hand).
    if (fs::exists(o.outDir / std::string(content::kContentArchive))) {
        // When this check fails the written files stay in place; only the status becomes 1.
        return check(o.outDir, out, err);
    }
    return 0;
}

}  // namespace

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return usage(err);
    }
    const std::string& cmd = args[0];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        out << kUsage;
        return 0;
    }
    try {
        if (cmd == "build") {
            return build(args, out, err);
        }
        if (cmd == "check" && args.size() == 2) {
            return check(args[1], out, err);
        }
        if (cmd == "list" && args.size() == 2) {
            out << listArchive(ArchiveView::Open(args[1]));
            return 0;
        }
        if (cmd == "extract" && args.size() == 3) {
            extractArchive(ArchiveView::Open(args[1]), args[2]);
            return 0;
        }
        if (cmd == "dump" && args.size() == 3) {
            // Only the first slash splits, so "A/b/c" means item "b/c" of section "A".
            auto slash = args[2].find('/');
            if (slash == std::string::npos) {
                return usage(err);
            }
            out << dumpItem(ArchiveView::Open(args[1]), args[2].substr(0, slash), args[2].substr(slash + 1));
            return 0;
        }
        if (cmd == "unpack" && args.size() >= 4 && args[args.size() - 2] == "-o") {
            // The last two arguments are -o and the folder. With five arguments i takes 1 and 2,
            // so two archives are unpacked into the same folder, in the order given.
            for (std::size_t i = 1; i + 2 < args.size(); ++i) {
                unpackArchive(ArchiveView::Open(args[i]), args.back());
            }
            return 0;
        }
    } catch (const std::exception& e) {
        err << "zorbrix-pack: " << Printable(e.what()) << "\n";
        return 1;
    }
    // Reached by unknown commands and by known ones with the wrong number of arguments.
    return usage(err);
}

}  // namespace zorbrix::pack
