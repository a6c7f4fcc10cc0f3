// Items that are plain values: texts of the languages, game constants, pictures, waves, raw
// items, the music list and the status display script.
#include <cstring>
#include <limits>

#include "engine/stream/byte_writer.h"
#include "platform/text/codepage.h"
#include "sound/wave_reader.h"
#include "tools/pack/compile_context.h"

namespace zorbrix::pack {

namespace {

// The limits are held in 64 bits because they are the range arguments of a.Integer, and results
// are cast to std::int32_t afterwards. The range passed in is what keeps that cast from losing
// bits.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Text goes through ByteWriter::String instead of being copied raw, so a single text has the same
// stored form as one entry of stringList.
std::vector<std::uint8_t> longString(const std::string& bytes) {
    ByteWriter w;
    w.String(bytes);
    return w.Take();
}

// %04X pads to at least four digits and grows when needed: 0x41 gives "U+0041" and 0x1F600 gives
// "U+1F600". Even eight digits with the prefix and terminator need 11 bytes, so the buffer of 16
// holds any 32-bit value.
std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// UTF-8 source text into the 8-bit code page of its language.
std::optional<std::string> encode(CompileContext& ctx, const Node& at, const std::string& utf8,
                                  platform::CodePage page) {
    // Failure comes in two kinds: malformed UTF-8, reported with its byte offset, and a valid
    // character that the code page lacks, reported by its code. In both cases the error is already
    // in ctx.diag when nullopt is returned, so callers just add no item.
    auto r = platform::encodeToCodePage(utf8, page);
    if (r.Ok()) {
        return r.bytes;
    }
    if (r.error->invalidUtf8) {
        ctx.diag.Error(at.at, "text is not valid UTF-8 at byte " + std::to_string(r.error->offset));
    } else {
        ctx.diag.Error(at.at, "character " + hex(r.error->character) + " cannot be written in code page " +
                                  std::to_string(static_cast<int>(page)));
    }
    return std::nullopt;
}

// Reading goes on after a bad line so that one run reports all the faulty lines of a block, but
// the result is all or nothing: a missing line would shift the entries after it. A block without
// children gives an empty vector, which counts as success.
std::optional<std::vector<std::string>> lines(CompileContext& ctx, const Node& block,
                                              platform::CodePage page) {
    std::vector<std::string> out;
    bool ok = true;
    for (const Node& l : block.children) {
        ArgReader a(l, ctx.diag);
        if (l.key != "line") {
            ctx.diag.Error(l.at, "a list holds \"line\" statements, not \"" + l.key + "\"");
            ok = false;
            continue;
        }
        if (!a.ExpectCount(1, 1)) {
            ok = false;
            continue;
        }
        auto e = encode(ctx, l, l.args[0].text, page);
        if (!e) {
            ok = false;
            continue;
        }
        out.push_back(*e);
    }
    if (!ok) {
        return std::nullopt;
    }
    return out;
}

// The entry count comes first as an I32, then the strings in order. {"a", "b"} is written as 2,
// "a", "b", and an empty list is just the count 0.
std::vector<std::uint8_t> stringList(const std::vector<std::string>& items) {
    ByteWriter w;
    w.I32(static_cast<std::int32_t>(items.size()));
    for (const std::string& s : items) {
        w.String(s);
    }
    return w.Take();
}

// CR LF goes between lines and not after the last one: {"a", "b"} becomes "a\r\nb". An empty
// vector and a single empty line both give an empty string.
std::string textBlock(const std::vector<std::string>& items) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        joined += (i ? "\r\n" : "") + items[i];
    }
    return joined;
}

