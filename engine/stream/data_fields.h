#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/stream/stream_errors.h"

namespace zorbrix {

// A tagged value as the fields take and give it.
using Variant = std::variant<std::int32_t, bool, double, std::string>;

// A value that cannot be converted to the type asked for.
class EVariantTypeCastError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EVariantTypeCastError"; }
};

// Conversions as the fields apply them: a Boolean is -1 or 0 as a number; a double becomes an
// integer rounded to nearest, halves to even; a text must hold a number. Throws
// EVariantTypeCastError otherwise (also for a double outside the 32-bit range).
std::int32_t VariantToInteger(const Variant& value);
double VariantToDouble(const Variant& value);

enum class TGPFieldType : std::uint8_t {
    ftNo = 0,
    ftString = 1,
    ftInteger = 2,
    ftBoolean = 3,
    ftFloat = 4,
    ftDate = 5,
    ftTime = 6,
    ftBytes = 7,
    ftMemo = 8,
    ftGraphic = 9,
    ftArray = 10,
};

class TGPField;

// A status display widget bound to the field it was created for; told when the field goes.
class TGPFieldBinding {
public:
    virtual void UnbindField(TGPField& field) = 0;

protected:
    virtual ~TGPFieldBinding() = default;
};

// One typed game value (or, for ftArray, a growing list of integers and the set of the values
// 0..255 among them) with a changed flag for the widgets that show it.
class TGPField {
public:
    TGPField(TGPFieldBinding* widget, TGPFieldType type);

    TGPFieldBinding* BoundWidget = nullptr;
    TGPFieldType FieldType() const { return fieldType_; }
    std::int32_t Size() const { return size_; }
    bool HasBuffer() const { return hasBuffer_; }
    const std::vector<std::uint8_t>& Buffer() const { return buffer_; }
    bool Changed = false;
    std::int32_t ReadIndex = 0;
    std::array<std::uint8_t, 32> ValueSet{};

private:
    friend bool SetValue(TGPField* field, const Variant& value);
    friend Variant GetValue(TGPField* field);
    friend void ClearArray(TGPField* field);

    TGPFieldType fieldType_;
    std::int32_t size_ = 0;
    bool hasBuffer_ = false;
    std::vector<std::uint8_t> buffer_;
};

// Field operations; each accepts an absent field (nullptr).
// False for an absent field; throws EVariantTypeCastError for a value of the wrong kind.
bool SetValue(TGPField* field, const Variant& value);
// The integer 1 for an absent field, 0 for a field never written.
Variant GetValue(TGPField* field);
// -1 absent; 1 for integer, Boolean and float fields; the element count of an array; 0 otherwise.
std::int32_t ValueCount(TGPField* field);
// Element Index of an array field; the integer -1 outside it.
Variant GetItem(TGPField* field, std::int32_t index);
void ClearArray(TGPField* field);
// The array's value set; Set unchanged for an absent field.
void GetValueSet(TGPField* field, std::array<std::uint8_t, 32>& set);
bool InValueSet(const std::array<std::uint8_t, 32>& set, int value);
// Decimal integer, "true"/"false", or the float in general format with up to 15 digits; other
// types (and an absent field) leave Text as it was.
void AsText(TGPField* field, std::string& text);

// The game-wide field variables (one per process), refilled whenever a game is created.
struct TGPFieldVariables {
    TGPField* fd_Level = nullptr;
    TGPField* fd_Count = nullptr;
    TGPField* fd_Life = nullptr;
    TGPField* fd_Difficulty = nullptr;
    TGPField* fd_Prizes = nullptr;
    TGPField* fd_Count_1 = nullptr;
    TGPField* fd_FPS = nullptr;
    TGPField* fd_Medals = nullptr;
    TGPField* fd_Rank = nullptr;
};
TGPFieldVariables& GameFields();

// The ordered list of fields; owns them.
class TGPData {
public:
    TGPData() = default;
    ~TGPData();
    TGPData(const TGPData&) = delete;
    TGPData& operator=(const TGPData&) = delete;

    // Creates a field of Type bound to Widget (may be null), appends it, stores it in Field.
    std::int32_t AddField(TGPFieldBinding* widget, TGPFieldType type, TGPField*& field);
    void Add(std::unique_ptr<TGPField> field);
    // Throws EListError "List index out of bounds (%d)".
    TGPField* Get(std::int32_t index) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(fields_.size()); }
    // Unbinds each field's widget, frees the fields, and sets every game-wide field variable
    // that named one of them to absent.
    void Clear();

private:
    std::vector<std::unique_ptr<TGPField>> fields_;
};

}  // namespace zorbrix
