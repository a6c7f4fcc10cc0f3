/*
 * Translates between the raw words of a section and CodeInstruction values, and renders
 * instructions as text. decodeSection reads an opcode, picks the CodeOp, then lets that
 * operation's layout table drive readOperand over a SectionCursor. encodeInstruction checks an
 * instruction against the same table and writes the words back, so both directions share one
 * description of the format. Names take a length word followed by packed bytes in either
 * direction. checkOperands is a separate step, because the number of variables is known only after
 * every section of a unit has been decoded.
 */
#include "engine/script/code_instruction.h"

#include <array>

#include "engine/script/code_unit.h"

namespace zorbrix {

namespace {

using K = OperandKind;

// These tables list operand kinds in stored order. Decoding and encoding both reach them through
// operandLayout, so an edit here changes the stored format in both directions at once.
constexpr std::array<K, 2> kDeclareVar = {K::Name, K::Word};
constexpr std::array<K, 3> kPhantomBind = {K::Variable, K::Variable, K::Word};
constexpr std::array<K, 3> kPhantomSet = {K::Variable, K::Value, K::Value};
constexpr std::array<K, 3> kPhantomAttach = {K::Variable, K::Variable, K::Word};
constexpr std::array<K, 4> kObjectBindOwner = {K::Variable, K::Marker, K::Variable, K::Word};
constexpr std::array<K, 4> kObjectBindProperty = {K::Variable, K::Variable, K::Name, K::Word};
constexpr std::array<K, 3> kObjectCreate = {K::Variable, K::Value, K::Value};
// Shared by ObjectSplinter and ObjectSound, whose operands have the same stored shape.
constexpr std::array<K, 4> kObjectFour = {K::Variable, K::Value, K::Value, K::Value};

// The words an instruction begins with: the opcode and, in a group, the sub-operation.
struct Lead {
    std::int32_t opcode;
    std::int32_t sub;  // 0 when the instruction has none
};

// The inverse of phantomOp and objectOp. The three must change together, or an encoded instruction
// would decode as a different one. Both bind forms give 7 1 because they differ only in the word
// after v.
Lead leadOf(const CodeInstruction& in) {
    switch (in.op) {
        case CodeOp::Skip:
            return {in.word, 0};
        case CodeOp::DeclareVar:
            return {kWordDeclareVar, 0};
        case CodeOp::PhantomBind:
            return {kWordPhantomGroup, 1};
        case CodeOp::PhantomSet:
            return {kWordPhantomGroup, 2};
        case CodeOp::PhantomAttach:
            return {kWordPhantomGroup, 3};
        case CodeOp::PhantomOther:
            return {kWordPhantomGroup, in.word};
        case CodeOp::ObjectBindOwner:
        case CodeOp::ObjectBindProperty:
            return {kWordObjectGroup, 1};
        case CodeOp::ObjectCreate:
            return {kWordObjectGroup, 2};
        case CodeOp::ObjectSplinter:
            return {kWordObjectGroup, 3};
        case CodeOp::ObjectSound:
            return {kWordObjectGroup, 5};
        case CodeOp::ObjectOther:
            return {kWordObjectGroup, in.word};
    }
    return {in.word, 0};
}

// Numbers without a case become PhantomOther. encodeInstruction also uses this result to learn
// whether a sub-operation is defined.
CodeOp phantomOp(std::int32_t sub) {
    switch (sub) {
        case 1:
            return CodeOp::PhantomBind;
        case 2:
            return CodeOp::PhantomSet;
        case 3:
            return CodeOp::PhantomAttach;
        default:
            return CodeOp::PhantomOther;
    }
}

// Sub-operation 4 has no case, so 7 4 decodes as ObjectOther, as does any number other than 1, 2,
// 3 and 5.
CodeOp objectOp(std::int32_t sub) {
    switch (sub) {
        case 1:
            return CodeOp::ObjectBindOwner;  // the form is chosen by the word after v
        case 2:
            return CodeOp::ObjectCreate;
        case 3:
            return CodeOp::ObjectSplinter;
        case 5:
            return CodeOp::ObjectSound;
        default:
            return CodeOp::ObjectOther;
    }
}

// A forward-only reader over one section that throws ECodeUnitFormat rather than read past the
// end. pos_ never exceeds words_.size(), because it advances only after Need has confirmed the
// words are there, and the subtraction in Need relies on that. The cursor only views the words, so
// they must outlive it.
class SectionCursor {
public:
    explicit SectionCursor(std::span<const std::int32_t> words) : words_(words) {}

