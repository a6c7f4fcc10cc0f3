/*
 * Stores single game values as little-endian bytes behind a tagged Variant, converts between the
 * variant kinds, and keeps the list that owns the fields. SetValue converts first, then allocates
 * the buffer on the first write and marks the field changed; GetValue decodes the bytes and clears
 * that mark, so a read through GetItem or AsText clears it too. TGPData hands out raw pointers
 * that last until Clear, which also tells bound widgets and resets the game-wide variables behind
 * GameFields.
 */
#include "engine/stream/data_fields.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace zorbrix {

namespace {

// The case numbers follow the order of the alternatives in Variant, so a change to that list must
// be carried over here and into both conversions.
const char* typeName(const Variant& v) {
    switch (v.index()) {
        case 0:
            return "Integer";
        case 1:
            return "Boolean";
        case 2:
            return "Double";
        default:
            return "String";
    }
}

// Does not return, which lets the conversions call it inside a case and go on as if the value were
// valid.
[[noreturn]] void castError(const Variant& v, const char* to) {
    throw EVariantTypeCastError(std::string("Could not convert variant of type (") + typeName(v) +
                                ") into type (" + to + ")");
}

std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) {
        return {};
    }
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Lowest byte first whatever the machine's byte order: 0x01020304 is stored as 04 03 02 01. The
// caller must have sized the buffer to at least at + 4 bytes.
void put32(std::vector<std::uint8_t>& buffer, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) {
        buffer[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::int32_t get32(const std::vector<std::uint8_t>& buffer, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(buffer[at + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(v);
}

// General format with up to 15 significant digits: fixed notation while the value has at most
// 15 integer digits and is at least 0.00001, otherwise "1.5E20" / "1E-6".
std::string formatGeneral(double value) {
    if (value == 0.0) {
        return "0";
    }
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    char sci[64];
    // Fifteen significant digits, already rounded, so the exponent taken from this text is that of
    // the rounded value: 999999999999999.9 becomes 1.00000000000000e+15 and ends up as "1E15".
    std::snprintf(sci, sizeof sci, "%.14e", value);
    const char* e = std::strchr(sci, 'e');
    int exponent = std::atoi(e + 1);
    std::string mantissa(sci, static_cast<std::size_t>(e - sci));
    auto trimZeros = [](std::string s) {
        // Without a point the zeros belong to the integer part: 100000000000000 must keep all of
        // its zeros.
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') {
                s.pop_back();
            }
            if (!s.empty() && s.back() == '.') {
                s.pop_back();
            }
        }
        return s;
    };
    if (exponent < -5 || exponent >= 15) {
        return trimZeros(mantissa) + "E" + std::to_string(exponent);
    }
    char fixed[400];
    // The decimals fill up the same 15 digits: 1234.5 has exponent 3, so 11 decimals give
    // 1234.50000000000, trimmed to 1234.5. The exponent is between -5 and 14 here, which keeps the
    // precision within 0 to 19.
    std::snprintf(fixed, sizeof fixed, "%.*f", 14 - exponent, value);
    return trimZeros(fixed);
}

}  // namespace

std::int32_t VariantToInteger(const Variant& value) {
    switch (value.index()) {
        case 0:
            return std::get<std::int32_t>(value);
        case 1:
            return std::get<bool>(value) ? -1 : 0;
        case 2: {
            double d = std::nearbyint(std::get<double>(value));
            // Negated so that NaN, which fails both comparisons, is rejected as well. The range is
            // tested after rounding, so 2147483647.4 passes and 2147483647.5 does not.
            if (!(d >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
                  d <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
                castError(value, "Integer");
            }
            return static_cast<std::int32_t>(d);
        }
        default: {
            std::string s = trimmed(std::get<std::string>(value));
            // strtoll reports overflow through errno but does not clear it on success, so a
            // leftover value would reject a good number.
            errno = 0;
            char* end = nullptr;
            long long v = std::strtoll(s.c_str(), &end, 10);
            // Empty text needs its own test, because strtoll then stops at the terminator just as
            // it does after a full number. "12" with blanks around it passes, while "12.5" stops
            // at the point and throws.
            if (s.empty() || *end != '\0' || errno != 0 || v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                castError(value, "Integer");
            }
            return static_cast<std::int32_t>(v);
        }
    }
}

double VariantToDouble(const Variant& value) {
    switch (value.index()) {
        case 0:
            return std::get<std::int32_t>(value);
        case 1:
            return std::get<bool>(value) ? -1.0 : 0.0;
        case 2:
            return std::get<double>(value);
        default: {
            std::string s = trimmed(std::get<std::string>(value));
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            if (s.empty() || *end != '\0') {
                castError(value, "Double");
            }
            return d;
        }
    }
}

// The size set here is what SetValue allocates on the first write. An array starts at 0 and grows
// by 4 with each value.
TGPField::TGPField(TGPFieldBinding* widget, TGPFieldType type) : BoundWidget(widget), fieldType_(type) {
    switch (type) {
        case TGPFieldType::ftInteger:
            size_ = 4;
            break;
        case TGPFieldType::ftBoolean:
            size_ = 1;
            break;
        case TGPFieldType::ftFloat:
            size_ = 8;
            break;
        default:
            size_ = 0;
            break;
    }
}

bool SetValue(TGPField* field, const Variant& value) {
    if (field == nullptr) {
        return false;
    }
    // Conversion comes before any change to the field, so a value that throws leaves the buffer,
    // the set and the flag as they were.
    std::int32_t asInteger = 0;
    double asDouble = 0;
    switch (field->fieldType_) {
        case TGPFieldType::ftInteger:
        case TGPFieldType::ftBoolean:
        case TGPFieldType::ftArray:
            asInteger = VariantToInteger(value);
            break;
        case TGPFieldType::ftFloat:
            asDouble = VariantToDouble(value);
            break;
        default:
            break;
    }
    if (!field->hasBuffer_ && field->size_ != 0) {
        field->buffer_.assign(static_cast<std::size_t>(field->size_), 0);
        field->hasBuffer_ = true;
    }
    switch (field->fieldType_) {
        case TGPFieldType::ftInteger:
            put32(field->buffer_, 0, static_cast<std::uint32_t>(asInteger));
            break;
        case TGPFieldType::ftBoolean:
            // True converts to -1 and is stored as 0xFF; GetValue takes any nonzero byte as true.
            field->buffer_[0] = static_cast<std::uint8_t>(asInteger);
            break;
        case TGPFieldType::ftFloat: {
            std::uint64_t bits;
            std::memcpy(&bits, &asDouble, sizeof bits);
            put32(field->buffer_, 0, static_cast<std::uint32_t>(bits));
            put32(field->buffer_, 4, static_cast<std::uint32_t>(bits >> 32));
            break;
        }
        case TGPFieldType::ftArray: {
            std::size_t at = field->buffer_.size();
            field->buffer_.resize(at + 4);
            field->hasBuffer_ = true;
            field->size_ += 4;
            put32(field->buffer_, at, static_cast<std::uint32_t>(asInteger));
            // The list keeps duplicates and integers of any size, while the set has one bit for
            // each value 0 to 255: 19 sets bit 3 of byte 2.
            if (asInteger >= 0 && asInteger <= 255) {
                field->ValueSet[static_cast<std::size_t>(asInteger) / 8] |=
                    static_cast<std::uint8_t>(1u << (asInteger % 8));
            }
            break;
        }
        default:
            break;
    }
    field->Changed = true;
    return true;
}

// The first read after a write clears Changed, so when two readers test the flag, the second one
// misses the update.
Variant GetValue(TGPField* field) {
    if (field == nullptr) {
        return std::int32_t{1};
    }
    field->Changed = false;
    if (!field->hasBuffer_) {
        return std::int32_t{0};
    }
    switch (field->fieldType_) {
        case TGPFieldType::ftInteger:
            return get32(field->buffer_, 0);
        case TGPFieldType::ftBoolean:
            return field->buffer_[0] != 0;
        case TGPFieldType::ftFloat: {
            // Each half passes through an unsigned 32-bit type first; widening the signed result
            // of get32 directly would spread its sign bit over the upper half.
            std::uint64_t bits =
                static_cast<std::uint32_t>(get32(field->buffer_, 0)) |
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(get32(field->buffer_, 4))) << 32);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case TGPFieldType::ftArray: {
            // ReadIndex counts elements of four bytes: index 2 reads bytes 8 to 11. A negative
            // index wraps in the cast but is turned away before the offset is used.
            std::size_t at = static_cast<std::size_t>(field->ReadIndex) * 4;
            if (field->ReadIndex < 0 || at + 4 > field->buffer_.size()) {
                return std::int32_t{0};
            }
            return get32(field->buffer_, at);
        }
        default:
            return std::int32_t{0};
    }
}

std::int32_t ValueCount(TGPField* field) {
    if (field == nullptr) {
        return -1;
    }
    switch (field->FieldType()) {
        case TGPFieldType::ftInteger:
        case TGPFieldType::ftBoolean:
        case TGPFieldType::ftFloat:
            return 1;
        case TGPFieldType::ftArray:
            return field->Size() / 4;
        default:
            return 0;
    }
}

// An absent field needs no test of its own: ValueCount gives -1, so every index is out of range.
// An element may itself hold -1, so a caller that must tell the two apart compares with ValueCount
// first.
Variant GetItem(TGPField* field, std::int32_t index) {
    if (index < 0 || index >= ValueCount(field)) {
        return std::int32_t{-1};
    }
    field->ReadIndex = index;
    Variant v = GetValue(field);
    // Back to the first element, which a plain GetValue on an array then returns.
    field->ReadIndex = 0;
    return v;
}

// Size, buffer and flag must be reset together, since ValueCount relies on the size and GetValue
// on the other two. The next SetValue starts a new list at element 0.
void ClearArray(TGPField* field) {
    if (field == nullptr || field->fieldType_ != TGPFieldType::ftArray) {
        return;
    }
    field->buffer_.clear();
    field->buffer_.shrink_to_fit();
    field->hasBuffer_ = false;
    field->size_ = 0;
    field->ValueSet.fill(0);
}

void GetValueSet(TGPField* field, std::array<std::uint8_t, 32>& set) {
    if (field != nullptr) {
        set = field->ValueSet;
    }
}

bool InValueSet(const std::array<std::uint8_t, 32>& set, int value) {
    // The range test must come first, as it keeps the index within the 32 bytes; 255 is bit 7 of
    // byte 31.
    return value >= 0 && value <= 255 &&
           (set[static_cast<std::size_t>(value) / 8] & (1u << (value % 8))) != 0;
}

// A field never written reads as the integer 0, so it gives "0" or "false".
void AsText(TGPField* field, std::string& text) {
    if (field == nullptr) {
        return;
    }
    switch (field->FieldType()) {
        case TGPFieldType::ftInteger:
            text = std::to_string(VariantToInteger(GetValue(field)));
            break;
        case TGPFieldType::ftBoolean:
            text = VariantToInteger(GetValue(field)) != 0 ? "true" : "false";
            break;
        case TGPFieldType::ftFloat:
            text = formatGeneral(VariantToDouble(GetValue(field)));
            break;
        default:
            break;
    }
}

TGPFieldVariables& GameFields() {
    static TGPFieldVariables fields;
    return fields;
}

TGPData::~TGPData() {
    Clear();
}

// The vector may move its pointers as it grows, but the field itself stays put, so the address
// stored in the caller's variable is valid until Clear. The result is 0 in every case.
std::int32_t TGPData::AddField(TGPFieldBinding* widget, TGPFieldType type, TGPField*& field) {
    fields_.push_back(std::make_unique<TGPField>(widget, type));
    field = fields_.back().get();
    return 0;
}

// Null is dropped, so Get has no empty entries to return.
void TGPData::Add(std::unique_ptr<TGPField> field) {
    if (field) {
        fields_.push_back(std::move(field));
    }
}

TGPField* TGPData::Get(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw EListError(ListIndexMessage(index));
    }
    return fields_[static_cast<std::size_t>(index)].get();
}

void TGPData::Clear() {
    TGPFieldVariables& vars = GameFields();
    // Every member of TGPFieldVariables is listed; one added there needs an entry here, or it
    // would keep pointing at a freed field.
    TGPField** all[] = {&vars.fd_Level,      &vars.fd_Count,  &vars.fd_Life,
                        &vars.fd_Difficulty, &vars.fd_Prizes, &vars.fd_Count_1,
                        &vars.fd_FPS,        &vars.fd_Medals, &vars.fd_Rank};
    while (!fields_.empty()) {
        // Taken off the list before the widget is told, so a callback that looks at the list no
        // longer finds the field, though the object lives until the end of this pass.
        std::unique_ptr<TGPField> field = std::move(fields_.front());
        fields_.erase(fields_.begin());
        if (field->BoundWidget != nullptr) {
            field->BoundWidget->UnbindField(*field);
        }
        // A game-wide variable must never outlive the field it names.
        for (TGPField** v : all) {
            if (*v == field.get()) {
                *v = nullptr;
            }
        }
    }
}

}  // namespace zorbrix
