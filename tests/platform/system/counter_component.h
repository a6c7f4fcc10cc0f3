#pragma once

#include <cstdint>

#include "platform/system/com_abi.h"

// The interface of the small component library built for the tests: a counter with a name.
namespace zorbrix::test {

using platform::BSTR;
using platform::HRESULT;

constexpr platform::CLSID CLSID_Counter = platform::MakeGuid("{5C0A6E10-3D2B-4F1E-9A7C-2B61D4E8F001}");
constexpr platform::IID IID_ICounter = platform::MakeGuid("{5C0A6E11-3D2B-4F1E-9A7C-2B61D4E8F001}");
constexpr const char* kCounterProgId = "ZorbrixTest.Counter";

struct ICounter : platform::IUnknown {
    virtual std::int32_t Increment() = 0;
    virtual std::int32_t Value() = 0;
    // A new string the caller frees.
    virtual HRESULT GetName(BSTR* name) = 0;
    // Frees the caller's string and hands back a new one: "renamed " + the old text.
    virtual HRESULT Rename(BSTR* name) = 0;

protected:
    ~ICounter() = default;
};

}  // namespace zorbrix::test
