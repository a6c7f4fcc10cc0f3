#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/pack/archive_compiler.h"
#include "tools/pack/content_tree.h"
#include "tools/pack/item_table.h"
#include "tools/pack/unit_classes.h"

namespace zorbrix::pack {

// A picture file a statement names, and the JPEG quality it asks for (0: keep its kind).
struct PictureRef {
    std::string file;
    int jpegQuality = 0;
    // The statement that names the picture, where its errors are reported.
    SourceLocation at;
};

// A statement together with the file it stands in (for file references and messages).
struct Statement {
    const Node* node;
    const SourceFile* file;
};

// Everything one archive's compilation gathers before the items are written.
struct CompileContext {
    CompileContext(const ArchiveSource& s, const AssetResolver& a, Diagnostics& d)
        : source(s), assets(a), diag(d) {}

    const ArchiveSource& source;
    const AssetResolver& assets;
    Diagnostics& diag;
    ItemTable items;

    NameTables tables;
    std::array<std::map<std::int32_t, SourceLocation>, kNameTableCount> tableAt;
    std::map<std::string, UnitClass> units;
    std::map<std::int32_t, std::string> unitById;

    // Set for level packs: what the content archive built before them declares.
    const NameTables* contentTables = nullptr;
    const std::vector<std::string>* contentSoundLines = nullptr;
    // The lines of this archive's sound list, once compiled.
    std::vector<std::string> soundLines;
    const std::set<std::string>* looseMidi = nullptr;
    // Picture statements already reported: a class's states share one picture statement, and its
    // fault is told once.
    std::set<std::string> failedPictures;

    bool IsPack() const { return source.kind == ArchiveKind::LevelPack; }

    // The asset a statement names, or nullopt after an error at the statement.
    std::optional<std::filesystem::path> Resolve(const Statement& st, const std::string& name) const;
    // Adds a picture file as an image item; false after an error at the statement.
    bool AddPicture(const Statement& st, const std::string& section, const std::string& item,
                    const PictureRef& picture);
    // "FILE" or "FILE jpeg QUALITY" from argument `first` of a statement on; nullopt after an error.
    std::optional<PictureRef> PictureArgs(const Node& n, std::size_t first) const;
    // Records name `name` for entry `id` of a name table; an entry named twice differently is an error.
    bool NameEntry(int table, std::int32_t id, const std::string& name, const SourceLocation& at);

    // A unit class by name or by number ("62"); nullptr when the pack declares none.
    const UnitClass* FindUnit(const std::string& nameOrId) const;
};

// Statement handlers, one per kind of source statement.
void compileUnitClass(CompileContext& ctx, const Statement& st);
void compileElement(CompileContext& ctx, const Statement& st);
void compileEffect(CompileContext& ctx, const Statement& st, bool interfaceClass);
void compileCursor(CompileContext& ctx, const Statement& st);
void compileWeapon(CompileContext& ctx, const Statement& st);
void compileScript(CompileContext& ctx, const Statement& st);
void compileLanguage(CompileContext& ctx, const Statement& st);
void compileStrings(CompileContext& ctx, const Statement& st);
void compileDefaults(CompileContext& ctx, const Statement& st);
void compileGenericItem(CompileContext& ctx, const Statement& st);
void compileNames(CompileContext& ctx, const Statement& st);
// Level pack: the pack header and game record with every level of the pack in one stream.
void compileLevelStream(CompileContext& ctx, const std::vector<Statement>& packs,
                        const std::vector<Statement>& levels);
void compileMusicList(CompileContext& ctx, const std::vector<Statement>& music);
void compileHudScript(CompileContext& ctx, const std::vector<Statement>& huds);
// Content archive records.
void compileSoundList(CompileContext& ctx, const std::vector<Statement>& lists);
void compileForms(CompileContext& ctx, const std::vector<Statement>& forms);
void compileConfig(CompileContext& ctx, const std::vector<Statement>& configs);
void compileNameTables(CompileContext& ctx);
// Checks between statements once everything is compiled: scripts that classes name, weapon lists,
// and a pack's waves for the content archive's sound lines.
void checkReferences(CompileContext& ctx);

}  // namespace zorbrix::pack
