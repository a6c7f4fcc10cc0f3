/*
 * Tests a finished resource folder, on disk or in memory, against the tables of names, sizes and
 * bindings the game relies on, and passes each problem to a sink as one line. Checker.Run reads
 * the content archive first, because its picture names and sound list are the yardstick for the
 * level packs that follow in sorted order. Problems do not stop the run: a check that needs
 * missing data is skipped, and an exception ends only the archive it came from. The checkContent
 * functions wrap one Checker per call and return either the number of problems or their texts.
 */
#include "tools/pack/content_check.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <span>
#include <string_view>

#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/gp_weapon_structure.h"
#include "engine/sprite/one_cursor.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/content_manifest.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/name_hash.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/resource.h"
#include "engine/stream/sound_list.h"
#include "platform/graphics/bmp.h"
#include "tools/pack/archive_view.h"
#include "tools/pack/content_tree.h"
#include "tools/pack/diagnostics.h"

namespace fs = std::filesystem;

namespace zorbrix::pack {

namespace {

using namespace zorbrix::content;

// Indexes of the name tables inside Strings/PixSetGP. The same index is used for the content
// archive's names and for a pack's, which is what makes the two comparable.
constexpr std::size_t kCursorTable = 3;
constexpr std::size_t kUnitTable = 1;
constexpr std::size_t kEffectTable = 4;
constexpr std::size_t kInterfaceTable = 5;
// Cursor ids run from 1 to this value inclusive: 20 is the last valid id and 21 is reported as
// beyond the table.
constexpr std::int32_t kCursorTableSize = 20;
constexpr std::int32_t kPlayerClass = 1;
constexpr std::int32_t kMainBallClass = 62;
constexpr std::int32_t kPrizeGroup = 1;
constexpr std::int32_t kMonsterGroup = 2;
constexpr std::int32_t kPaddleGroup = 3;
constexpr std::int32_t kBallGroup = 4;
// Bytes before the body of a configuration record. CheckConfig expects the record's first field to
// hold this same number.
constexpr std::size_t kRecordHeaderSize = 24;

std::string lower(std::string s) {
    // tolower is undefined for negative values, so each char goes through unsigned char first;
    // bytes above 127 would otherwise be negative where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Counts a two-character format mark in either letter case; only the second character of each
// pattern is compared. A mark with a width, such as "%5d", is not counted.
int countOf(const std::string& text, const char* upper, const char* lowerCase) {
    int n = 0;
    // The bound i + 1 < size keeps text[i + 1] in range and also holds for an empty text, where
    // size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && (text[i + 1] == upper[1] || text[i + 1] == lowerCase[1])) {
            ++n;
            // Steps over both characters of a mark or of an escaped percent sign. In "%%s %s" the
            // first pair is skipped as a whole, so its second % cannot join the s after it and the
            // count is 1, not 2.
            ++i;
        } else if (text[i] == '%' && text[i + 1] == '%') {
            ++i;
        }
    }
    return n;
}

// Reads four bytes, lowest first: 18 00 00 00 in hex gives 24. The bytes are joined as unsigned so
// that a high top byte does not shift into a sign bit. The caller must make sure that at + 4 bytes
// exist.
std::int32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
        static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// One run over one folder. The content archive's results stay in members for the pack checks, so
// an object serves a single Run; a second would go on counting from the first one's total.
class Checker {
public:
    // Keeps a reference to the sink, and in the other constructor a pointer to the folder as well.
    // Both must outlive the object, which holds for the checkContent functions because they run it
    // within one expression.
    Checker(fs::path dir, const ProblemSink& sink) : dir_(std::move(dir)), sink_(sink) {}
    Checker(const ContentFolder& folder, const ProblemSink& sink)
        : dir_(folder.dir), memory_(&folder), sink_(sink) {}