// text KEY "..." / list KEY { line ... } / block KEY { line ... } with the key suffix given.
void compileTextStatements(CompileContext& ctx, const Node& block, const std::string& suffix,
                           platform::CodePage page) {
    // Statements are independent: one that fails adds nothing and the loop moves on. The suffix is
    // appended to the key as it stands, so the key Title inside language 409 becomes the item
    // Title_409, while compileStrings passes an empty suffix and keeps Title.
    for (const Node& n : block.children) {
        ArgReader a(n, ctx.diag);
        if (n.key == "text") {
            if (!a.ExpectCount(2, 2)) {
                continue;
            }
            if (auto e = encode(ctx, n, n.args[1].text, page)) {
                ctx.items.Add("Strings", n.args[0].text + suffix, longString(*e), n.at, ctx.diag);
            }
        } else if (n.key == "list" || n.key == "block") {
            if (!a.ExpectCount(1, 1)) {
                continue;
            }
            // Both forms read their children through lines() and differ only in storage: a list
            // keeps its entries apart behind a count, a block is joined into one string.
            if (auto l = lines(ctx, n, page)) {
                ctx.items.Add("Strings", n.args[0].text + suffix,
                              n.key == "list" ? stringList(*l) : longString(textBlock(*l)), n.at, ctx.diag);
            }
        } else {
            ctx.diag.Error(n.at, "unknown statement \"" + n.key + "\" among texts (text, list, block)");
        }
    }
}

// A RIFF file has its tag in bytes 0 to 3, a size in bytes 4 to 7 and the form type in bytes 8 to
// 11. The length test must stay first, as it keeps memcmp from reading past the end of a short or
// empty file.
bool isWave(const std::vector<std::uint8_t>& b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
           std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// Names that compileDefaults accepts with one integer and stores as one I32. The comparison is
// exact, including case. TypeIG can also be set by a pack statement in the level compiler, and
// giving it in both places is a duplicate item error.
const char* const kIntegerDefaults[] = {"AverageFactor",
                                        "SizeLevel",
                                        "MinCountForTopList",
                                        "IntervalTimer",
                                        "SKB",
                                        "SS",
                                        "SGCB",
                                        "CCP",
                                        "SA",
                                        "FH",
                                        "UF",
                                        "TL",
                                        "TypeIG"};

}  // namespace

// The language code serves twice: it selects the code page and, as written, forms the key suffix.
// It is checked before the children are read, so an unknown code gives one error and none of its
// texts are compiled.
void compileLanguage(CompileContext& ctx, const Statement& st) {
    const Node& n = *st.node;
    ArgReader a(n, ctx.diag);
    if (!a.ExpectCount(1, 1)) {
        return;
    }
    auto enc = platform::languageEncoding(n.args[0].text);
    if (!enc) {
        ctx.diag.Error(n.at, "\"" + n.args[0].text + "\" is not a language code (409, 407, 40C, 419)");
        return;
    }
    compileTextStatements(ctx, n, "_" + n.args[0].text, enc->codePage);
}

// Without an argument the texts are encoded in the Western page, 1252. An argument of 1250 or 1251
// selects another page, and any other number ends the block with an error before its texts are
// read.
void compileStrings(CompileContext& ctx, const Statement& st) {
    const Node& n = *st.node;
    ArgReader a(n, ctx.diag);
    if (!a.ExpectCount(0, 1)) {
        return;
    }
    platform::CodePage page = platform::CodePage::Western;
    if (!n.args.empty()) {
        auto v = a.Integer(0, 0, 65535);
        if (!v) {
            return;
        }
        if (*v == 1251) {
            page = platform::CodePage::Cyrillic;
        } else if (*v == 1250) {
            page = platform::CodePage::CentralEuropean;
        } else if (*v != 1252) {
            ctx.diag.Error(n.at, "code page " + std::to_string(*v) + " is not one of 1250, 1251, 1252");
            return;
        }
    }
    compileTextStatements(ctx, n, "", page);
}

