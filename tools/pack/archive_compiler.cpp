/*
 * Turns a tree of parsed statements into archives and loose files, and writes them out once the
 * whole build is free of errors. buildContent loads the tree and calls compileContent, which takes
 * the loose files first, then runs compileArchive on the archives in tree order and hands facts
 * from the first content archive to the level packs after it. Within one archive a CompileContext
 * carries the items, name tables and unit classes that the statement handlers fill and look up.
 * Errors collect in one Diagnostics for the whole build, so a single run can report many, and one
 * is enough to stop the writing.
 */
#include "tools/pack/archive_compiler.h"

#include <algorithm>

#include "tools/pack/compile_context.h"
#include "tools/pack/pictures.h"

namespace fs = std::filesystem;

namespace zorbrix::pack {

namespace {
const char* const kTableKeywords[kNameTableCount] = {"units", "elements", "cursors", "effects", "interfaces"};
}

const char* nameTableKeyword(int table) {
    return table >= 0 && table < kNameTableCount ? kTableKeywords[table] : "";
}

int nameTableOf(const std::string& keyword) {
    for (int i = 0; i < kNameTableCount; ++i) {
        if (keyword == kTableKeywords[i]) {
            return i;
        }
    }
    return -1;
}

bool NameTables::Any() const {
    return std::any_of(names.begin(), names.end(), [](const auto& t) { return !t.empty(); });
}

std::optional<fs::path> CompileContext::Resolve(const Statement& st, const std::string& name) const {
    auto found = assets.Find(name, st.file->path.parent_path(), source.dir);
    if (!found) {
        diag.Error(st.node->at, "file \"" + name + "\" not found");
    }
    return found;
}

bool CompileContext::AddPicture(const Statement& st, const std::string& section, const std::string& item,
                                const PictureRef& picture) {
    // A picture without a line of its own is reported at the statement that uses it.
    const SourceLocation& at = picture.at.line > 0 ? picture.at : st.node->at;
    // The key joins the place and the file name, because one picture line may be used several
    // times: a class picture serves all states that have none of their own. A file that is not
    // found or cannot be read is then reported once, and later uses return false silently.
    const std::string key = at.Text() + "\n" + picture.file;
    if (failedPictures.count(key) != 0) {
        return false;
    }
    auto path = assets.Find(picture.file, st.file->path.parent_path(), source.dir);
    if (!path) {
        diag.Error(at, "file \"" + picture.file + "\" not found");
        failedPictures.insert(key);
        return false;
    }
    try {
        return items.Add(section, item, pictureItem(*path, picture.jpegQuality), at, diag);
    } catch (const PackError& e) {
        diag.Error(at, "picture \"" + picture.file + "\": " + e.what());
        failedPictures.insert(key);
        return false;
    }
}

std::optional<PictureRef> CompileContext::PictureArgs(const Node& n, std::size_t first) const {
    // The min keeps the unsigned subtraction from wrapping: with no arguments and first = 1 the
    // count is 1 - 1 on neither side but 0 - 0 = 0, which is refused below before n.args[first] is
    // read.
    std::size_t count = n.args.size() - std::min(first, n.args.size());
    if (count != 1 && count != 3) {
        diag.Error(n.at, "a picture is given as \"FILE\" or \"FILE\" jpeg QUALITY");
        return std::nullopt;
    }
    // Quality 0 means that no jpeg setting was given; a given one lies in 1 .. 100, so the two
    // cannot be confused.
    PictureRef ref{n.args[first].text, 0, n.at};
    if (count == 3) {
        ArgReader a(n, diag);
        if (n.args[first + 1].text != "jpeg") {
            diag.Error(n.at, "\"" + n.args[first + 1].text +
                                 "\" after a picture file: only jpeg QUALITY may follow");
            return std::nullopt;
        }
        auto q = a.Integer(first + 2, 1, 100);
        if (!q) {
            return std::nullopt;
        }
        ref.jpegQuality = static_cast<int>(*q);
    }
    return ref;
}

// Registers a name under an id and keeps the table one to one: an id has one name and a name has
// one id. Giving the same pair again is accepted and returns true, so a name statement may repeat
// what a class header has already said. The table index is not checked here and must be 0 .. 4.
bool CompileContext::NameEntry(int table, std::int32_t id, const std::string& name,
                               const SourceLocation& at) {
    // Ids count from 1. In the units table, for example, 166 is the last one accepted, while 0 and
    // 167 are errors.
    if (id < 1 || id > kNameTableSizes[table]) {
        diag.Error(at, std::string(nameTableKeyword(table)) + " entry " + std::to_string(id) +
                           " is beyond its table (1 .. " + std::to_string(kNameTableSizes[table]) + ")");
        return false;
    }
    if (name.empty()) {
        diag.Error(at, "a name table entry needs a name");
        return false;
    }
    auto& t = tables.names[table];
    auto it = t.find(id);
    if (it != t.end() && it->second != name) {
        diag.Error(at, std::string(nameTableKeyword(table)) + " entry " + std::to_string(id) +
                           " is already named \"" + it->second + "\" at " + tableAt[table][id].Text());
        return false;
    }
    // The map is keyed by id, so finding another owner of the name takes a scan; the largest table
    // holds 166 entries.
    for (const auto& [otherId, otherName] : t) {
        if (otherName == name && otherId != id) {
            diag.Error(at, "name \"" + name + "\" is already used by " + nameTableKeyword(table) + " entry " +
                               std::to_string(otherId));
            return false;
        }
    }
    if (it == t.end()) {
        t[id] = name;
        // The place is stored with the first registration and left alone by repeats, so a later
        // conflict points to where the name was first given.
        tableAt[table][id] = at;
    }
    return true;
}

// The text is tried as a name first, so a class whose name is "12" is found before the class with
// id 12. units.at relies on compileUnitClass filling unitById and units together.
const UnitClass* CompileContext::FindUnit(const std::string& nameOrId) const {
    auto it = units.find(nameOrId);
    if (it != units.end()) {
        return &it->second;
    }
    if (auto id = parseInteger(nameOrId)) {
        auto byId = unitById.find(static_cast<std::int32_t>(*id));
        if (byId != unitById.end()) {
            return &units.at(byId->second);
        }
    }
    return nullptr;
}

namespace {

// Statements that compile on their own, in any order.
using Handler = void (*)(CompileContext&, const Statement&);

void compileInterfaceClass(CompileContext& ctx, const Statement& st) {
    compileEffect(ctx, st, true);
}
void compileEffectClass(CompileContext& ctx, const Statement& st) {
    compileEffect(ctx, st, false);
}

// The two flags say which kind of archive may hold the statement; compileArchive picks one by
// IsPack before it calls the handler.
struct Kind {
    const char* keyword;
    Handler handler;
    bool contentArchive;
    bool levelPack;
};

const Kind kKinds[] = {
    {"class", compileUnitClass, false, true},   {"element", compileElement, false, true},
    {"effect", compileEffectClass, true, true}, {"interface", compileInterfaceClass, false, true},
    {"cursor", compileCursor, true, true},      {"weapon", compileWeapon, false, true},
    {"script", compileScript, true, true},      {"language", compileLanguage, true, true},
    {"strings", compileStrings, true, true},    {"defaults", compileDefaults, true, true},
    {"item", compileGenericItem, true, true},   {"picture", compileGenericItem, true, true},
    {"wave", compileGenericItem, true, true},   {"name", compileNames, true, true},
};

// Statements gathered from every file and compiled together.
const char* const kGathered[] = {"pack", "level", "music", "hud", "sounds", "form", "config"};

// What a finished archive passes on: level packs are compiled against the name tables and sound
// lines of the content archive.
struct ArchiveFacts {
    NameTables tables;
    std::vector<std::string> soundLines;
};

// Compiles one archive in three steps: single statements through their handlers, then the gathered
// kinds, then the name tables and the reference check, which need the results of both. content is
// null for a content archive, and also for a pack when no content archive came before it. The
// result is empty if diag holds any error, even one from an earlier archive.
std::vector<std::uint8_t> compileArchive(const ArchiveSource& source, const AssetResolver& assets,
                                         const ArchiveFacts* content, const std::set<std::string>& looseMidi,
                                         Diagnostics& diag, ArchiveFacts* factsOut) {
    CompileContext ctx(source, assets, diag);
    const NameTables* contentTables = content ? &content->tables : nullptr;
    ctx.contentTables = contentTables;
    ctx.contentSoundLines = content ? &content->soundLines : nullptr;
    ctx.looseMidi = &looseMidi;
    std::map<std::string, std::vector<Statement>> gathered;
    // Classes first, so that levels and scripts can refer to any of them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const SourceFile& f : source.files) {
            for (const Node& n : f.nodes) {
                Statement st{&n, &f};
                bool first = n.key == "class" || n.key == "element" || n.key == "cursor" ||
                             n.key == "effect" || n.key == "interface";
                // A statement is taken in exactly one of the two passes. Unknown ones fall into
                // the second, so they are reported once and not twice.
                if ((pass == 0) != first) {
                    continue;
                }
                const Kind* kind = nullptr;
                for (const Kind& k : kKinds) {
                    if (n.key == k.keyword) {
                        kind = &k;
                    }
                }
                bool isGathered =
                    std::find_if(std::begin(kGathered), std::end(kGathered),
                                 [&](const char* g) { return n.key == g; }) != std::end(kGathered);
                if (kind) {
                    bool allowed = ctx.IsPack() ? kind->levelPack : kind->contentArchive;
                    if (!allowed) {
                        diag.Error(n.at, "\"" + n.key + "\" belongs in a level pack (a folder named *.ig)");
                        continue;
                    }
                    kind->handler(ctx, st);
                } else if (isGathered) {
                    // Statements are kept in file order, then in order within the file. They hold
                    // pointers into source, which has to stay unchanged until the gathered kinds
                    // are compiled.
                    gathered[n.key].push_back(st);
                } else {
                    diag.Error(n.at, "unknown statement \"" + n.key + "\"");
                }
            }
        }
    }
    // Indexing creates an empty list for a kind that never occurred, so the compile functions
    // below are called with an empty list too. References into a std::map stay valid when later
    // lookups add keys.
    auto& packs = gathered["pack"];
    auto& levels = gathered["level"];
    if (ctx.IsPack()) {
        compileLevelStream(ctx, packs, levels);
        compileMusicList(ctx, gathered["music"]);
        compileHudScript(ctx, gathered["hud"]);
    } else {
        // The gathered kinds bypass the allowed check in the loop above, so a content archive
        // refuses the pack-only ones here.
        for (const char* k : {"pack", "level", "music", "hud"}) {
            for (const Statement& st : gathered[k]) {
                diag.Error(st.node->at,
                           "\"" + st.node->key + "\" belongs in a level pack (a folder named *.ig)");
            }
        }
    }
    compileSoundList(ctx, gathered["sounds"]);
    compileForms(ctx, gathered["form"]);
    compileConfig(ctx, gathered["config"]);
    // A pack's cursor names must be the content archive's: cursors first asked for during a game
    // are looked up with the pack's table, and the cursor cache is never cleared.
    if (ctx.IsPack() && contentTables && ctx.tables.names[2].empty()) {
        ctx.tables.names[2] = contentTables->names[2];
    }
    compileNameTables(ctx);
    checkReferences(ctx);
    // The facts are copied before the error check, so packs compiled after a faulty content
    // archive still see its names while their own errors are collected.
    if (factsOut) {
        factsOut->tables = ctx.tables;
        factsOut->soundLines = ctx.soundLines;
    }
    if (!diag.Ok()) {
        return {};
    }
    return ctx.items.Build();
}

}  // namespace