    std::size_t Run() {
        // Must come before the packs: it fills contentNames_ and sounds_, without which the packs'
        // cursor names and sounds are not compared at all.
        CheckContentArchive();
        std::vector<fs::path> packs;
        if (memory_ != nullptr) {
            for (const auto& [file, bytes] : memory_->packs) {
                packs.push_back(dir_ / file);
            }
        } else if (fs::is_directory(dir_)) {
            // Looks only at the folder itself, not below it, and accepts the extension in any
            // letter case. The directory test before it matters because the iterator throws for a
            // folder that does not exist; such a folder yields just the missing content archive.
            for (const auto& e : fs::directory_iterator(dir_)) {
                if (e.is_regular_file() && lower(e.path().extension().string()) == ".ig") {
                    packs.push_back(e.path());
                }
            }
        }
        // Directory order differs between systems; sorting makes the report come out in the same
        // order each time.
        std::sort(packs.begin(), packs.end());
        for (const fs::path& p : packs) {
            CheckPack(p);
        }
        return problems_;
    }

private:
    // A damaged archive misses about every text, picture and record it should hold: each line
    // is made in the one buffer, which stops growing after the first few.
    // Names come from the archive: control bytes in them are shown escaped, so that each problem
    // is one plain line on the terminal.
    void Report() {
        ++problems_;
        // The C library's scans: this runs for every line, and a loop of our own over each byte
        // was a fifth of checking a damaged archive in the instrumented builds.
        static constexpr char kControlBytes[] =
            "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"
            "\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F";
        // strlen stops at the first zero byte, so a length shorter than size() reveals a zero
        // inside the line. strpbrk could not find it, since zero also ends its list of control
        // bytes.
        const bool plain = std::strlen(line_.c_str()) == line_.size() &&
                           std::strpbrk(line_.c_str(), kControlBytes) == nullptr;
        if (plain) {
            // The view given to the sink is good only during the call: line_ is overwritten by the
            // next problem. A sink that keeps the text has to copy it.
            sink_(line_);
        } else {
            sink_(Printable(line_));
        }
    }

    // Appends through the library's own member: the string_view overload is a template made
    // anew, and instrumented, in every build of this file.
    Checker& Add(std::string_view part) {
        line_.append(part.data(), part.size());
        return *this;
    }

    // Starts the line afresh, so nothing may be pending in line_ when it is called. Need builds
    // its own line the same way and does not go through here.
    void Fail(const std::string& archive, const std::string& what) {
        line_.clear();
        Add(archive).Add(": ").Add(what);
        Report();
    }

    // True when the item is stored under exactly this name; a look-alike in another letter case
    // is reported as such, since the program's lookup would miss it.
    bool Need(const ArchiveView& v, const std::string& archive, std::string_view section,
              std::string_view item, std::string_view why = {}) {
        // One search finds the exact name among the look-alikes.
        const std::span<const std::size_t> lookAlikes = v.AnyCase(section, item);
        for (const std::size_t at : lookAlikes) {
            const ArchiveView::Entry& e = v.Entries()[at];
            if (e.section == section && e.item == item) {
                return true;
            }
        }
        line_.clear();
        Add(archive).Add(": missing ").Add(section).Add("/").Add(item);
        if (!lookAlikes.empty()) {
            const ArchiveView::Entry& lookAlike = v.Entries()[lookAlikes.back()];
            Add(" (stored as ")
                .Add(lookAlike.section)
                .Add("/")
                .Add(lookAlike.item)
                .Add(", which the lookup misses)");
        }
        if (!why.empty()) {
            Add(" — ").Add(why);
        }
        Report();
        // The problem is already reported when this returns false, so callers just skip what
        // depends on the item.
        return false;
    }

    bool Exists(const fs::path& path) const {
        if (memory_ != nullptr) {
            // In memory the path is not looked at: the answer is about the content archive alone,
            // which is the one file this is asked about. Packs are known from the folder's own
            // list.
            return memory_->contentArchive.has_value();
        }
        return fs::is_regular_file(path);
    }

    std::vector<std::uint8_t> Load(const fs::path& path) const {
        if (memory_ == nullptr) {
            return readBinaryFile(path);
        }
        if (path.filename() == kContentArchive) {
            // Relies on Exists having returned true, since an empty optional must not be
            // dereferenced.
            return *memory_->contentArchive;
        }
        for (const auto& [file, bytes] : memory_->packs) {
            if (path.filename() == file) {
                return bytes;
            }
        }
        // Not reached for the packs Run lists, because their paths are made from the same names
        // this loop compares.
        return {};
    }

    // ---- the content archive ----