// Each child statement becomes one item of the Default section, named after its keyword. The
// single integers of kIntegerDefaults are tried first, then the two constants that hold several
// numbers.
void compileDefaults(CompileContext& ctx, const Statement& st) {
    for (const Node& n : st.node->children) {
        ArgReader a(n, ctx.diag);
        ByteWriter w;
        // Records that the name was recognised, not that its value was good. A known constant with
        // a wrong argument count or value must skip the branches below, or it would also be
        // reported as not being a game constant.
        bool known = false;
        for (const char* k : kIntegerDefaults) {
            if (n.key == k) {
                known = true;
                if (!a.ExpectCount(1, 1)) {
                    break;
                }
                if (auto v = a.Integer(0, kIntMin, kIntMax)) {
                    w.I32(static_cast<std::int32_t>(*v));
                    ctx.items.Add("Default", n.key, w.Take(), n.at, ctx.diag);
                }
            }
        }
        if (known) {
            continue;
        }
        if (n.key == "SpeedDifficulty") {
            // per difficulty: the speed limit of balls and other objects, then of the paddle
            if (!a.ExpectCount(6, 6)) {
                continue;
            }
            bool ok = true;
            // All six arguments are read even after one fails, so each gets its own check. The 0
            // written for a failed one never reaches the table, because ok then holds back the
            // whole item. A good item is six I32 values, 24 bytes.
            for (std::size_t i = 0; i < 6; ++i) {
                auto v = a.Integer(i, kIntMin, kIntMax);
                ok = ok && v;
                w.I32(v ? static_cast<std::int32_t>(*v) : 0);
            }
            if (ok) {
                ctx.items.Add("Default", n.key, w.Take(), n.at, ctx.diag);
            }
        } else if (n.key == "SuperSpeedup") {
            if (!a.ExpectCount(3, 3)) {
                continue;
            }
            bool ok = true;
            // Three doubles in argument order, 24 bytes in all, with the same rule as above: one
            // failed value keeps the whole item out.
            for (std::size_t i = 0; i < 3; ++i) {
                auto v = a.Real(i);
                ok = ok && v;
                w.F64(v ? *v : 0.0);
            }
            if (ok) {
                ctx.items.Add("Default", n.key, w.Take(), n.at, ctx.diag);
            }
        } else {
            ctx.diag.Error(n.at, "\"" + n.key + "\" is not a game constant");
        }
    }
}

namespace {

// Turns the reader's error code into the words shown in brackets by compileGenericItem. kWaveOk
// has a text too, because a wave that reads well but has a DataSize of 0 is rejected there as
// well.
std::string waveProblem(const TWaveReader& wave) {
    switch (wave.Error) {
        case kWaveOk:
            return "no samples";
        case kWaveNoRiff:
            return "no RIFF header";
        case kWaveNoWave:
            return "not a WAVE file";
        case kWaveDataPastEnd:
            return "its data runs past the end of the file";
        case kWaveBadPcm:
            return "a PCM format block that does not add up";
        case kWaveAdpcm:
            return "ADPCM, which the game does not decode";
        case kWaveUnknownFormat:
            return "no format chunk, or a format the game does not know";
        default:
            return "reader error " + std::to_string(wave.Error);
    }
}

}  // namespace