    bool AtEnd() const { return pos_ >= words_.size(); }
    std::size_t Position() const { return pos_; }

    std::int32_t Word(std::string_view what) {
        Need(1, what);
        return words_[pos_++];
    }
    // Does not advance. The distance counts from the next unread word, so Peek(0) would give the
    // word that Word returns next.
    std::int32_t Peek(std::size_t ahead, std::string_view what) const {
        if (pos_ + ahead >= words_.size()) {
            CutShort(what);
        }
        return words_[pos_ + ahead];
    }
    std::string Name(std::string_view what) {
        const std::int32_t length = Word(what);
        // The range test comes before codeNameWords, since a negative length cast to size_t would
        // turn into a huge count. Word has already stepped past the length, so the message uses
        // pos_ - 1 to point at it.
        if (length < 0 || length > kMaxCodeNameLength) {
            throw ECodeUnitFormat("word " + std::to_string(pos_ - 1) + ": name length " +
                                  std::to_string(length) + " outside 0.." +
                                  std::to_string(kMaxCodeNameLength) + " (" + std::string(what) + ")");
        }
        const std::size_t count = codeNameWords(length);
        Need(count, what);
        std::string text = unpackCodeName(words_.subspan(pos_), length);
        pos_ += count;
        return text;
    }

private:
    void Need(std::size_t n, std::string_view what) const {
        // Comparing with the words left, instead of testing pos_ + n, avoids overflow for a large
        // n.
        if (n > words_.size() - pos_) {
            CutShort(what);
        }
    }
    [[noreturn]] void CutShort(std::string_view what) const {
        throw ECodeUnitFormat("word " + std::to_string(pos_) + ": instruction cut short by the end of " +
                              "the section (" + std::string(what) + ")");
    }

    std::span<const std::int32_t> words_;
    std::size_t pos_ = 0;
};

CodeOperand readOperand(SectionCursor& cursor, OperandKind kind, std::string_view what) {
    switch (kind) {
        case K::Variable:
            return CodeOperand::Variable(cursor.Word(what));
        case K::Word:
            return CodeOperand::Plain(cursor.Word(what));
        case K::Marker:
            // The value can be dropped because decodeSection selects the owner layout only after
            // seeing -1 in this place.
            cursor.Word(what);
            return CodeOperand::Marker();
        case K::Name:
            return CodeOperand::Text(cursor.Name(what));
        case K::Value: {
            // The first word decides the form. The words -1, 100 give the literal 100, while 0, 1,
            // 88 give property "X" of variable 0: index 0, name length 1, and 88 as the byte for
            // X. Other negative words are taken as variable indices here and are left for
            // checkOperands to refuse.
            const std::int32_t k = cursor.Word(what);
            if (k == kWordLiteral) {
                return CodeOperand::LiteralValue(cursor.Word(what));
            }
            return CodeOperand::VariableValue(k, cursor.Name(what));
        }
    }
    return {};
}

[[noreturn]] void badOperands(const CodeInstruction& in, std::string_view why) {
    throw ECodeUnitFormat(std::string(codeOpName(in.op)) + ": " + std::string(why));
}

// Writes the byte length, then four bytes per word with the first byte lowest. "ABCDE" becomes 5,
// 0x44434241, 0x00000045.
void pushName(std::string_view text, std::vector<std::int32_t>& out) {
    out.push_back(static_cast<std::int32_t>(text.size()));
    std::uint32_t w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended, which
        // would set the higher bytes of the word as well.
        w |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * (i % 4));
        if (i % 4 == 3) {
            out.push_back(static_cast<std::int32_t>(w));
            w = 0;
        }
    }
    // Flushes a partly filled last word, its unused high bytes being zero. Decoding ignores those
    // bytes, so a section stored with other padding does not come back word for word after
    // decoding and encoding. An empty name writes only its length.
    if (text.size() % 4 != 0) {
        out.push_back(static_cast<std::int32_t>(w));
    }
}

}  // namespace

// Rounds up to whole words: length 0 needs 0 words, 4 needs 1 and 5 needs 2. The length must not
// be negative.
std::size_t codeNameWords(std::int32_t length) {
    return (static_cast<std::size_t>(length) + 3) / 4;
}

// Byte i sits in word i / 4, shifted by 8 * (i % 4) bits, so byte 5 is bits 8 to 15 of the second
// word. There is no bounds check here; SectionCursor::Name confirms the word count first.
std::string unpackCodeName(std::span<const std::int32_t> words, std::int32_t length) {
    std::string text(static_cast<std::size_t>(length), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto w = static_cast<std::uint32_t>(words[i / 4]);
        text[i] = static_cast<char>((w >> (8 * (i % 4))) & 0xFF);
    }
    return text;
}

