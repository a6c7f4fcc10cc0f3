/*
 * Moves level records between structs and bytes by passing an IO object down through nested
 * templates, from a level to its groups and placements or from a game record to its panels.
 * kReading picks the branches where the two directions differ, mainly in how lists grow. Read
 * errors stay in the ByteReader instead of being thrown here: loops stop once Ok() is false, and
 * the caller has to test it, because a record may then be half filled. Changing the order of the
 * calls changes the stored format.
 */
#pragma once

// The level stream's record layout, written once for both directions: each Layout function
// walks a record's fields in stream order with an IO that either reads them (LayoutReader) or
// writes them (LayoutWriter).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/stream/byte_reader.h"
#include "engine/stream/byte_writer.h"
#include "engine/stream/level_records.h"

namespace zorbrix::level_layout {

// Smallest stored sizes, used to reject counts that cannot fit in the bytes left.
inline constexpr std::size_t kPanelMinSize = 4 + 6 * 4 + 4 + 4;
inline constexpr std::size_t kStringMinSize = 4;
// Twenty-two 32-bit fields (88), eight single bytes (8), one double (8) and two empty strings (8)
// give 112. A field added to LayoutPlacement has to be counted here as well.
inline constexpr std::size_t kPlacementMinSize = 112;
// A group key and the count of an empty placement list.
inline constexpr std::size_t kGroupMinSize = 8;
inline constexpr std::size_t kElementSize = 8;
inline constexpr std::size_t kIndexEntrySize = 16;
// Panels nest; deeper data is treated as damaged rather than followed.
inline constexpr int kMaxPanelDepth = 64;

class LayoutReader {
public:
    static constexpr bool kReading = true;
    explicit LayoutReader(ByteReader& in) : in_(in) {}
    ByteReader& In() { return in_; }
    bool Ok() const { return in_.Ok(); }
    void Fail(const char* field, const char* reason) { in_.Fail(field, reason); }

    void I32(std::int32_t& v, const char* field) { v = in_.I32(field); }
    void U8(std::uint8_t& v, const char* field) { v = in_.U8(field); }
    // Any nonzero byte reads as true, and the writer stores true as 1, so a stored 5 is written
    // back as 1.
    void Bool(bool& v, const char* field) { v = in_.U8(field) != 0; }
    void F64(double& v, const char* field) { v = in_.F64(field); }
    void Text(std::string& v, const char* field) { v = in_.String(field); }
    void Unused32(const char* field) { in_.Skip(4, field); }
    void Unused8(const char* field) { in_.Skip(1, field); }
    void UnusedBytes(std::size_t n, const char* field) { in_.Skip(n, field); }
    void UnusedText(const char* field) { in_.String(field); }

    // A count that is negative or that needs more bytes than are left fails the reader.
    std::int32_t Count(std::int32_t /*stored*/, std::size_t minSize, const char* field) {
        std::int32_t n = in_.I32(field);
        if (in_.Failed()) {
            return 0;
        }
        if (n < 0) {
            in_.Fail(field, "negative count");
            return 0;
        }
        // With 36-byte panels and 100 bytes left, a count of 2 needs 72 and passes, while 3 needs
        // 108 and fails. The 64-bit product cannot wrap.
        if (static_cast<std::uint64_t>(n) * minSize > in_.Remaining()) {
            in_.Fail(field, "count past the end");
            return 0;
        }
        return n;
    }

private:
    ByteReader& in_;
};

// Mirrors the LayoutReader calls so that the same templates compile for both. Ok() is constantly
// true, so loops run to their end. Unused fields are written as zeros or an empty text, so their
// former contents are not carried over.
class LayoutWriter {
public:
    static constexpr bool kReading = false;
    explicit LayoutWriter(ByteWriter& out) : out_(out) {}
    bool Ok() const { return true; }
    void Fail(const char*, const char*) {}

