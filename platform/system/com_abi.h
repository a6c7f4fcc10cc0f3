#pragma once

// The binary contract between the game and an in-process component library (Netquill): class
// identifiers, result codes, the two base interfaces, the library's entry points and the
// length-prefixed wide string. Header-only and free of any other project header, so that a
// library can be built against it alone.
//
// Only plain types cross the boundary: interface tables (no virtual destructor, so the table
// holds exactly the declared functions in order), integers, pointers and BSTRs. No C++ library
// object, exception or allocation of one side is ever handed to the other; BSTRs live in the
// one process-wide C heap, so either side may free what the other allocated.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace zorbrix::platform {

// ---- Identifiers -------------------------------------------------------------------------

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i) {
            if (a.Data4[i] != b.Data4[i])
                return false;
        }
        return true;
    }
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

namespace com_detail {
constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
constexpr bool ReadHex(std::string_view s, std::size_t at, std::size_t digits, std::uint32_t& out) {
    out = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        int v = HexValue(s[at + i]);
        if (v < 0)
            return false;
        out = out * 16 + static_cast<std::uint32_t>(v);
    }
    return true;
}
}  // namespace com_detail

// "{7FB3E3A1-829B-11D3-8032-00A0C941A56C}" (braces required, hex digits of either case).
constexpr std::optional<GUID> ParseGuid(std::string_view s) {
    if (s.size() != 38 || s[0] != '{' || s[37] != '}' || s[9] != '-' || s[14] != '-' || s[19] != '-' ||
        s[24] != '-') {
        return std::nullopt;
    }
    GUID g;
    std::uint32_t v = 0;
    if (!com_detail::ReadHex(s, 1, 8, v))
        return std::nullopt;
    g.Data1 = v;
    if (!com_detail::ReadHex(s, 10, 4, v))
        return std::nullopt;
    g.Data2 = static_cast<std::uint16_t>(v);
    if (!com_detail::ReadHex(s, 15, 4, v))
        return std::nullopt;
    g.Data3 = static_cast<std::uint16_t>(v);
    constexpr std::size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!com_detail::ReadHex(s, kBytePos[i], 2, v))
            return std::nullopt;
        g.Data4[i] = static_cast<std::uint8_t>(v);
    }
    return g;
}

// For identifiers written in the source: a bad literal stops the build.
consteval GUID MakeGuid(std::string_view s) {
    std::optional<GUID> g = ParseGuid(s);
    if (!g)
        throw "malformed GUID literal";
    return *g;
}

// Upper-case form with braces, as registry keys spell it.
inline std::string FormatGuid(const GUID& g) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "{";
    auto put = [&](std::uint32_t v, int digits) {
        for (int i = digits - 1; i >= 0; --i)
            out += kHex[(v >> (4 * i)) & 15];
    };
    put(g.Data1, 8);
    out += '-';
    put(g.Data2, 4);
    out += '-';
    put(g.Data3, 4);
    out += '-';
    put(g.Data4[0], 2);
    put(g.Data4[1], 2);
    out += '-';
    for (int i = 2; i < 8; ++i)
        put(g.Data4[i], 2);
    out += '}';
    return out;
}

// ---- Result codes ------------------------------------------------------------------------

using HRESULT = std::int32_t;