// An empty layout means the instruction ends after its leading words. Whatever follows an unknown
// sub-operation is therefore decoded as new opcodes, not as its operands.
std::span<const OperandKind> operandLayout(CodeOp op) {
    switch (op) {
        case CodeOp::DeclareVar:
            return kDeclareVar;
        case CodeOp::PhantomBind:
            return kPhantomBind;
        case CodeOp::PhantomSet:
            return kPhantomSet;
        case CodeOp::PhantomAttach:
            return kPhantomAttach;
        case CodeOp::ObjectBindOwner:
            return kObjectBindOwner;
        case CodeOp::ObjectBindProperty:
            return kObjectBindProperty;
        case CodeOp::ObjectCreate:
            return kObjectCreate;
        case CodeOp::ObjectSplinter:
        case CodeOp::ObjectSound:
            return kObjectFour;
        case CodeOp::Skip:
        case CodeOp::PhantomOther:
        case CodeOp::ObjectOther:
            return {};
    }
    return {};
}

std::string_view codeOpName(CodeOp op) {
    switch (op) {
        case CodeOp::Skip:
            return "Skip";
        case CodeOp::DeclareVar:
            return "DeclareVar";
        case CodeOp::PhantomBind:
            return "PhantomBind";
        case CodeOp::PhantomSet:
            return "PhantomSet";
        case CodeOp::PhantomAttach:
            return "PhantomAttach";
        case CodeOp::PhantomOther:
            return "PhantomOther";
        case CodeOp::ObjectBindOwner:
            return "ObjectBind";
        case CodeOp::ObjectBindProperty:
            return "ObjectBindProperty";
        case CodeOp::ObjectCreate:
            return "ObjectCreate";
        case CodeOp::ObjectSplinter:
            return "ObjectSplinter";
        case CodeOp::ObjectSound:
            return "ObjectSound";
        case CodeOp::ObjectOther:
            return "ObjectOther";
    }
    return "?";
}

// Every pass consumes at least the opcode word, so the loop ends. The words 6 2 4 -1 100 0 1 88
// decode to one PhantomSet: 6 2 selects it, 4 is the variable, -1 100 the literal 100, and 0 1 88
// is property "X" of variable 0.
std::vector<CodeInstruction> decodeSection(std::span<const std::int32_t> words) {
    std::vector<CodeInstruction> out;
    SectionCursor cursor(words);
    while (!cursor.AtEnd()) {
        CodeInstruction in;
        in.position = cursor.Position();
        const std::int32_t lead = cursor.Word("opcode");
        if (lead == kWordDeclareVar) {
            in.op = CodeOp::DeclareVar;
        } else if (lead == kWordPhantomGroup || lead == kWordObjectGroup) {
            const std::int32_t sub = cursor.Word("sub-operation");
            in.op = lead == kWordPhantomGroup ? phantomOp(sub) : objectOp(sub);
            // Unknown sub-operations keep their number in word so that they can be encoded again.
            // For 7 1 the next unread word is v, so Peek(1) sees the one after it: 7 1 5 -1 0 3 is
            // the owner form, while 7 1 5 0 followed by a name and a class is the property form.
            if (in.op == CodeOp::PhantomOther || in.op == CodeOp::ObjectOther) {
                in.word = sub;
            } else if (in.op == CodeOp::ObjectBindOwner && cursor.Peek(1, "ObjectBind") != kWordLiteral) {
                in.op = CodeOp::ObjectBindProperty;
            }
        } else {
            in.op = CodeOp::Skip;
            in.word = lead;
        }
        const std::string_view what = codeOpName(in.op);
        for (OperandKind kind : operandLayout(in.op)) {
            in.operands.push_back(readOperand(cursor, kind, what));
        }
        out.push_back(std::move(in));
    }
    return out;
}