    void CheckContentArchive() {
        const std::string name(kContentArchive);
        fs::path path = dir_ / name;
        if (!Exists(path)) {
            Fail(name, "the content archive is missing");
            return;
        }
        try {
            // A directory that cannot be read whole is refused here, with where it fails.
            ArchiveView v = ArchiveView::FromBytes(path, Load(path));
            TGPResource& res = v.Resource();
            // The order of these steps matters. The picture names and the forms come before
            // CheckCursors, which looks up cursor names in the first and takes cursor ids
            // collected from the second.
            CheckConfig(v, name);
            CheckTexts(v, res, name);
            CheckPictures(v, name);
            if (Need(v, name, "Strings", "PixSetGP", "cursor names")) {
                auto r = res.ItemReader("Strings", "PixSetGP");
                if (!r || ReadPixSet(*r, kPixSetMaskContent, contentNames_) != kPixSetOk) {
                    Fail(name, "Strings/PixSetGP is not a picture-name table");
                } else {
                    // Set only after a complete read. contentNames_ may hold part of a table after
                    // a failed one, and this flag keeps CheckCursors and CheckPack from using it.
                    haveContentNames_ = true;
                }
            }
            if (Need(v, name, "Forms", "GPInterface", "the forms")) {
                CheckForms(v, name);
            }
            CheckCursors(v, res, name);
            CheckSounds(v, res, name);
        } catch (const std::exception& e) {
            // Ends the checks of this archive only. Whatever was gathered before the exception
            // still serves the packs.
            Fail(name, std::string("cannot be read: ") + e.what());
        }
    }

    void CheckConfig(const ArchiveView& v, const std::string& name) {
        for (const ConfigItem& c : kConfigItems) {
            std::string item(c.name);
            if (!Need(v, name, "Cfg", item, "the options are never loaded or saved")) {
                continue;
            }
            const ArchiveView::Entry* e = v.Find("Cfg", item);
            // The size must match exactly, as the game writes the item back at its fixed size. The
            // record checks below run only on items that pass this.
            if (e->size != c.size) {
                Fail(name, "Cfg/" + item + " holds " + std::to_string(e->size) +
                               " bytes, the game rewrites " + std::to_string(c.size));
                continue;
            }
            if (item == "DataStream" || item == "MsgPos") {
                continue;  // a stream header and a raw buffer, not records
            }
            auto b = v.Bytes(*e);
            std::vector<std::uint8_t> body(b.begin() + kRecordHeaderSize, b.end());
            // The length of the body is stored twice, at offsets 4 and 12, and both must agree
            // with the real one. An item of 40 bytes has a body of 16, so its fields at 0, 4 and
            // 12 must read 24, 16 and 16.
            bool ok = le32(b, 0) == static_cast<std::int32_t>(kRecordHeaderSize) &&
                      le32(b, 4) == static_cast<std::int32_t>(body.size()) &&
                      le32(b, 12) == static_cast<std::int32_t>(body.size());
            // Byte 16 tells whether the record carries a checksum. Only when it is 1 must the
            // field at offset 20 equal the hash of the body; other values leave that field
            // unchecked.
            if (ok && b[16] == 1) {
                ok = static_cast<std::uint32_t>(le32(b, 20)) == NameHash(body);
            }
            if (!ok) {
                Fail(name, "Cfg/" + item + " has a bad record header or checksum");
            }
        }
    }

    void CheckTexts(const ArchiveView& v, TGPResource& res, const std::string& name) {
        for (std::string_view lang : kLanguages) {
            // Each text is stored once per language under a key that ends in this suffix, so one
            // missing text is reported for every language that lacks it.
            std::string sfx = "_" + std::string(lang);
            for (const MessageText& m : kMessages) {
                std::string key = "Message_" + std::to_string(m.number) + sfx;
                if (!Need(v, name, "Strings", key, "the message box is skipped")) {
                    continue;
                }
                // The number of marks must be the number of arguments the code passes to the
                // format. Too few is reported as well as too many, since either means that text
                // and code disagree.
                int args = countOf(res.ReadString("Strings", key), "%S", "%s");
                if (args != m.stringArgs) {
                    Fail(name, "Strings/" + key + " holds " + std::to_string(args) +
                                   " %S, the code formats " + std::to_string(m.stringArgs));
                }
            }
            for (std::string_view k : kIntegerTexts) {
                std::string key = std::string(k) + sfx;
                // The mark is counted only in a text that exists, so a missing one gives a single
                // line. Unlike the messages, these texts need exactly one number mark.
                if (Need(v, name, "Strings", key) &&
                    countOf(res.ReadString("Strings", key), "%D", "%d") != 1) {
                    Fail(name, "Strings/" + key + " must hold exactly one %D");
                }
            }
            for (std::string_view k : kPlainTexts) {
                Need(v, name, "Strings", std::string(k) + sfx);
            }
            for (int i = 1; i <= kMedalCount; ++i) {
                Need(v, name, "Strings", "Medal_" + std::to_string(i) + sfx, "no medal message at all");
            }
            for (int i = 1; i <= kRankCount; ++i) {
                Need(v, name, "Strings", "Rank_" + std::to_string(i) + sfx);
            }
            std::string list = std::string(kHelpKeyList) + sfx;
            if (Need(v, name, "Strings", list)) {
                std::vector<std::string> lines;
                // An unreadable list and one of the wrong length give the same message; the length
                // it shows is what was read.
                if (!res.ReadStringList("Strings", list, lines) ||
                    static_cast<int>(lines.size()) != kHelpKeyLines) {
                    Fail(name, "Strings/" + list + " must be a list of " + std::to_string(kHelpKeyLines) +
                                   " lines, has " + std::to_string(lines.size()));
                }
            }
        }
        // These names are stored once for all languages, numbered from 1 and without a suffix.
        for (int i = 1; i <= kDifficultyCount; ++i) {
            Need(v, name, "Strings", std::string(kDifficultyNames) + std::to_string(i));
        }
        for (int i = 1; i <= kRankCount; ++i) {
            Need(v, name, "Strings", std::string(kRankNames) + std::to_string(i));
        }
        for (int i = 1; i <= kMedalCount; ++i) {
            Need(v, name, "Strings", std::string(kMedalNames) + std::to_string(i));
        }
    }