constexpr HRESULT MakeHresult(std::uint32_t bits) {
    return static_cast<HRESULT>(bits);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHresult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHresult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHresult(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = MakeHresult(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = MakeHresult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057u);
constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHresult(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHresult(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHresult(0x80040154u);
constexpr HRESULT REGDB_E_WRITEREGDB = MakeHresult(0x80040151u);
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHresult(0x800401F8u);
constexpr HRESULT CO_E_ERRORINDLL = MakeHresult(0x800401F9u);
constexpr HRESULT SELFREG_E_CLASS = MakeHresult(0x80040201u);

constexpr bool Succeeded(HRESULT hr) {
    return hr >= 0;
}
constexpr bool Failed(HRESULT hr) {
    return hr < 0;
}

// ---- Interfaces --------------------------------------------------------------------------

// {00000000-0000-0000-C000-000000000046}
constexpr IID IID_IUnknown = MakeGuid("{00000000-0000-0000-C000-000000000046}");
// {00000001-0000-0000-C000-000000000046}
constexpr IID IID_IClassFactory = MakeGuid("{00000001-0000-0000-C000-000000000046}");

// An object is released through Release, never deleted through an interface pointer; the
// destructor is protected so that a `delete` through one does not compile.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
    // `outer` must be null (no aggregation): CLASS_E_NOAGGREGATION otherwise.
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    // Nonzero locks the library in memory, zero releases one lock.
    virtual HRESULT LockServer(std::int32_t lock) = 0;

protected:
    ~IClassFactory() = default;
};

// ---- Library entry points ----------------------------------------------------------------

extern "C" {
using DllGetClassObjectFn = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();  // S_OK when no object or lock is alive
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
}

constexpr const char* kDllGetClassObjectName = "DllGetClassObject";
constexpr const char* kDllCanUnloadNowName = "DllCanUnloadNow";
constexpr const char* kDllRegisterServerName = "DllRegisterServer";
constexpr const char* kDllUnregisterServerName = "DllUnregisterServer";

// Put in front of each of the four entry point definitions of a component library.
#define ZORBRIX_COM_EXPORT extern "C" __attribute__((visibility("default")))

// ---- Wide strings ------------------------------------------------------------------------

// UTF-16 text whose byte length is stored in the 32-bit word just before the first character
// and which ends in a zero character. Null is the empty string.
using BSTR = char16_t*;

namespace com_detail {
constexpr std::size_t kBstrHeader = sizeof(std::uint32_t);
// Keeps the byte length well inside the 32-bit length word.
constexpr std::uint32_t kBstrMaxChars = 0x3FFFFFFFu;
}  // namespace com_detail

// A copy of `length` characters of `text`; with a null `text`, zeroed characters. Null when
// out of memory or too long.
inline BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length) {
    if (length > com_detail::kBstrMaxChars)
        return nullptr;
    const std::size_t bytes = std::size_t{length} * sizeof(char16_t);
    void* block = std::malloc(com_detail::kBstrHeader + bytes + sizeof(char16_t));
    if (!block)
        return nullptr;
    const std::uint32_t byteLength = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &byteLength, sizeof byteLength);
    BSTR s = reinterpret_cast<BSTR>(static_cast<unsigned char*>(block) + com_detail::kBstrHeader);
    if (text) {
        std::memcpy(s, text, bytes);
    } else {
        std::memset(s, 0, bytes);
    }
    s[length] = u'\0';
    return s;
}

// A copy of a zero-terminated text; null for a null text.
inline BSTR SysAllocString(const char16_t* text) {
    if (!text)
        return nullptr;
    std::size_t n = 0;
    while (text[n] != u'\0')
        ++n;
    if (n > com_detail::kBstrMaxChars)
        return nullptr;
    return SysAllocStringLen(text, static_cast<std::uint32_t>(n));
}

inline void SysFreeString(BSTR s) {
    if (s)
        std::free(reinterpret_cast<unsigned char*>(s) - com_detail::kBstrHeader);
}

inline std::uint32_t SysStringByteLen(const char16_t* s) {
    if (!s)
        return 0;
    std::uint32_t byteLength = 0;
    std::memcpy(&byteLength, reinterpret_cast<const unsigned char*>(s) - com_detail::kBstrHeader,
                sizeof byteLength);
    return byteLength;
}

inline std::uint32_t SysStringLen(const char16_t* s) {
    return SysStringByteLen(s) / sizeof(char16_t);
}

// Frees the old string and stores a copy; false (old string kept) when out of memory.
inline bool SysReAllocStringLen(BSTR* s, const char16_t* text, std::uint32_t length) {
    BSTR fresh = SysAllocStringLen(text, length);
    if (!fresh)
        return false;
    SysFreeString(*s);
    *s = fresh;
    return true;
}

// UTF-8 to a new BSTR. Malformed bytes become U+FFFD. Null only when out of memory (an empty
// text gives an empty, non-null BSTR).
inline BSTR BstrFromUtf8(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            std::size_t need = (c >= 0xC2 && c <= 0xDF)   ? 2
                               : (c >= 0xE0 && c <= 0xEF) ? 3
                               : (c >= 0xF0 && c <= 0xF4) ? 4
                                                          : 0;
            if (need && i + need <= text.size()) {
                std::uint32_t v = c & (0xFF >> (need + 1));
                bool ok = true;
                for (std::size_t k = 1; k < need; ++k) {
                    const unsigned char t = static_cast<unsigned char>(text[i + k]);
                    if ((t & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    v = (v << 6) | (t & 0x3F);
                }
                const std::uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
                if (ok && v >= minimum[need] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
                    cp = v;
                    len = need;
                }
            }
        }
        if (cp >= 0x10000) {
            wide += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            wide += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<char16_t>(cp);
        }
        i += len;
    }
    if (wide.size() > com_detail::kBstrMaxChars)
        return nullptr;
    return SysAllocStringLen(wide.data(), static_cast<std::uint32_t>(wide.size()));
}

// A BSTR (or any UTF-16 text of known length) to UTF-8; unpaired surrogates become U+FFFD.
inline std::string Utf8FromUtf16(const char16_t* text, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        std::uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

inline std::string Utf8FromBstr(const char16_t* s) {
    return s ? Utf8FromUtf16(s, SysStringLen(s)) : std::string();
}

// Owns one BSTR.
class UniqueBstr {
public:
    UniqueBstr() = default;
    explicit UniqueBstr(BSTR s) : s_(s) {}
    UniqueBstr(const UniqueBstr&) = delete;
    UniqueBstr& operator=(const UniqueBstr&) = delete;
    UniqueBstr(UniqueBstr&& other) noexcept : s_(other.Release()) {}
    UniqueBstr& operator=(UniqueBstr&& other) noexcept {
        if (this != &other)
            reset(other.Release());
        return *this;
    }
    ~UniqueBstr() { SysFreeString(s_); }

    BSTR get() const { return s_; }
    BSTR Release() {
        BSTR s = s_;
        s_ = nullptr;
        return s;
    }
    void reset(BSTR s = nullptr) {
        SysFreeString(s_);
        s_ = s;
    }
    // For out-parameters: frees the current string and hands out the slot.
    BSTR* Out() {
        reset();
        return &s_;
    }
    std::uint32_t size() const { return SysStringLen(s_); }
    std::string Utf8() const { return Utf8FromBstr(s_); }

private:
    BSTR s_ = nullptr;
};

// ---- Interface references ----------------------------------------------------------------

// Holds one reference to an interface: AddRef on copy, Release on destruction.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over a reference the caller already owns (e.g. from QueryInterface).
    static ComPtr Adopt(T* p) {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_)
            p_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    ComPtr& operator=(ComPtr other) noexcept {
        T* old = p_;
        p_ = other.p_;
        other.p_ = old;
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() {
        if (p_) {
            T* old = p_;
            p_ = nullptr;
            old->Release();
        }
    }
    T* Detach() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    // For out-parameters of type void**: releases the current reference first.
    void** Out() {
        reset();
        return reinterpret_cast<void**>(&p_);
    }

private:
    T* p_ = nullptr;
};

}  // namespace zorbrix::platform