    void I32(const std::int32_t& v, const char*) { out_.I32(v); }
    void U8(const std::uint8_t& v, const char*) { out_.U8(v); }
    void Bool(const bool& v, const char*) { out_.U8(v ? 1 : 0); }
    void F64(const double& v, const char*) { out_.F64(v); }
    void Text(const std::string& v, const char*) { out_.String(v); }
    void Unused32(const char*) { out_.I32(0); }
    void Unused8(const char*) { out_.U8(0); }
    void UnusedBytes(std::size_t n, const char*) { out_.Zeros(n); }
    void UnusedText(const char*) { out_.String({}); }
    // Returns the count it wrote, which lets LayoutLevel run one group loop in both directions.
    std::int32_t Count(std::int32_t stored, std::size_t, const char*) {
        out_.I32(stored);
        return stored;
    }

private:
    ByteWriter& out_;
};

// Reads into or writes a vector: count, then the elements.
template <class IO, class Vec, class Each>
void Sequence(IO& io, Vec& v, std::size_t minSize, const char* field, Each each) {
    // The size is passed for the writer; the reader ignores it and returns the stored count, or 0
    // after a failure, which leaves the vector empty.
    std::int32_t n = io.Count(static_cast<std::int32_t>(v.size()), minSize, field);
    if constexpr (IO::kReading) {
        v.clear();
        v.reserve(static_cast<std::size_t>(n));
        // Ok() is tested before each element, so a failure ends the loop; the element being read
        // at that moment stays in the vector.
        for (std::int32_t i = 0; i < n && io.Ok(); ++i) {
            v.emplace_back();
            each(v.back());
        }
    } else {
        for (auto& e : v) {
            each(e);
        }
    }
}

// As Sequence, for a list that is absent when the stored count is 0.
template <class IO, class Opt, class Each>
void OptionalSequence(IO& io, Opt& v, std::size_t minSize, const char* field, Each each) {
    if constexpr (IO::kReading) {
        std::int32_t n = io.Count(0, minSize, field);
        // Clears earlier contents even on failure, so a zero or rejected count leaves the list
        // absent.
        v.reset();
        if (n == 0 || !io.Ok()) {
            return;
        }
        v.emplace();
        v->reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n && io.Ok(); ++i) {
            v->emplace_back();
            each(v->back());
        }
    } else {
        // An absent list and an empty one both store 0, so an empty list reads back as absent.
        std::int32_t n = v ? static_cast<std::int32_t>(v->size()) : 0;
        io.Count(n, minSize, field);
        if (v) {
            for (auto& e : *v) {
                each(e);
            }
        }
    }
}

template <class IO, class Panel>
void LayoutPanel(IO& io, Panel& p, int depth) {
    // The outermost panels are depth 1, so 64 levels are followed and a panel at depth 65 fails
    // the reader, which ends the enclosing loops.
    if (depth > kMaxPanelDepth) {
        io.Fail("panel", "panels nested too deeply");
        return;
    }
    io.I32(p.IDClass, "panel class");
    io.UnusedBytes(6 * 4, "panel");
    io.UnusedText("panel text");
    Sequence(io, p.SubPanels, kPanelMinSize, "sub-panel count",
             [&](auto& child) { LayoutPanel(io, child, depth + 1); });
}

template <class IO, class Game>
void LayoutGameRecord(IO& io, Game& g) {
    io.Text(g.PixSetName, "PixSetName");
    io.Bool(g.UseInterfaceScript, "UseInterfaceScript");
    io.Unused8("game record");
    io.I32(g.FieldLeft, "FieldLeft");
    io.I32(g.FieldTop, "FieldTop");
    io.I32(g.FieldWidth, "FieldWidth");
    io.I32(g.FieldHeight, "FieldHeight");
    io.Unused32("game record");
    Sequence(io, g.Panels, kPanelMinSize, "panel count", [&](auto& panel) { LayoutPanel(io, panel, 1); });
    OptionalSequence(io, g.Fonts, kStringMinSize, "font count", [&](auto& font) { io.Text(font, "font"); });
}

template <class IO, class Block>
void LayoutIdentification(IO& io, Block& b) {
    io.Text(b.Text1, "identification");
    io.I32(b.Number1, "identification");
    io.F64(b.Value1, "identification");
    io.Text(b.Text2, "identification");
    io.I32(b.Number2, "identification");
    io.F64(b.Value2, "identification");
}

// The flag and three unused bytes fill one 32-bit slot, which puts the offset at byte 8 and makes
// the entry 4 + 1 + 3 + 4 + 4 = 16 bytes, the value of kIndexEntrySize.
template <class IO, class Entry>
void LayoutIndexEntry(IO& io, Entry& e) {
    io.I32(e.Key, "level key");
    io.U8(e.LevelFlag, "LevelFlag");
    io.UnusedBytes(3, "level index entry");
    io.I32(e.Offset, "level offset");
    io.Unused32("level index entry");
}