    void CheckPictures(const ArchiveView& v, const std::string& name) {
        for (int p : kMessagePictures) {
            Need(v, name, "BMP", "MessageImage_" + std::to_string(p));
        }
        for (std::string_view p : kMedalPictures) {
            Need(v, name, "BMP", std::string(p), "medal picture");
        }
        for (std::string_view p : kRankPictures) {
            Need(v, name, "BMP", std::string(p), "rank picture");
        }
        for (std::string_view p : kFixedPictures) {
            Need(v, name, "BMP", std::string(p));
        }
        NoGif(v, name);
    }

    // Runs over all stored pictures and not just the ones some table asks for, so an unused GIF is
    // reported too.
    void NoGif(const ArchiveView& v, const std::string& name) {
        for (const auto& e : v.Entries()) {
            // rfind with position 0 is a prefix test: it accepts BMP, BMP_Unit and BMP_Cursors
            // alike.
            if (e.section.rfind("BMP", 0) == 0 || e.section == "PreView_Level") {
                auto b = v.Bytes(e);
                // The two GIF versions start with GIF87a and GIF89a, so four bytes cover both. The
                // size is tested first because an item may be shorter than that.
                if (b.size() >= 4 && std::memcmp(b.data(), "GIF8", 4) == 0) {
                    Fail(name, e.section + "/" + e.item + " is a GIF, which is never decoded");
                }
            }
        }
    }

    // Compares the stored forms with what the code expects in three steps: the widgets and their
    // classes, the event bindings the code depends on, and then a walk over every widget for
    // faults of its own.
    void CheckForms(const ArchiveView& v, const std::string& name) {
        InterfaceStream s;
        try {
            s = ReadInterfaceStream(v.Bytes("Forms", "GPInterface"));
        } catch (const std::exception& e) {
            Fail(name, std::string("Forms/GPInterface cannot be read: ") + e.what());
            return;
        }
        auto form = [&](std::string_view f) -> const InterfaceWidget* {
            const InterfaceWidget* w = s.Widget(f);
            // The name is compared again after the lookup, so a form returned under another
            // spelling counts as missing. The child lookup below does the same.
            if (!w || w->Name() != f) {
                Fail(name, "no top-level form \"" + std::string(f) + "\"");
                return nullptr;
            }
            return w;
        };
        auto child = [&](const InterfaceWidget& f, std::string_view fname, std::string_view wname,
                         std::string_view cls) -> const InterfaceWidget* {
            const InterfaceWidget* w = f.Child(wname);
            std::string path = std::string(fname) + "." + std::string(wname);
            if (!w || w->Name() != wname) {
                Fail(name, "no widget \"" + path + "\" (a direct child of its form)");
                return nullptr;
            }
            if (w->className != cls) {
                // A wrong class is reported but the widget still counts as found, so it is not
                // called missing as well.
                Fail(name,
                     "\"" + path + "\" is a " + w->className + ", the code needs a " + std::string(cls));
            }
            return w;
        };
        std::set<std::string> checkedForms;
        for (const FormWidget& fw : kFormWidgets) {
            // A row without a widget name describes the form itself and is the one that reports it
            // missing. Rows with a widget name stay silent when the form is absent, so one lost
            // form does not bring a line for each of its widgets.
            if (fw.widget.empty()) {
                if (const InterfaceWidget* f = form(fw.form); f && f->className != fw.className) {
                    Fail(name,
                         "form \"" + std::string(fw.form) + "\" is a " + f->className + ", not a TGPForm");
                }
                continue;
            }
            if (const InterfaceWidget* f = s.Widget(fw.form)) {
                child(*f, fw.form, fw.widget, fw.className);
            }
        }
        for (const SlotWidgets& sw : kSlotForms) {
            const InterfaceWidget* f = s.Widget(sw.form);
            // Widgets of a save slot carry the slot number at the end of their name, counted from
            // 1. A missing form ends the loop before its first round.
            for (int slot = 1; f && slot <= kSlotCount; ++slot) {
                std::string n = std::to_string(slot);
                child(*f, sw.form, std::string(sw.image) + n, "TGPImage");
                for (std::string_view l : sw.labels) {
                    child(*f, sw.form, std::string(l) + n, "TGPLabel");
                }
            }
        }
        auto bound = [&](std::string_view f, const std::string& w, std::string_view event,
                         std::string_view handler) {
            const InterfaceWidget* fw = s.Widget(f);
            // An empty widget name means that the event belongs to the form itself. When the form
            // or widget does not exist the target is null and nothing is said here.
            const InterfaceWidget* target = fw && !w.empty() ? fw->Child(w) : fw;
            if (target && target->Handler(event) != handler) {
                std::string path = std::string(f) + (w.empty() ? "" : "." + w);
                Fail(name, path + "." + std::string(event) + " must be bound to " + std::string(handler));
            }
        };
        for (const Binding& b : kBindings) {
            bound(b.form, std::string(b.widget), b.event, b.handler);
        }
        for (const SlotBinding& b : kSlotBindings) {
            for (int slot = 1; slot <= kSlotCount; ++slot) {
                bound(b.form, std::string(b.imagePrefix) + std::to_string(slot), b.event, b.handler);
            }
        }
        // The opposite direction of the bindings above: those ask whether needed events are bound,
        // while Walk asks whether each handler named in the forms is one the program publishes.
        std::set<std::string_view> handlers(std::begin(kPublishedHandlers), std::end(kPublishedHandlers));
        for (const InterfaceWidget& f : s.widgets) {
            Walk(v, name, f, f.Name(), handlers);
        }
    }