// All checks run before the first word is pushed, so a rejected instruction leaves out unchanged.
// The operand position is not used; the words simply go to the end of out.
void encodeInstruction(const CodeInstruction& in, std::vector<std::int32_t>& out) {
    const std::span<const OperandKind> layout = operandLayout(in.op);
    if (in.operands.size() != layout.size()) {
        badOperands(in, "expects " + std::to_string(layout.size()) + " operands, got " +
                            std::to_string(in.operands.size()));
    }
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const CodeOperand& o = in.operands[i];
        if (o.kind != layout[i]) {
            badOperands(in, "operand " + std::to_string(i + 1) + " has the wrong kind");
        }
        if (o.kind == K::Name || (o.kind == K::Value && !o.literal)) {
            if (o.name.size() > static_cast<std::size_t>(kMaxCodeNameLength)) {
                badOperands(in, "name longer than " + std::to_string(kMaxCodeNameLength) + " bytes");
            }
        }
        // A variable index of -1 in this slot would read back as the start of a literal. The other
        // negative indices are refused along with it.
        if (o.kind == K::Value && !o.literal && o.word < 0) {
            badOperands(in, "a value operand names the negative variable " + std::to_string(o.word));
        }
    }
    // Words that would read back as another instruction cannot be stored in these forms.
    switch (in.op) {
        case CodeOp::Skip:
            if (in.word == kWordDeclareVar || in.word == kWordPhantomGroup || in.word == kWordObjectGroup) {
                badOperands(in, "the word " + std::to_string(in.word) + " is an opcode");
            }
            break;
        case CodeOp::PhantomOther:
            if (phantomOp(in.word) != CodeOp::PhantomOther) {
                badOperands(in, "sub-operation " + std::to_string(in.word) + " is defined");
            }
            break;
        case CodeOp::ObjectOther:
            if (objectOp(in.word) != CodeOp::ObjectOther) {
                badOperands(in, "sub-operation " + std::to_string(in.word) + " is defined");
            }
            break;
        case CodeOp::ObjectBindProperty:
            if (in.operands[1].word == kWordLiteral) {
                badOperands(in, "variable -1 would read as the owner form");
            }
            break;
        default:
            break;
    }

    const Lead lead = leadOf(in);
    out.push_back(lead.opcode);
    // Tests the opcode and not lead.sub, because 0 can be a real unknown sub-operation:
    // PhantomOther with word 0 must be written as 6 0.
    if (lead.opcode == kWordPhantomGroup || lead.opcode == kWordObjectGroup) {
        out.push_back(lead.sub);
    }
    for (const CodeOperand& o : in.operands) {
        switch (o.kind) {
            case K::Variable:
            case K::Word:
                out.push_back(o.word);
                break;
            case K::Marker:
                out.push_back(kWordLiteral);
                break;
            case K::Name:
                pushName(o.name, out);
                break;
            case K::Value:
                if (o.literal) {
                    out.push_back(kWordLiteral);
                    out.push_back(o.word);
                } else {
                    out.push_back(o.word);
                    pushName(o.name, out);
                }
                break;
        }
    }
}

// The limit is exclusive, so a limit of 5 accepts indices 0 to 4. Only variable operands and
// values that name a variable are compared; literals and plain words may hold any number.
void checkOperands(std::span<const CodeInstruction> instructions, std::int32_t variableLimit) {
    for (const CodeInstruction& in : instructions) {
        for (const CodeOperand& o : in.operands) {
            const bool namesVariable = o.kind == K::Variable || (o.kind == K::Value && !o.literal);
            if (namesVariable && (o.word < 0 || o.word >= variableLimit)) {
                throw ECodeUnitFormat("word " + std::to_string(in.position) + ": " +
                                      std::string(codeOpName(in.op)) + " names variable " +
                                      std::to_string(o.word) + ", the unit has at most " +
                                      std::to_string(variableLimit));
            }
        }
    }
}

// Owner-form binds leave out the marker, so variable 5 bound to owner 0 with class 3 prints as
// "ObjectBind v5, v0, 3". Skipping the marker before the separator is added avoids an empty place
// between commas.
std::string formatInstruction(const CodeInstruction& in) {
    std::string s(codeOpName(in.op));
    if (in.op == CodeOp::Skip || in.op == CodeOp::PhantomOther || in.op == CodeOp::ObjectOther) {
        s += " " + std::to_string(in.word);
    }
    const char* separator = " ";
    for (const CodeOperand& o : in.operands) {
        if (o.kind == K::Marker) {
            continue;
        }
        s += separator;
        separator = ", ";
        switch (o.kind) {
            case K::Variable:
                s += "v" + std::to_string(o.word);
                break;
            case K::Word:
                s += std::to_string(o.word);
                break;
            case K::Name:
                s += "\"" + o.name + "\"";
                break;
            case K::Value:
                s += o.literal ? "#" + std::to_string(o.word) : "v" + std::to_string(o.word) + "." + o.name;
                break;
            case K::Marker:
                break;
        }
    }
    return s;
}

}  // namespace zorbrix