template <class IO, class Placement>
void LayoutPlacement(IO& io, Placement& p) {
    io.I32(p.IDClass, "IDClass");
    io.U8(p.Media, "Media");
    io.U8(p.CPBMoving, "CPBMoving");
    io.U8(p.TicksPerRotate, "TicksPerRotate");
    io.U8(p.ProcessingEvents, "ProcessingEvents");
    io.Text(p.MDName, "MDName");
    io.I32(p.MaxSpeed, "MaxSpeed");
    io.F64(p.MaxSpeedUp, "MaxSpeedUp");
    io.U8(p.ConnectWeapon, "ConnectWeapon");
    io.I32(p.CurrentWeapon, "CurrentWeapon");
    io.I32(p.SizeWeapon, "SizeWeapon");
    io.Text(p.IDWeapon, "IDWeapon");
    io.U8(p.DefaultSlide, "DefaultSlide");
    io.I32(p.Toughness, "Toughness");
    io.U8(p.Rotate, "Rotate");
    io.I32(p.PriceForDeath, "PriceForDeath");
    io.I32(p.MinDamage, "MinDamage");
    io.I32(p.MaxDamage, "MaxDamage");
    io.I32(p.AddParamInt1, "AddParamInt1");
    io.I32(p.AddParamInt2, "AddParamInt2");
    io.I32(p.AddParamInt3, "AddParamInt3");
    io.I32(p.X, "X");
    io.I32(p.Y, "Y");
    io.Unused32("placement");
    io.Unused32("placement");
    io.I32(p.Column, "Column");
    io.I32(p.OrderType, "OrderType");
    io.Unused32("placement");
    io.Unused32("placement");
    io.I32(p.OrderParam, "OrderParam");
    io.I32(p.Weight, "Weight");
    io.Bool(p.Keep, "Keep");
    // Stored last although the class definition keeps it before MaxSpeed.
    io.I32(p.MinSpeed, "MinSpeed");
}

template <class IO, class Level>
void LayoutLevel(IO& io, Level& l) {
    io.Unused32("level record");
    // No count is stored: the loop runs over what the record's container already holds, so the
    // size of that container is part of the format.
    for (auto& f : l.SpeedFactors) {
        io.F64(f, "SpeedFactors");
    }
    io.Unused32("level record");
    io.I32(l.PrizePercent, "PrizePercent");
    io.I32(l.MonsterPercent, "MonsterPercent");
    io.I32(l.MonsterLimit, "MonsterLimit");
    // Groups are appended as read, one per stored group even when keys repeat.
    std::int32_t groups = io.Count(static_cast<std::int32_t>(l.Groups.Count()), kGroupMinSize, "group count");
    for (std::int32_t g = 0; g < groups && io.Ok(); ++g) {
        // Split at compile time: reading creates groups through Add, while writing fetches
        // existing ones by position and not by key, so groups with equal keys are each written.
        if constexpr (IO::kReading) {
            std::int32_t key = 0;
            io.I32(key, "group key");
            TStructurNation_1& group = l.Groups.Add(key);
            Sequence(io, group.Placements, kPlacementMinSize, "placement count", [&](auto& p) {
                // Sequence adds an empty pointer, so the object has to be created before
                // LayoutPlacement dereferences it.
                p = std::make_shared<TGPGObj_1>();
                LayoutPlacement(io, *p);
            });
        } else {
            const TStructurNation_1& group = l.Groups.Group(static_cast<std::size_t>(g));
            io.I32(group.Key, "group key");
            Sequence(io, group.Placements, kPlacementMinSize, "placement count",
                     [&](const auto& p) { LayoutPlacement(io, *p); });
        }
    }
    io.Text(l.LevelName, "LevelName");
    io.UnusedText("level record");
    io.UnusedText("level record");
    OptionalSequence(io, l.Elements, kElementSize, "element count", [&](auto& e) {
        io.I32(e.IDClass, "element class");
        io.Unused32("element");
    });
    // These fields come after lists and texts of variable length, so they are reached by walking
    // the record and not at a fixed offset.
    io.I32(l.BallLimit, "BallLimit");
    io.I32(l.PaddleLine, "PaddleLine");
    io.I32(l.Group5Limit, "Group5Limit");
    io.I32(l.HoldTicks, "HoldTicks");
    io.I32(l.BarrierTicks, "BarrierTicks");
    io.I32(l.ChargeMax, "ChargeMax");
}

}  // namespace zorbrix::level_layout
