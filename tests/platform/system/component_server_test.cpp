/*
 * Runs the whole life of a component library through the server functions: registration, object
 * creation, use through interfaces, unloading and unregistration. RegisterServer has the library
 * write its own entries, CreateInstance then finds the library through those entries and asks it
 * for an object, and FreeUnusedLibraries drops it once it reports that nothing is in use. Registry
 * and library are joined by the folder named in ZORBRIX_CONFIG_DIR, which must therefore be set
 * before a test registers anything. The other tests enter faulty or competing registrations and
 * check the result codes.
 */
#include "platform/system/component_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "counter_component.h"
#include "platform/system/class_registration.h"
#include "platform/system/dyn_lib.h"
#include "platform/system/temp_folder.h"

namespace zorbrix::platform {
namespace {

using test::CLSID_Counter;
using test::ICounter;
using test::IID_ICounter;

// The component library's own DllRegisterServer writes into the current user's registry, so
// each test points that at a fresh folder.
class ComponentServerTest : public ::testing::Test {
protected:
    // The old value is copied into a string at once, because setenv may invalidate the pointer
    // that getenv returned.
    void SetUp() override {
        if (const char* old = std::getenv("ZORBRIX_CONFIG_DIR"))
            saved_ = old;
        ::setenv("ZORBRIX_CONFIG_DIR", dir_.Path().c_str(), 1);
    }
    // Loaded libraries outlast a test, so unused ones are dropped here to let the next test start
    // with a fresh load. This also runs when an ASSERT has ended the test early.
    void TearDown() override {
        FreeUnusedLibraries();
        if (saved_)
            ::setenv("ZORBRIX_CONFIG_DIR", saved_->c_str(), 1);
        else
            ::unsetenv("ZORBRIX_CONFIG_DIR");
    }
    Registry Store() const { return Registry(dir_.Path()); }
    static std::filesystem::path Library() { return ZORBRIX_TEST_COUNTER_LIBRARY; }

