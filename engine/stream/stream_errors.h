#pragma once

#include <stdexcept>
#include <string>

namespace zorbrix {

// Base of the engine's exceptions. ClassName gives the name the program log writes for it
// ("%S:%S" with the class name and the message).
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* ClassName() const noexcept { return "Exception"; }
};

#define ZORBRIX_EXCEPTION_CLASS(Name, Base)                               \
    class Name : public Base {                                            \
    public:                                                               \
        using Base::Base;                                                 \
        const char* ClassName() const noexcept override { return #Name; } \
    }

// Stream errors: files that cannot be opened or created, reads that run out of data, bad formats.
ZORBRIX_EXCEPTION_CLASS(EStreamError, Exception);
ZORBRIX_EXCEPTION_CLASS(EFOpenError, EStreamError);
ZORBRIX_EXCEPTION_CLASS(EFCreateError, EStreamError);
ZORBRIX_EXCEPTION_CLASS(EReadError, EStreamError);
ZORBRIX_EXCEPTION_CLASS(EWriteError, EStreamError);
// Level and interface stream format errors.
ZORBRIX_EXCEPTION_CLASS(EFLReadHeder, EStreamError);
ZORBRIX_EXCEPTION_CLASS(EFLReadTextures, EStreamError);
ZORBRIX_EXCEPTION_CLASS(EFLInterfacesCreat, EStreamError);
// A list read outside its bounds: "List index out of bounds (%d)".
ZORBRIX_EXCEPTION_CLASS(EListError, Exception);
ZORBRIX_EXCEPTION_CLASS(EDebug, Exception);

#undef ZORBRIX_EXCEPTION_CLASS

// "List index out of bounds (%d)" for the given index.
inline std::string ListIndexMessage(long long index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

// "Ошибка заголовка файла %s." — the header error of level and interface streams.
inline std::string HeaderErrorMessage(const std::string& fileName) {
    return "Ошибка заголовка файла " + fileName + ".";
}

}  // namespace zorbrix
