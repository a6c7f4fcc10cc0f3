// A tiny in-process component library: one class, one interface, counted objects and locks,
// and self-registration into the current user's registry.
#include <atomic>
#include <new>

#include "counter_component.h"
#include "platform/system/class_registration.h"
#include "platform/system/dyn_lib.h"

namespace {

using namespace zorbrix::platform;
using zorbrix::test::CLSID_Counter;
using zorbrix::test::ICounter;
using zorbrix::test::IID_ICounter;

// Raised and lowered by Counter's constructor and destructor, so an object counts until its last
// reference is released.
std::atomic<int> liveObjects{0};
// Counts the references to the factory and the LockServer calls together; DllCanUnloadNow needs
// both this and liveObjects at zero.
std::atomic<int> serverLocks{0};

class Counter final : public ICounter {
public:
    Counter() { ++liveObjects; }
    ~Counter() { --liveObjects; }

    // A successful query adds a reference that the caller must release; a refused one sets the
    // output to null and leaves the count alone.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ICounter) {
            *object = static_cast<ICounter*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        // The new count is kept in a local because refs_ no longer exists after the delete. Only
        // the call that brings it to zero destroys the object.
        std::uint32_t left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    std::int32_t Increment() override { return ++count_; }
    std::int32_t Value() override { return count_; }
    HRESULT GetName(BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = BstrFromUtf8("counter \xC3\xA9");
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT Rename(BSTR* name) override {
        if (!name)
            return E_POINTER;
        // The text must be copied before the string is freed. From then on the caller's old
        // pointer is dead, even if the new allocation fails and E_OUTOFMEMORY is returned.
        std::string old = Utf8FromBstr(*name);
        SysFreeString(*name);
        *name = BstrFromUtf8("renamed " + old);
        return *name ? S_OK : E_OUTOFMEMORY;
    }

private:
    // Starts at one: the creator owns the first reference and must release it.
    std::atomic<std::uint32_t> refs_{1};
    std::int32_t count_ = 0;
};

class Factory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is static; its references only keep the library loaded.
    std::uint32_t AddRef() override { return static_cast<std::uint32_t>(++serverLocks); }
    std::uint32_t Release() override { return static_cast<std::uint32_t>(--serverLocks); }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The nothrow form turns a failed allocation into a result code instead of an exception
        // crossing the library's boundary.
        Counter* counter = new (std::nothrow) Counter;
        if (!counter)
            return E_OUTOFMEMORY;
        // On success the count goes from 1 to 2, and the Release below leaves the caller's single
        // reference. With an unknown interface it goes from 1 to 0, so the same Release destroys
        // the counter.
        HRESULT hr = counter->QueryInterface(iid, object);
        counter->Release();
        return hr;
    }
    HRESULT LockServer(std::int32_t lock) override {
        if (lock)
            ++serverLocks;
        else
            --serverLocks;
        return S_OK;
    }
};

Factory factory;

}  // namespace

// On success the caller holds a factory reference, which keeps DllCanUnloadNow at S_FALSE until it
// is released.
ZORBRIX_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(clsid == CLSID_Counter))
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

ZORBRIX_COM_EXPORT HRESULT DllCanUnloadNow() {
    return liveObjects == 0 && serverLocks == 0 ? S_OK : S_FALSE;
}

ZORBRIX_COM_EXPORT HRESULT DllRegisterServer() {
    // The address of this very function leads to the file it was loaded from, so the library
    // registers its actual location without being told it.
    auto self = DynLib::PathOfAddress(reinterpret_cast<const void*>(&DllRegisterServer));
    if (!self)
        return SELFREG_E_CLASS;
    Registry registry = Registry::CurrentUser();
    ClassRegistration entry{CLSID_Counter, zorbrix::test::kCounterProgId, "Zorbrix test counter", *self};
    return RegisterComponentClass(registry, entry) ? S_OK : SELFREG_E_CLASS;
}

// The ProgID is passed along with the class so that its entry can go too, provided it still leads
// to this class.
ZORBRIX_COM_EXPORT HRESULT DllUnregisterServer() {
    Registry registry = Registry::CurrentUser();
    return UnregisterComponentClass(registry, CLSID_Counter, zorbrix::test::kCounterProgId) ? S_OK
                                                                                            : SELFREG_E_CLASS;
}