    test::TempFolder dir_;
    // Empty when the variable was not set at all, which TearDown restores by unsetting it; a
    // variable set to an empty text is put back as such.
    std::optional<std::string> saved_;
};

TEST_F(ComponentServerTest, RegisteringWritesTheClassEntries) {
    ASSERT_EQ(RegisterServer(Library()), S_OK);
    Registry r = Store();
    const std::string key = "Software\\Classes\\CLSID\\{5C0A6E10-3D2B-4F1E-9A7C-2B61D4E8F001}";
    EXPECT_EQ(r.ReadString(key, ""), "Zorbrix test counter");
    auto path = r.ReadString(key + "\\InprocServer32", "");
    ASSERT_TRUE(path.has_value());
    // The library works out its own path from a loaded address, so the entry is compared with the
    // resolved form of the path.
    EXPECT_EQ(std::filesystem::path(*path), std::filesystem::canonical(Library()));
    EXPECT_EQ(r.ReadString(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(r.ReadString(key + "\\ProgID", ""), "ZorbrixTest.Counter");
    EXPECT_EQ(r.ReadString("Software\\Classes\\ZorbrixTest.Counter\\CLSID", ""),
              "{5C0A6E10-3D2B-4F1E-9A7C-2B61D4E8F001}");
    // The lookup ignores case: the name was registered as ZorbrixTest.Counter.
    EXPECT_EQ(ClsidFromProgId(r, "zorbrixtest.counter"), CLSID_Counter);

    ASSERT_EQ(UnregisterServer(Library()), S_OK);
    EXPECT_FALSE(r.KeyExists(key));
    EXPECT_FALSE(r.KeyExists("Software\\Classes\\ZorbrixTest.Counter"));
    // Unregistering removes the class's own keys but leaves the parent they share with other
    // classes.
    EXPECT_TRUE(r.KeyExists("Software\\Classes"));
}

TEST_F(ComponentServerTest, CreatedObjectsShareOneLoadedLibraryAndStringsCrossBothWays) {
    ASSERT_EQ(RegisterServer(Library()), S_OK);
    ComPtr<ICounter> first, second;
    ASSERT_EQ(CreateInstance(Store(), CLSID_Counter, IID_ICounter, first.Out()), S_OK);
    ASSERT_EQ(CreateInstance(Store(), CLSID_Counter, IID_ICounter, second.Out()), S_OK);
    EXPECT_EQ(first->Increment(), 1);
    EXPECT_EQ(first->Increment(), 2);
    // Each creation gives a separate object: the first stands at 2 while the second has not been
    // touched.
    EXPECT_EQ(second->Value(), 0);

    UniqueBstr name;
    ASSERT_EQ(first->GetName(name.Out()), S_OK);
    EXPECT_EQ(name.Utf8(), "counter \xC3\xA9");
    BSTR mine = BstrFromUtf8("mine");  // freed by the library
    ASSERT_EQ(first->Rename(&mine), S_OK);
    EXPECT_EQ(Utf8FromBstr(mine), "renamed mine");
    SysFreeString(mine);  // allocated by the library

    // Interfaces the object does not have.
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(first->QueryInterface(IID_IUnknown, unknown.Out()), S_OK);
    // Starts as a non-null value, its own address, so the null check below proves that the failed
    // query cleared it.
    void* none = &none;
    EXPECT_EQ(first->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    // While any object lives the library stays loaded.
    EXPECT_EQ(FreeUnusedLibraries(), 0u);
    // The first object has two references, first and unknown, and goes only when both are reset.
    // The second object then still holds the library.
    first.reset();
    unknown.reset();
    EXPECT_EQ(FreeUnusedLibraries(), 0u);
    EXPECT_EQ(second->Increment(), 1);
    second.reset();
    // The result is the number of libraries dropped: one now that the last object is gone, none on
    // the repeated call.
    EXPECT_EQ(FreeUnusedLibraries(), 1u);
    EXPECT_EQ(FreeUnusedLibraries(), 0u);

    // And it loads again on the next creation.
    ComPtr<ICounter> third;
    ASSERT_EQ(CreateInstance(Store(), CLSID_Counter, IID_ICounter, third.Out()), S_OK);
    EXPECT_EQ(third->Increment(), 1);
}

TEST_F(ComponentServerTest, FailuresComeBackAsResultCodes) {
    void* object = &object;
    EXPECT_EQ(CreateInstance(Store(), CLSID_Counter, IID_ICounter, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    // The class is not registered yet, so E_POINTER here shows that the missing output pointer is
    // reported ahead of the failed lookup.
    EXPECT_EQ(CreateInstance(Store(), CLSID_Counter, IID_ICounter, nullptr), E_POINTER);

    ASSERT_EQ(RegisterServer(Library()), S_OK);
    // The library does create a counter here; it refuses the unknown interface and the counter is
    // destroyed again.
    EXPECT_EQ(
        CreateInstance(Store(), CLSID_Counter, MakeGuid("{00000000-0000-0000-0000-0000000000AB}"), &object),
        E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    // A class whose library entry points elsewhere, or is not absolute.
    Registry r = Store();
    const CLSID other = MakeGuid("{5C0A6E10-3D2B-4F1E-9A7C-2B61D4E8F0FF}");
    // Registration demands an absolute path but not an existing file, so the missing library shows
    // up only when an object is created.
    ASSERT_TRUE(RegisterComponentClass(r, {other, "", "gone", dir_.Path() / "missing.so"}));
    std::string error;
    EXPECT_EQ(CreateInstance(r, other, IID_ICounter, &object, &error), CO_E_DLLNOTFOUND);
    EXPECT_FALSE(error.empty());
    // Written straight into the registry, since RegisterComponentClass refuses a relative path, as
    // the last check shows.
    ASSERT_TRUE(r.WriteString(ClassKeyPath(other) + "\\InprocServer32", "", "libcounter.so"));
    EXPECT_EQ(CreateInstance(r, other, IID_ICounter, &object), REGDB_E_CLASSNOTREG);
    // Registered with the counter's library, which offers no such class.
    ASSERT_TRUE(RegisterComponentClass(r, {other, "", "wrong", Library()}));
    EXPECT_EQ(CreateInstance(r, other, IID_ICounter, &object), CLASS_E_CLASSNOTAVAILABLE);

    EXPECT_EQ(RegisterServer("relative/libcounter.so"), E_INVALIDARG);
    EXPECT_EQ(RegisterServer(dir_.Path() / "missing.so"), CO_E_DLLNOTFOUND);
    EXPECT_FALSE(RegisterComponentClass(r, {other, "", "x", "relative.so"}));
}

TEST_F(ComponentServerTest, LibraryWithoutEntryPointsIsReported) {
    // The test program's own C library is a shared library with none of the four functions.
    auto libc = DynLib::PathOfAddress(reinterpret_cast<const void*>(&std::getenv));
    ASSERT_TRUE(libc.has_value());
    // The file exists and loads, so the code differs from the CO_E_DLLNOTFOUND of a missing
    // library.
    EXPECT_EQ(RegisterServer(*libc), CO_E_ERRORINDLL);
    Registry r = Store();
    ASSERT_TRUE(RegisterComponentClass(r, {CLSID_Counter, "", "libc", *libc}));
    void* object = nullptr;
    EXPECT_EQ(CreateInstance(r, CLSID_Counter, IID_ICounter, &object), CO_E_ERRORINDLL);
}

TEST_F(ComponentServerTest, UnregisteringKeepsAProgIdThatNamesAnotherClass) {
    Registry r = Store();
    const CLSID other = MakeGuid("{5C0A6E10-3D2B-4F1E-9A7C-2B61D4E8F0EE}");
    ASSERT_TRUE(RegisterComponentClass(r, {other, "ZorbrixTest.Counter", "newer", Library()}));
    // The counter class was never registered here, yet removing it succeeds. The ProgID stays
    // because its entry leads to the other class.
    ASSERT_TRUE(UnregisterComponentClass(r, CLSID_Counter, "ZorbrixTest.Counter"));
    EXPECT_EQ(ClsidFromProgId(r, "ZorbrixTest.Counter"), other);
    ASSERT_TRUE(RegisterTypeLibrary(r, other, "1.0", "Test Library", Library()));
    EXPECT_EQ(r.ReadString("Software\\Classes\\TypeLib\\" + FormatGuid(other) + "\\1.0", ""), "Test Library");
    // No version is passed: the whole key of the type library goes, with the 1.0 entry below it.
    ASSERT_TRUE(UnregisterTypeLibrary(r, other));
    EXPECT_FALSE(r.KeyExists("Software\\Classes\\TypeLib\\" + FormatGuid(other)));
}

}  // namespace
}  // namespace zorbrix::platform