    // Goes through a widget and then its children, depth first. The path grows by one name per
    // level, as in Form.Panel.Button, so a message points to the exact widget.
    void Walk(const ArchiveView& v, const std::string& name, const InterfaceWidget& w,
              const std::string& path, const std::set<std::string_view>& handlers) {
        for (const EventBinding& e : w.events) {
            if (!handlers.count(e.handler)) {
                Fail(name,
                     path + "." + e.event + " names \"" + e.handler + "\", which is not a published handler");
            }
        }
        for (const char* p : {"Paint", "ColPaint", "RowPaint"}) {
            // These three properties name pictures of the BMP section. An unset or empty one means
            // no picture and is accepted.
            auto pic = w.Text(p);
            if (pic && !pic->empty()) {
                Need(v, name, "BMP", *pic, path + "." + p);
            }
        }
        if (w.className == "TGPLabel" && w.EnumName("PaintAlways") != "True") {
            Fail(name, path + " is a label without PaintAlways True (it shows for one frame only)");
        }
        // An absent FontName and an empty one are the same fault, which is why the missing value
        // is turned into an empty text before the test.
        if ((w.className == "TGPEdit" || w.className == "TGPCustomGrid") &&
            w.Text("FontName").value_or("").empty()) {
            Fail(name, path + " has no FontName, so it draws no text");
        }
        if (auto c = w.Integer("Cursor"); c && *c > 0) {
            // Only collected here, since the names of cursors are checked later in CheckCursors.
            // Zero and negative values ask for no cursor of the table and are left out.
            widgetCursors_.insert(*c);
        }
        for (const InterfaceWidget& c : w.children) {
            Walk(v, name, c, path + "." + c.Name(), handlers);
        }
    }

    void CheckCursors(const ArchiveView& v, TGPResource& res, const std::string& name) {
        if (!haveContentNames_) {
            return;
        }
        // Joins the ids used by the code with those the forms use. The set drops duplicates, so a
        // cursor shared by many widgets is checked once.
        std::set<std::int32_t> ids(std::begin(kCursorIds), std::end(kCursorIds));
        ids.insert(widgetCursors_.begin(), widgetCursors_.end());
        for (std::int32_t id : ids) {
            if (id > kCursorTableSize) {
                Fail(name, "cursor " + std::to_string(id) + " lies beyond the cursor table");
                continue;
            }
            const std::string& cursor = contentNames_.Name(kCursorTable, id);
            std::string what = "cursor " + std::to_string(id);
            // Two faults end here. An empty name is reported by the inner line, while a name
            // without a stored item has already been reported by Need.
            if (cursor.empty() || !Need(v, name, "Cursors", cursor, what)) {
                if (cursor.empty()) {
                    Fail(name, what + " has no name in Strings/PixSetGP");
                }
                continue;
            }
            TOneCursor c;
            auto r = res.ItemReader("Cursors", cursor);
            ReadRecord(*r, c);
            // "No" stands for a cursor without a picture of its own.
            if (c.IDClasse != "No") {
                Need(v, name, "BMP_Cursors", c.IDClasse, what + " picture");
            }
        }
    }