BuildOutput compileContent(const ContentTree& tree, const AssetResolver& assets, Diagnostics& diag) {
    BuildOutput out;
    std::set<std::string> looseMidi;
    // Loose files go first because the archives are compiled against the full set of loose MIDI
    // names.
    for (const SourceFile& f : tree.looseFiles) {
        for (const Node& n : f.nodes) {
            ArgReader a(n, diag);
            // A midi or font statement with the wrong number of arguments does not fall into the
            // unknown statement message, since the second condition excludes both keywords.
            if ((n.key == "midi" || n.key == "font") && a.ExpectCount(2, 2)) {
                std::string name = n.args[0].text;
                // The name is appended to "MIDI/" or "Fonts/", so it has to be a single path
                // component; "a/b" or ".." would lead to another folder.
                if (name.empty() || name.find('/') != std::string::npos ||
                    name.find('\\') != std::string::npos || name == "." || name == "..") {
                    diag.Error(n.at, "a loose file is named by a bare file name, not \"" + name + "\"");
                    continue;
                }
                auto path = assets.Find(n.args[1].text, f.path.parent_path(), tree.root);
                if (!path) {
                    diag.Error(n.at, "file \"" + n.args[1].text + "\" not found");
                    continue;
                }
                std::string folder = n.key == "midi" ? "MIDI/" : "Fonts/";
                if (n.key == "midi") {
                    looseMidi.insert(name);
                }
                out.files.emplace_back(folder + name, readBinaryFile(*path));
            } else if (n.key != "midi" && n.key != "font") {
                diag.Error(n.at, "unknown statement \"" + n.key +
                                     "\" (the content folder itself holds midi and font)");
            }
        }
    }
    ArchiveFacts content;
    bool haveContent = false;
    // Order matters: a pack sees the content facts only if the content archive stands before it in
    // the tree. With several content archives, the first one supplies them.
    for (const ArchiveSource& a : tree.archives) {
        ArchiveFacts facts;
        bool pack = a.kind == ArchiveKind::LevelPack;
        auto bytes =
            compileArchive(a, assets, pack && haveContent ? &content : nullptr, looseMidi, diag, &facts);
        if (!pack && !haveContent) {
            content = std::move(facts);
            haveContent = true;
        }
        // After the first error no more archives are added to the output, but the remaining ones
        // are still compiled so that their errors are reported too.
        if (diag.Ok()) {
            out.files.emplace_back(a.fileName, std::move(bytes));
        }
    }
    return out;
}

// Returns false before touching outDir if loading or compiling reported an error. The list in
// written grows after each rename, so it names files that are already in place.
bool buildContent(const BuildOptions& options, Diagnostics& diag, std::vector<std::string>* written) {
    ContentTree tree = loadContentTree(options.contentDir, diag);
    if (!diag.Ok()) {
        return false;
    }
    AssetResolver assets(options.contentDir, options.assetDirs);
    BuildOutput out = compileContent(tree, assets, diag);
    if (!diag.Ok()) {
        return false;
    }
    for (const auto& [name, bytes] : out.files) {
        fs::path target = options.outDir / name;
        // Write beside and rename, so a reader never sees half an archive.
        fs::path temp = target;
        temp += ".part";
        writeBinaryFile(temp, bytes);
        fs::rename(temp, target);
        if (written) {
            written->push_back(target.string());
        }
    }
    return true;
}

}  // namespace zorbrix::pack
