/*
 * Reads an archive into memory, works out where each item's bytes lie, and offers lookup, listing
 * and extraction over the result. FromBytes does the work once: it lets TGPResource parse the
 * bytes, gathers the entries of all sections, derives sizes from the offsets, and sorts an index
 * by name. The lookups then search that index, while listing and extraction walk the entries in
 * offset order. The bytes stay inside the resource, and the entries hold only positions in them.
 */
#include "tools/pack/archive_view.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>

#include "engine/stream/resource.h"
#include "tools/pack/content_tree.h"
#include "tools/pack/diagnostics.h"

namespace fs = std::filesystem;

namespace zorbrix::pack {

namespace {

// Compares as many letters as a has, so b must be at least as long; the caller settles differing
// lengths first. The cast to unsigned char is needed because tolower is undefined for negative
// char values.
int compareLetters(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

// An order in which names equal but for letter case sit together: by length first, so that most
// names part at one comparison of sizes.
int compareLetterNames(std::string_view s1, std::string_view i1, std::string_view s2, std::string_view i2) {
    // With lengths compared first, "Cursors" (7) comes before "BMP_Unit" (8). The order is not
    // alphabetical and serves lookup only.
    if (s1.size() != s2.size()) {
        return s1.size() < s2.size() ? -1 : 1;
    }
    if (i1.size() != i2.size()) {
        return i1.size() < i2.size() ? -1 : 1;
    }
    if (const int c = compareLetters(s1, s2); c != 0) {
        return c;
    }
    return compareLetters(i1, i2);
}

}  // namespace

// These members are defaulted here and not in the header, because destroying the unique_ptr needs
// the full type of TGPResource, which the header only declares.
ArchiveView::ArchiveView() = default;
ArchiveView::~ArchiveView() = default;
ArchiveView::ArchiveView(ArchiveView&&) noexcept = default;
ArchiveView& ArchiveView::operator=(ArchiveView&&) noexcept = default;

// The span points into the resource, so it must not be used after the view that owns it is gone.
std::span<const std::uint8_t> ArchiveView::File() const {
    return resource_->Bytes();
}

ArchiveView ArchiveView::Open(const fs::path& path) {
    return FromBytes(path, readBinaryFile(path));
}

// Each way of failing becomes a PackError that starts with the path, so callers have one type to
// catch. The steps depend on their order: sizes need all offsets, and the name index needs the
// final order of the entries.
ArchiveView ArchiveView::FromBytes(const fs::path& path, std::vector<std::uint8_t> bytes) {
    ArchiveView v;
    v.path_ = path;
    std::unique_ptr<TGPResource>& res = v.resource_;
    try {
        res = std::make_unique<TGPResource>(path.string(), std::move(bytes));
    } catch (const std::exception& e) {
        throw PackError(path.string() + ": " + e.what());
    }
    if (res->ReadStatus() != 0) {
        throw PackError(path.string() + ": not a readable archive (status " +
                        std::to_string(res->ReadStatus()) + ")");
    }
    // The game refuses what it cannot read whole; the tools say where the file was cut.
    if (const std::string damage = res->Damage(); !damage.empty()) {
        throw PackError(path.string() + ": damaged archive: " + damage);
    }
    TGPHashCollection& root = res->Root();
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < root.ItemCount(); ++i) {
        sections.push_back(root.Item(i).Name());
    }
    for (const std::string& s : sections) {
        TGPHashCollection* sub = res->FindSection(s);
        if (!sub) {
            continue;
        }
        for (std::size_t i = 0; i < sub->ItemCount(); ++i) {
            const TGPHashCollectionItem& it = sub->Item(i);
            // A negative offset is raised to 0 before the conversion to an unsigned type, where it
            // would become a huge number. The size stays 0 until all offsets are known.
            v.entries_.push_back({s, it.Name(), static_cast<std::size_t>(std::max(0, it.Offset)), 0});
        }
    }
    std::vector<std::size_t> offsets;
    for (const Entry& e : v.entries_) {
        offsets.push_back(e.offset);
    }
    std::sort(offsets.begin(), offsets.end());
    for (Entry& e : v.entries_) {
        // upper_bound finds the first offset strictly greater, so items that share an offset get
        // the same range. With offsets 100, 100 and 250 in a file of 300 bytes, the sizes are 150,
        // 150 and 50.
        auto next = std::upper_bound(offsets.begin(), offsets.end(), e.offset);
        const std::size_t fileSize = v.File().size();
        std::size_t end = next == offsets.end() ? fileSize : *next;
        end = std::min(end, fileSize);
        // An item that starts at or past the end of the file gets size 0, which avoids an unsigned
        // wrap.
        e.size = e.offset < end ? end - e.offset : 0;
    }
    std::stable_sort(v.entries_.begin(), v.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
    v.byLetters_.resize(v.entries_.size());
    // The index holds positions in entries_, so it is built after the sort by offset, and entries_
    // must not be reordered later.
    std::iota(v.byLetters_.begin(), v.byLetters_.end(), std::size_t{0});
    // Ties go by offset order; a plain sort with that tie-break needs no scratch buffer.
    std::sort(v.byLetters_.begin(), v.byLetters_.end(), [&v](std::size_t a, std::size_t b) {
        const int c = compareLetterNames(v.entries_[a].section, v.entries_[a].item, v.entries_[b].section,
                                         v.entries_[b].item);
        return c != 0 ? c < 0 : a < b;
    });
    return v;
}

// Jumps to the run of names equal but for case and walks it for an exact match. The run is in
// offset order, so the first match is the one with the lowest offset.
const ArchiveView::Entry* ArchiveView::Find(std::string_view section, std::string_view item) const {
    for (auto at = FirstAnyCase(section, item); at != byLetters_.end() && SameAnyCase(*at, section, item);
         ++at) {
        const Entry& e = entries_[*at];
        if (e.section == section && e.item == item) {
            return &e;
        }
    }
    return nullptr;
}

// The pointers lead into entries_ and are valid as long as the entries are.
std::vector<const ArchiveView::Entry*> ArchiveView::FindAnyCase(std::string_view section,
                                                                std::string_view item) const {
    std::vector<const Entry*> found;
    for (const std::size_t at : AnyCase(section, item)) {
        found.push_back(&entries_[at]);
    }
    return found;
}

std::span<const std::size_t> ArchiveView::AnyCase(std::string_view section, std::string_view item) const {
    const auto first = FirstAnyCase(section, item);
    auto end = first;
    while (end != byLetters_.end() && SameAnyCase(*end, section, item)) {
        ++end;
    }
    return {first, end};
}

std::vector<std::size_t>::const_iterator ArchiveView::FirstAnyCase(std::string_view section,
                                                                   std::string_view item) const {
    // The searched value 0 is a dummy: lower_bound demands one, but the comparison uses the
    // captured section and item instead.
    return std::lower_bound(byLetters_.begin(), byLetters_.end(), 0, [&](std::size_t i, int) {
        return compareLetterNames(entries_[i].section, entries_[i].item, section, item) < 0;
    });
}

bool ArchiveView::SameAnyCase(std::size_t entry, std::string_view section, std::string_view item) const {
    return compareLetterNames(entries_[entry].section, entries_[entry].item, section, item) == 0;
}

// Returns a copy, cut to the bytes the file really has; an offset at or past the end gives an
// empty result.
std::vector<std::uint8_t> ArchiveView::Bytes(const Entry& e) const {
    const std::span<const std::uint8_t> file = File();
    if (e.offset >= file.size()) {
        return {};
    }
    const std::span<const std::uint8_t> item =
        file.subspan(e.offset, std::min(e.size, file.size() - e.offset));
    return std::vector<std::uint8_t>(item.begin(), item.end());
}

std::vector<std::uint8_t> ArchiveView::Bytes(const std::string& section, const std::string& item) const {
    const Entry* e = Find(section, item);
    if (!e) {
        throw PackError(path_.string() + ": no item " + section + "/" + item);
    }
    return Bytes(*e);
}

// Scans all entries, since the name index is ordered by length first. A name stored twice appears
// twice.
std::vector<std::string> ArchiveView::ItemsOf(const std::string& section) const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) {
        if (e.section == section) {
            out.push_back(e.item);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string listArchive(const ArchiveView& view) {
    std::ostringstream out;
    // The map puts the section lines in name order, while the item lines further down follow the
    // offsets.
    std::map<std::string, std::size_t> counts;
    for (const auto& e : view.Entries()) {
        ++counts[e.section];
    }
    out << view.Path().filename().string() << ": " << view.File().size() << " bytes, " << counts.size()
        << " sections, " << view.Entries().size() << " items\n";
    for (const auto& [s, n] : counts) {
        out << "section " << Printable(s) << " (" << n << " items)\n";
    }
    for (const auto& e : view.Entries()) {
        out << Printable(e.section) << "/" << Printable(e.item) << "  offset " << e.offset << "  size "
            << e.size << "\n";
    }
    return out.str();
}

void checkFileName(const std::string& section, const std::string& item) {
    for (const std::string* n : {&section, &item}) {
        // Both separators are refused on every platform. A zero byte is refused as well, because
        // it would end the name early wherever the path is passed on as a C string.
        if (n->empty() || *n == "." || *n == ".." || n->find_first_of("/\\") != std::string::npos ||
            n->find('\0') != std::string::npos) {
            throw PackError("item name " + section + "/" + item + " cannot be a file name");
        }
    }
}

void extractArchive(const ArchiveView& view, const fs::path& dir) {
    // All names are checked before the first write, so an archive with one bad name leaves no
    // files behind.
    for (const auto& e : view.Entries()) {
        checkFileName(e.section, e.item);
    }
    for (const auto& e : view.Entries()) {
        writeBinaryFile(dir / e.section / e.item, view.Bytes(e));
    }
}

}  // namespace zorbrix::pack