    void CheckSounds(const ArchiveView& v, TGPResource& res, const std::string& name) {
        if (!Need(v, name, "Strings", "ListWave", "without it every sound is off")) {
            return;
        }
        auto list = LoadSoundList(res);
        if (!list) {
            Fail(name, "Strings/ListWave cannot be read");
            return;
        }
        // The list must be in place before the loops below, because NeedLine reads sounds_. The
        // flag also turns on the sound checks of the packs.
        sounds_ = *list;
        haveSounds_ = true;
        for (const SoundRequest& r : kSoundRequests) {
            NeedLine(name, r.group, r.wave, r.what);
        }
        for (const std::string& line : sounds_.names) {
            Need(v, name, "Wav", line, "menu sounds come from here outside a game");
        }
    }

    // Checks that a sound request lands on a line of the list. group is used as an index into
    // bases without a test, so it must be valid.
    void NeedLine(const std::string& name, int group, int wave, std::string_view what) {
        std::int64_t line = static_cast<std::int64_t>(sounds_.bases[static_cast<std::size_t>(group)]) + wave;
        if (line < 0 || line >= static_cast<std::int64_t>(sounds_.names.size())) {
            Fail(name, "Strings/ListWave has no line " + std::to_string(line) + " (" + std::string(what) +
                           "): the first such sound switches all sound off");
        }
    }

    // ---- level packs ----

    void CheckPack(const fs::path& path) {
        const std::string name = path.filename().string();
        try {
            // A directory that cannot be read whole is refused here, with where it fails.
            ArchiveView v = ArchiveView::FromBytes(path, Load(path));
            TGPResource& res = v.Resource();
            if (Need(v, name, "Default", "TypeIG", "the pack is not offered")) {
                std::int32_t t = res.ReadInteger("Default", "TypeIG");
                // Another number makes the game leave the pack out of its offer, but the remaining
                // checks of the pack still run.
                if (std::find(std::begin(kTypeIG), std::end(kTypeIG), t) == std::end(kTypeIG)) {
                    Fail(name, "Default/TypeIG is " + std::to_string(t) +
                                   ", the game offers only 787878 and 989898");
                }
            }
            PixSetNames names;
            bool haveNames = false;
            if (Need(v, name, "Strings", "PixSetGP")) {
                auto r = res.ItemReader("Strings", "PixSetGP");
                haveNames = r && ReadPixSet(*r, kPixSetMaskLevelPack, names) == kPixSetOk;
                if (!haveNames) {
                    Fail(name, "Strings/PixSetGP is not a picture-name table");
                }
            }
            // Needs both tables. If either could not be read, that has been reported already, and
            // comparing would only add a line for each cursor.
            if (haveNames && haveContentNames_) {
                for (std::int32_t id = 1; id <= kCursorTableSize; ++id) {
                    // Both archives must give an id the same name, also when it is empty: a cursor
                    // named in just one of them is a mismatch.
                    if (names.Name(kCursorTable, id) != contentNames_.Name(kCursorTable, id)) {
                        Fail(name, "cursor " + std::to_string(id) + " is \"" + names.Name(kCursorTable, id) +
                                       "\" in Strings/PixSetGP, the content archive says \"" +
                                       contentNames_.Name(kCursorTable, id) + "\"");
                    }
                }
            }
            if (haveSounds_) {
                for (const std::string& line : sounds_.names) {
                    Need(v, name, "Wav", line, "during a game every sound comes from the pack");
                }
            }
            // Without the name table no class number could be turned into a name, so the levels
            // are then left unchecked. The file name without its extension is passed on because
            // the preview is looked up by it.
            if (Need(v, name, "Subjects", "Subject", "the pack is not listed") && haveNames) {
                CheckLevels(v, res, name, path.stem().string(), names);
            }
            NoGif(v, name);
        } catch (const std::exception& e) {
            Fail(name, std::string("cannot be read: ") + e.what());
        }
    }

