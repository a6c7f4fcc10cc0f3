// The library's entry points: the class factory, the unload question and self-registration.
#include <atomic>
#include <filesystem>
#include <memory>

#include "netquill/internet_game.h"
#include "netquill/library_state.h"
#include "platform/system/class_registration.h"
#include "platform/system/dyn_lib.h"

namespace zorbrix::netquill {
namespace {

// Makes game objects for COM. Release does not delete the factory, because it is a static object;
// its count matters only to DllCanUnloadNow.
class InternetGameFactory final : public platform::IClassFactory {
public:
    HRESULT QueryInterface(platform::REFIID iid, void** object) override {
        if (!object) {
            return platform::E_POINTER;
        }
        if (iid == platform::IID_IUnknown || iid == platform::IID_IClassFactory) {
            *object = static_cast<platform::IClassFactory*>(this);
            // The caller receives its own reference and must release it, or the library stays
            // loaded.
            AddRef();
            return platform::S_OK;
        }
        *object = nullptr;
        return platform::E_NOINTERFACE;
    }
    // The factory is one static object; its count only tells whether someone still holds it.
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override { return --refs_; }

    HRESULT CreateInstance(platform::IUnknown* outer, platform::REFIID iid, void** object) override {
        if (!object) {
            return platform::E_POINTER;
        }
        *object = nullptr;
        // The object cannot be made part of an outer one. The result pointer is already null here,
        // as it is on the out-of-memory path.
        if (outer) {
            return platform::CLASS_E_NOAGGREGATION;
        }
        std::unique_ptr<TInternetGame> game;
        // Running out of memory becomes a result code, since a C++ exception must not cross a COM
        // call.
        try {
            game = std::make_unique<TInternetGame>();
        } catch (const std::bad_alloc&) {
            return platform::E_OUTOFMEMORY;
        }
        // The new object starts with a count of 1. A successful query makes it 2 and the Release
        // below brings it back to 1 for the caller; a failed query leaves 1, so the same Release
        // destroys the object.
        HRESULT hr = game->QueryInterface(iid, object);
        game.release()->Release();  // drops the creation reference; the caller's one remains
        return hr;
    }
    HRESULT LockServer(std::int32_t lock) override {
        // Any nonzero argument adds a lock and zero takes one away, so calls must come in pairs.
        LibraryState::Get().LockCount += lock ? 1 : -1;
        return platform::S_OK;
    }

    std::uint32_t Refs() const { return refs_; }

private:
    std::atomic<std::uint32_t> refs_{0};
};

// Built on the first call and shared by all later ones.
InternetGameFactory& factory() {
    static InternetGameFactory instance;
    return instance;
}

std::filesystem::path thisLibrary() {
    // The address of a function in this library leads to the library's own file, not to the
    // program that loaded it. Either failure gives an empty path instead of an exception.
    auto file = platform::DynLib::PathOfAddress(reinterpret_cast<const void*>(&factory));
    if (!file) {
        return {};
    }
    std::error_code ec;
    auto path = std::filesystem::canonical(*file, ec);
    return ec ? std::filesystem::path() : path;
}

}  // namespace
}  // namespace zorbrix::netquill

using namespace zorbrix;

ZORBRIX_COM_EXPORT platform::HRESULT DllGetClassObject(platform::REFCLSID clsid, platform::REFIID iid,
                                                       void** object) {
    if (!object) {
        return platform::E_POINTER;
    }
    *object = nullptr;
    // Only one class is served here. For it, the factory's QueryInterface checks the interface and
    // adds the caller's reference.
    if (!(clsid == netquill::CLSID_InternetGame)) {
        return platform::CLASS_E_CLASSNOTAVAILABLE;
    }
    return netquill::factory().QueryInterface(iid, object);
}

ZORBRIX_COM_EXPORT platform::HRESULT DllCanUnloadNow() {
    const auto& st = netquill::LibraryState::Get();
    // Unloading is allowed only with no live game object, no lock and no held factory. Dropping
    // one of these tests could unload code that a client still calls.
    return st.ObjectCount == 0 && st.LockCount <= 0 && netquill::factory().Refs() == 0 ? platform::S_OK
                                                                                       : platform::S_FALSE;
}

ZORBRIX_COM_EXPORT platform::HRESULT DllRegisterServer() {
    auto path = netquill::thisLibrary();
    // Checked before the registry is touched, so a failed lookup writes nothing.
    if (path.empty()) {
        return platform::SELFREG_E_CLASS;
    }
    auto& registry = netquill::LibraryState::Get().Registry();
    platform::ClassRegistration entry;
    entry.clsid = netquill::CLSID_InternetGame;
    entry.progId = netquill::kInternetGameProgId;
    entry.description = netquill::kInternetGameDescription;
    entry.libraryPath = path;
    // Tells COM to run the objects in a single-threaded apartment.
    entry.threadingModel = "Apartment";
    if (!platform::RegisterComponentClass(registry, entry)) {
        return platform::SELFREG_E_CLASS;
    }
    if (!platform::RegisterTypeLibrary(registry, netquill::LIBID_R_Internet, "1.0", "R_Internet Library",
                                       path)) {
        return platform::SELFREG_E_CLASS;
    }
    return platform::S_OK;
}

ZORBRIX_COM_EXPORT platform::HRESULT DllUnregisterServer() {
    auto& registry = netquill::LibraryState::Get().Registry();
    bool ok = platform::UnregisterComponentClass(registry, netquill::CLSID_InternetGame,
                                                 netquill::kInternetGameProgId);
    // The call stands before "&& ok" so that the type library is removed even when removing the
    // class failed.
    ok = platform::UnregisterTypeLibrary(registry, netquill::LIBID_R_Internet) && ok;
    return ok ? platform::S_OK : platform::SELFREG_E_CLASS;
}