// The keyword picks the form: picture, wave, or otherwise the raw item with four arguments.
// Nothing is added to the table until the arguments and, for waves, the content have passed their
// checks.
void compileGenericItem(CompileContext& ctx, const Statement& st) {
    const Node& n = *st.node;
    ArgReader a(n, ctx.diag);
    if (n.key == "picture") {
        // The first two arguments go to AddPicture as they are and PictureArgs reads from index 2,
        // so three to five arguments leave it one to three.
        if (a.ExpectCount(3, 5)) {
            if (auto ref = ctx.PictureArgs(n, 2)) {
                ctx.AddPicture(st, n.args[0].text, n.args[1].text, *ref);
            }
        }
        return;
    }
    if (n.key == "wave") {
        if (!a.ExpectCount(2, 2)) {
            return;
        }
        auto path = ctx.Resolve(st, n.args[1].text);
        if (!path) {
            return;
        }
        auto bytes = readBinaryFile(*path);
        // The header test comes first so that a file of another type gets a plain message; the
        // full reader below then judges format and data.
        if (!isWave(bytes)) {
            ctx.diag.Error(n.at, "\"" + n.args[1].text + "\" is not a RIFF/WAVE file");
            return;
        }
        // The game's own reader decides: what builds, plays.
        ByteReader in(bytes);
        TWaveReader wave;
        if (!wave.Read(&in) || wave.DataSize == 0) {
            ctx.diag.Error(n.at, "\"" + n.args[1].text + "\" is not a PCM wave the game can play (" +
                                     waveProblem(wave) + ")");
            return;
        }
        // The file is stored whole, headers included, not as decoded samples. The move has to come
        // after the reader is done, since the reader works on this same buffer.
        ctx.items.Add("Wav", n.args[0].text, std::move(bytes), n.at, ctx.diag);
        return;
    }
    // item SECTION NAME file "path" | int N | text "..."
    if (!a.ExpectCount(4, 4)) {
        return;
    }
    // Section and item name are used as written, without a check against the known sections.
    // ItemTable places a section it does not list after the listed ones.
    const std::string& kind = n.args[2].text;
    const std::string& value = n.args[3].text;
    if (kind == "file") {
        if (auto path = ctx.Resolve(st, value)) {
            ctx.items.Add(n.args[0].text, n.args[1].text, readBinaryFile(*path), n.at, ctx.diag);
        }
    } else if (kind == "int") {
        // Index 3 is the value itself: the arguments Cfg Speed int 5 give the item Speed in
        // section Cfg, holding 5 as an I32.
        if (auto v = a.Integer(3, kIntMin, kIntMax)) {
            ByteWriter w;
            w.I32(static_cast<std::int32_t>(*v));
            ctx.items.Add(n.args[0].text, n.args[1].text, w.Take(), n.at, ctx.diag);
        }
    } else if (kind == "text") {
        // Raw texts belong to no language, so they are encoded in the Western page, as
        // compileStrings does by default.
        if (auto e = encode(ctx, n, value, platform::CodePage::Western)) {
            ctx.items.Add(n.args[0].text, n.args[1].text, longString(*e), n.at, ctx.diag);
        }
    } else {
        ctx.diag.Error(n.at, "an item is given as file, int or text, not \"" + kind + "\"");
    }
}

// All music statements end up in one MIDI_List item, in statement order. With no statements the
// item is left out altogether, not written as an empty list. The name check runs only when
// looseMidi is set, and a name that fails it is reported but stays in the list.
void compileMusicList(CompileContext& ctx, const std::vector<Statement>& music) {
    if (music.empty()) {
        return;
    }
    std::vector<std::string> names;
    for (const Statement& st : music) {
        ArgReader a(*st.node, ctx.diag);
        if (!a.ExpectCount(1, 1)) {
            continue;
        }
        const std::string& name = st.node->args[0].text;
        if (ctx.looseMidi && !ctx.looseMidi->count(name)) {
            ctx.diag.Error(st.node->at,
                           "music \"" + name + "\" is not among the MIDI files of the content folder");
        }
        names.push_back(name);
    }
    ctx.items.Add("Strings", "MIDI_List", stringList(names), music.front().node->at, ctx.diag);
}

// The blocks are joined in the order given, so one with lines a and b followed by one with line c
// gives "a\r\nb\r\nc". A block with a bad line contributes nothing, its error being already
// recorded, and the item is attributed to the first block.
void compileHudScript(CompileContext& ctx, const std::vector<Statement>& huds) {
    if (huds.empty()) {
        return;
    }
    std::vector<std::string> all;
    for (const Statement& st : huds) {
        if (auto l = lines(ctx, *st.node, platform::CodePage::Western)) {
            all.insert(all.end(), l->begin(), l->end());
        }
    }
    ctx.items.Add("Strings", "Script_Interface", longString(textBlock(all)), huds.front().node->at, ctx.diag);
}

}  // namespace zorbrix::pack