    // First walks all levels, testing each one and collecting the classes they use, and then
    // checks every collected class once for the whole pack. Weapons and status panels follow.
    void CheckLevels(const ArchiveView& v, TGPResource& res, const std::string& name, const std::string& base,
                     const PixSetNames& names) {
        res.SeekItem("Subjects", "Subject");
        TStreamHeader header = TStreamHeader::Make(2);
        TLevelStream stream("", 0, header, &res);
        if (stream.ErrorCode() != 0 || !stream.GameRecord()) {
            Fail(name, "Subjects/Subject is not a level stream of version 11");
            return;
        }
        // Ties the pack to its file name: a pack stored as Foo.ig must name its preview Foo.
        // Renaming the file alone therefore makes this check fail.
        if (header.PictureName() != base) {
            Fail(name, "the level stream's preview name is \"" + header.PictureName() +
                           "\", the game loads \"" + base + "\"");
        }
        Need(v, name, "PreView_Level", base, "the pack's preview");
        std::set<std::int32_t> classes;
        std::set<std::int32_t> effects;
        for (std::int32_t i = 0; i < stream.LevelCount(); ++i) {
            std::string lv = "level " + std::to_string(i + 1);
            auto level = stream.LoadLevel(i);
            // Counted afresh for each level. A key may occur in several groups, and the counts
            // then run over all of them together.
            std::set<std::int32_t> keys;
            int players = 0, balls = 0;
            for (std::size_t g = 0; g < level->Groups.Count(); ++g) {
                const TStructurNation_1& group = level->Groups.Group(g);
                keys.insert(group.Key);
                for (const auto& p : group.Placements) {
                    classes.insert(p->IDClass);
                    // Only a paddle with Keep set counts. A level with two paddles of class 1, one
                    // of them without Keep, has one player and passes.
                    if (group.Key == kPaddleGroup && p->IDClass == kPlayerClass && p->Keep) {
                        ++players;
                    }
                    if (group.Key == kBallGroup && p->IDClass == kMainBallClass) {
                        ++balls;
                    }
                    if (group.Key == kPrizeGroup) {
                        // For prizes this parameter holds the number of the effect. The numbers
                        // are matched with kEffectClasses after the loop to find further classes
                        // the pack must hold.
                        effects.insert(p->AddParamInt1);
                    }
                    if ((group.Key == kPrizeGroup || group.Key == kMonsterGroup) &&
                        (!p->Keep || p->OrderType == 0)) {
                        Fail(name, lv + ": the drop or spawn entry of class " + std::to_string(p->IDClass) +
                                       " needs Keep 1 and a behaviour");
                    }
                }
            }
            // Exactly one paddle is needed, while any number of main balls from one up is
            // accepted.
            if (players != 1) {
                Fail(name, lv + " has " + std::to_string(players) +
                               " kept paddles (class 1) in group 3, needs one");
            }
            if (balls < 1) {
                Fail(name, lv + " has no main ball (class 62) in group 4");
            }
            if (!keys.count(kMonsterGroup)) {
                Fail(name, lv + " has no group 2 (prize and monster chances would keep stale values)");
            }
            // Levels are counted from 0 in the stream but from 1 in item names and messages, so
            // the first one needs LevelPreView_1.
            std::string preview = "LevelPreView_" + std::to_string(i + 1);
            if (Need(v, name, "PreView_Level", preview, "copied into the save slot")) {
                platform::Image img = platform::decodeBmp(v.Bytes("PreView_Level", preview));
                if (img.width != kPreviewWidth || img.height != kPreviewHeight || img.bitsPerPixel != 8) {
                    Fail(name,
                         "PreView_Level/" + preview + " must be a 160 x 120 picture of 8 bits per pixel");
                }
            }
        }
        // An effect can bring a unit class into play that no level places directly. Such classes
        // join the set here, before the loop that checks them, and only for effects that some
        // prize really uses.
        for (const EffectClass& ec : kEffectClasses) {
            if (effects.count(ec.effect)) {
                classes.insert(ec.unitClass);
            }
        }
        for (std::int32_t id : classes) {
            CheckUnit(v, res, name, names, id);
        }
        CheckWeapons(v, res, name);
        // With an interface script in use the fixed panels and status icons below are not
        // required.
        if (!stream.GameRecord()->UseInterfaceScript) {
            for (std::int32_t panel : kHudPanels) {
                const auto& panels = stream.GameRecord()->Panels;
                // A panel must be listed in the game record and also have a name and a class item.
                // The two are tested apart, so one panel can give two problems.
                bool listed = std::any_of(panels.begin(), panels.end(),
                                          [&](const auto& p) { return p.IDClass == panel; });
                if (!listed) {
                    Fail(name, "the game record lists no status panel " + std::to_string(panel));
                }
                const std::string& n = names.Name(kInterfaceTable, panel);
                if (n.empty()) {
                    Fail(name,
                         "status panel class " + std::to_string(panel) + " has no name in Strings/PixSetGP");
                } else {
                    Need(v, name, "Classes_Interface", n, "status panel " + std::to_string(panel));
                }
            }
            for (std::int32_t fx : kHudEffects) {
                const std::string& n = names.Name(kEffectTable, fx);
                if (n.empty()) {
                    Fail(name,
                         "status icon effect " + std::to_string(fx) + " has no name in Strings/PixSetGP");
                } else {
                    Need(v, name, "Classes_Effects", n, "status icon effect " + std::to_string(fx));
                }
            }
        }
    }

    // Follows a class number to its name, then to its definition, its slides and their pictures. A
    // class without a name stops at once, since all later lookups go by name.
    void CheckUnit(const ArchiveView& v, TGPResource& res, const std::string& name, const PixSetNames& names,
                   std::int32_t id) {
        const std::string& unit = names.Name(kUnitTable, id);
        if (unit.empty()) {
            Fail(name, "class " + std::to_string(id) + " has no name in Strings/PixSetGP");
            return;
        }
        std::string what = "class " + std::to_string(id);
        // The result is not used on purpose of the flow here: a missing definition does not stop
        // the slides from being checked.
        Need(v, name, "GeneralObject_Unit", unit, what + " definition");
        if (!Need(v, name, "Classes_Unit", unit, what + " slides")) {
            return;
        }
        // The item holds seven slide records one after another, one per state, and a single reader
        // moves through them in order.
        auto r = res.ItemReader("Classes_Unit", unit);
        for (int k = 0; k < 7; ++k) {
            TOneSlide s;
            try {
                // Caught here and not in CheckPack, so that a short item costs only the rest of
                // this class and not the rest of the pack.
                ReadRecord(*r, s);
            } catch (const std::exception&) {
                Fail(name, "Classes_Unit/" + unit + " holds fewer than seven state slides");
                return;
            }
            // "No" and an empty name both mean a state without a picture.
            if (s.IDSlide != "No" && !s.IDSlide.empty()) {
                Need(v, name, "BMP_Unit", s.IDSlide, what + " picture");
            }
        }
    }

    void CheckWeapons(const ArchiveView& v, TGPResource& res, const std::string& name) {
        // The shots are checked against the content archive's sound list, so nothing can be said
        // without it.
        if (!haveSounds_) {
            return;
        }
        for (const std::string& w : v.ItemsOf(std::string(kWeaponSection))) {
            TGPWeaponStructure ws;
            auto r = res.ItemReader(kWeaponSection, w);
            ReadRecord(*r, ws);
            // Weapons with one stem or none are passed over; the sound number is checked only from
            // two stems up.
            if (ws.NumberOfStems > 1) {
                NeedLine(name, kPaddleSoundGroup, ws.SoundID, "weapon " + w + " fires");
            }
        }
    }

    fs::path dir_;
    const ContentFolder* memory_ = nullptr;  // null: read the folder on disk
    const ProblemSink& sink_;
    // Shared by all messages, so that its memory is used again; it holds one line at a time.
    std::string line_;
    std::size_t problems_ = 0;
    PixSetNames contentNames_;
    bool haveContentNames_ = false;
    SoundList sounds_;
    bool haveSounds_ = false;
    // Cursor ids found in the forms, filled by Walk and read by CheckCursors.
    std::set<std::int32_t> widgetCursors_;
};

}  // namespace

// Reports each problem as it is found and returns how many there were; 0 means that no check
// failed.
std::size_t checkContent(const fs::path& resourceDir, const ProblemSink& sink) {
    return Checker(resourceDir, sink).Run();
}

std::size_t checkContent(const ContentFolder& folder, const ProblemSink& sink) {
    return Checker(folder, sink).Run();
}

std::vector<std::string> checkContent(const fs::path& resourceDir) {
    std::vector<std::string> problems;
    // Builds a string from each view, as the text behind it is gone once the call returns. The
    // count is dropped because the size of the list gives the same number.
    checkContent(resourceDir, [&problems](std::string_view p) { problems.emplace_back(p); });
    return problems;
}

std::vector<std::string> checkContent(const ContentFolder& folder) {
    std::vector<std::string> problems;
    checkContent(folder, [&problems](std::string_view p) { problems.emplace_back(p); });
    return problems;
}

}  // namespace zorbrix::pack
