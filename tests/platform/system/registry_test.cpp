/*
 * Tests Registry and RegistryIniFile on store files in temporary folders, including what separate
 * processes see of each other's changes. Forked children work through their own Registry objects
 * and report by exit code, which the parent collects and checks. Other tests damage, cut or block
 * the store on disk, then look at the values still readable and the warnings or errors given. The
 * ini class is tested over the same stores, with its sections seen as subkeys.
 */
#include "platform/system/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/system/registry_ini_file.h"
#include "platform/system/temp_folder.h"

namespace zorbrix::platform {
namespace {

using test::TempFolder;

// Reads the raw bytes without going through Registry, so tests can look at the store as it is on
// disk. A missing file gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& p, std::string_view data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Runs `body` in a child process and returns its exit status; the child never returns into
// the test framework.
template <typename Body>
pid_t StartChild(Body body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // The code stays 1 when the body throws, so the bodies use other numbers for their own
        // failures.
        int code = 1;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    return pid;
}

// Gives -1 when the wait fails or the child was ended by a signal, so a crash cannot pass for exit
// code 0.
int WaitChild(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Warnings {
    std::vector<std::string> messages;
    // The handler keeps a pointer to this object, so the object must stay in place and outlive the
    // Registry that uses it. The tests declare it before the Registry for that reason.
    Registry::WarningHandler Handler() {
        return [this](std::string_view m) { messages.emplace_back(m); };
    }
};

TEST(Registry, ValuesOfEveryTypeSurviveARestartOfTheProcess) {
    TempFolder dir;
    pid_t writer = StartChild([&] {
        Registry r(dir.Path() / "store");
        // Written with outer backslashes and other capitals, yet it must reach the same key as the
        // plain paths below. The empty name is a value of its own.
        bool ok = r.WriteString("\\SOFTWARE\\Zorbrix\\Zorbrix2\\", "", "/opt/zorbrix/") &&
                  r.WriteInteger("Software\\Zorbrix\\Zorbrix2", "CheckInternet", -7) &&
                  r.WriteBinary("Software\\Zorbrix\\Zorbrix2", "Blob", {0, 255, 10}) &&
                  r.CreateKey("Software\\Zorbrix\\Zorbrix2\\Local Top List");
        return ok ? 0 : 3;
    });
    ASSERT_EQ(WaitChild(writer), 0);

    // A new object in the parent has to get everything from disk, since the child's memory is
    // gone.
    Registry r(dir.Path() / "store");
    EXPECT_EQ(r.ReadString("software\\zorbrix\\zorbrix2", ""), "/opt/zorbrix/");
    EXPECT_EQ(r.ReadInteger("Software\\Zorbrix\\Zorbrix2", "checkinternet"), -7);
    EXPECT_EQ(r.ReadValue("Software\\Zorbrix\\Zorbrix2", "Blob"), RegistryValue::Binary({0, 255, 10}));
    EXPECT_TRUE(r.KeyExists("Software\\Zorbrix\\Zorbrix2\\Local Top List"));
    EXPECT_EQ(r.SubKeys("Software\\Zorbrix\\Zorbrix2"), std::vector<std::string>{"Local Top List"});
    // The three are the unnamed value, CheckInternet and Blob. The subkey is not counted.
    EXPECT_EQ(r.ValueNames("Software\\Zorbrix\\Zorbrix2").size(), 3u);
    // The type is kept: an integer is not a string.
    EXPECT_EQ(r.ReadString("Software\\Zorbrix\\Zorbrix2", "CheckInternet"), std::nullopt);

    // The child sees what the parent writes, too.
    ASSERT_TRUE(r.WriteString("Software\\Zorbrix\\Zorbrix2", "Bif", "Demo2.bif"));
    pid_t reader = StartChild([&] {
        Registry again(dir.Path() / "store");
        return again.ReadString("Software\\Zorbrix\\Zorbrix2", "BIF") == "Demo2.bif" ? 0 : 4;
    });
    EXPECT_EQ(WaitChild(reader), 0);
}

TEST(Registry, DeleteValueAndKeyTree) {
    TempFolder dir;
    Registry r(dir.Path());
    ASSERT_TRUE(r.WriteInteger("A\\B\\C", "x", 1));
    ASSERT_TRUE(r.WriteInteger("A\\B", "y", 2));
    std::string error;
    // Deleting something absent is a failure with a text of its own, one for values and another
    // for keys.
    EXPECT_FALSE(r.DeleteValue("A\\B", "missing", &error));
    EXPECT_EQ(error, "value not found");
    EXPECT_TRUE(r.DeleteValue("a\\b", "Y"));
    EXPECT_FALSE(r.ValueExists("A\\B", "y"));
    // Takes the subkey C along but leaves the parent A.
    EXPECT_TRUE(r.DeleteKey("A\\B"));
    EXPECT_FALSE(r.KeyExists("A\\B\\C"));
    EXPECT_TRUE(r.KeyExists("A"));
    EXPECT_FALSE(r.DeleteKey("A\\B", &error));
    EXPECT_EQ(error, "key not found");
    // With false a missing key gives nothing; with true it is created, as the next call shows.
    EXPECT_EQ(r.OpenKey("A\\B", false), std::nullopt);
    auto k = r.OpenKey("A\\New", true);
    ASSERT_TRUE(k.has_value());
    EXPECT_TRUE(k->WriteString("n", "v"));
    EXPECT_EQ(r.ReadString("A\\New", "n"), "v");
    auto sub = k->OpenSubKey("Deeper", true);
    ASSERT_TRUE(sub.has_value());
    EXPECT_EQ(sub->Path(), "A\\New\\Deeper");
}

TEST(Registry, TwoProcessesWritingAtOnceLoseNothing) {
    TempFolder dir;
    constexpr int kPerProcess = 200;
    // The pipe is a starting gate. Nothing is ever written to it; closing its write ends is what
    // lets the children go.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    auto writer = [&](const char* prefix) {
        return StartChild([&, prefix] {
            ::close(go[1]);
            // The read returns 0 only when no process holds the write end any more. Each child
            // must therefore close its own inherited copy first, or it would wait for itself
            // forever.
            char c;
            if (::read(go[0], &c, 1) != 0)
                return 5;  // wait until the parent closes the pipe
            Registry r(dir.Path());
            for (int i = 0; i < kPerProcess; ++i) {
                if (!r.WriteInteger("Software\\Race", std::string(prefix) + std::to_string(i), i))
                    return 6;
            }
            return 0;
        });
    };
    // Both children are forked before the parent closes its ends, so neither starts writing until
    // the other one exists too.
    pid_t a = writer("a");
    pid_t b = writer("b");
    ::close(go[0]);
    ::close(go[1]);
    EXPECT_EQ(WaitChild(a), 0);
    EXPECT_EQ(WaitChild(b), 0);

    Registry r(dir.Path());
    // Each process adds 200 names of its own, so 400 must remain. A writer that saved over a stale
    // copy of the store would drop some of the other's.
    EXPECT_EQ(r.ValueNames("Software\\Race").size(), 2u * kPerProcess);
    for (int i = 0; i < kPerProcess; ++i) {
        EXPECT_EQ(r.ReadInteger("Software\\Race", "a" + std::to_string(i)), i);
        EXPECT_EQ(r.ReadInteger("Software\\Race", "b" + std::to_string(i)), i);
    }
}

TEST(Registry, AWriteReplacesTheStoreFile) {
    TempFolder dir;
    Registry r(dir.Path());
    ASSERT_TRUE(r.WriteInteger("Software\\Swap", "n", 1));
    struct stat before {};
    ASSERT_EQ(::stat(r.FilePath().c_str(), &before), 0);
    ASSERT_TRUE(r.WriteInteger("Software\\Swap", "n", 2));
    struct stat after {};
    ASSERT_EQ(::stat(r.FilePath().c_str(), &after), 0);
    // A different inode number shows that the second write put a new file in place rather than
    // changing the old one.
    EXPECT_NE(before.st_ino, after.st_ino);
}

TEST(Registry, AReaderNeverSeesAHalfWrittenStore) {
    TempFolder dir;
    // One mebibyte makes each write long enough for the reader to have a fair chance of landing in
    // the middle of it.
    constexpr std::size_t kBlob = 1 << 20;
    Registry r(dir.Path());
    // Written before the fork, so the reader finds a complete version from its first pass on.
    ASSERT_TRUE(r.WriteString("Software\\Big", "blob", std::string(kBlob, 'Q')));
    pid_t child = StartChild([&] {
        Registry w(dir.Path());
        for (int i = 0; i < 30; ++i) {
            // The letter changes with every write, W for even i and Q for odd, so a mixture of two
            // versions can be recognised.
            if (!w.WriteString("Software\\Big", "blob", std::string(kBlob, i % 2 ? 'Q' : 'W')))
                return 6;
        }
        return 0;
    });
    // Read the raw file (no lock) while the child writes: every version seen is whole.
    int reads = 0;
    // Counts versions that were not whole. The loop goes on after one, so the final check shows
    // how many there were.
    int torn = 0;
    int status = 0;
    bool reaped = false;
    // The cap keeps the loop finite should the child hang or run very long.
    while (!reaped && reads < 100000) {
        // WNOHANG returns 0 while the child still runs. The file is read once more after the child
        // has ended, so at least one read takes place.
        reaped = ::waitpid(child, &status, WNOHANG) == child;
        const std::string text = ReadFile(r.FilePath());
        const auto q = std::count(text.begin(), text.end(), 'Q');
        const auto w = std::count(text.begin(), text.end(), 'W');
        // A whole version has exactly kBlob of one letter and none of the other. The count covers
        // the entire file, so the key and value names used here must stay free of capital Q and W.
        if (!((q == static_cast<long>(kBlob) && w == 0) || (w == static_cast<long>(kBlob) && q == 0)))
            ++torn;
        ++reads;
    }
    // A child can be waited for only once. If the loop has collected it, its saved status is
    // decoded here; otherwise WaitChild still has to do it.
    const int code = reaped ? (WIFEXITED(status) ? WEXITSTATUS(status) : -1) : WaitChild(child);
    EXPECT_EQ(code, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(r.ReadString("Software\\Big", "blob").value_or("").size(), kBlob);
}

TEST(Registry, WriteFromInsideAChangeFailsInsteadOfHanging) {
    TempFolder dir;
    Registry r(dir.Path());
    // Starts as true so that the check below also fails if the callback never runs.
    bool inner = true;
    std::string innerError;
    ASSERT_TRUE(r.Update([&](RegistryTree& t) {
        // The inner write comes while the outer change is still open. It must return with an
        // error, and the outer change must be kept all the same.
        inner = r.WriteInteger("Software", "inner", 1, &innerError);
        t.FindOrCreate("Software")->SetValue("outer", RegistryValue::Integer(2));
        return true;
    }));
    EXPECT_FALSE(inner);
    EXPECT_FALSE(innerError.empty());
    EXPECT_EQ(r.ReadInteger("Software", "outer"), 2);
    // The refusal must not outlast the change: ordinary writes work again afterwards.
    EXPECT_TRUE(r.WriteInteger("Software", "after", 3));
}

TEST(Registry, MissingStoreReadsEmptyWithoutWarning) {
    TempFolder dir;
    Warnings w;
    Registry r(dir.Path() / "not yet", w.Handler());
    EXPECT_FALSE(r.KeyExists("Software"));
    EXPECT_EQ(r.ReadString("Software", "x"), std::nullopt);
    EXPECT_TRUE(w.messages.empty());
}

TEST(Registry, GarbageStoreIsReportedOnceAndReplacedByTheNextWrite) {
    TempFolder dir;
    // The length is given because the data contains NUL bytes, at which a plain C string would
    // end: ten bytes before the word and seven in it make 17.
    const std::string garbage("\x89PNG\r\n\x1a\n\0\0garbage", 17);
    WriteFile(dir / "registry.txt", garbage);
    Warnings w;
    Registry r(dir.Path(), w.Handler());
    EXPECT_EQ(r.ReadString("Software", "x"), std::nullopt);
    // A second read of the same damaged store must not add another warning.
    EXPECT_EQ(r.ReadString("Software", "y"), std::nullopt);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_NE(w.messages[0].find("damaged"), std::string::npos);

    ASSERT_TRUE(r.WriteString("Software", "x", "after"));
    // The write keeps the unreadable bytes in a file beside the store before the new, valid store
    // takes their place.
    EXPECT_EQ(ReadFile(dir / "registry.txt.damaged"), garbage);
    EXPECT_FALSE(RegistryTree::Parse(ReadFile(dir / "registry.txt")).Damaged());
    EXPECT_EQ(r.ReadString("Software", "x"), "after");
    EXPECT_EQ(w.messages.size(), 1u);
}

TEST(Registry, TruncatedStoreKeepsWhatCanBeRead) {
    TempFolder dir;
    {
        // The inner scope ends this Registry before the file is cut behind its back.
        Registry r(dir.Path());
        ASSERT_TRUE(r.WriteString("Software\\A", "first", "1"));
        ASSERT_TRUE(r.WriteString("Software\\B", "second", "2"));
    }
    std::string text = ReadFile(dir / "registry.txt");
    // The cut falls inside the line of the second value, so that line is lost while the first
    // value's line stays whole.
    std::size_t cut = text.find("second");
    ASSERT_NE(cut, std::string::npos);
    WriteFile(dir / "registry.txt", text.substr(0, cut));

    Warnings w;
    Registry r(dir.Path(), w.Handler());
    EXPECT_EQ(r.ReadString("Software\\A", "first"), "1");
    EXPECT_EQ(r.ReadString("Software\\B", "second"), std::nullopt);
    EXPECT_EQ(w.messages.size(), 1u);
    // Writing to the recovered store must keep what was saved from the damaged one, not start from
    // nothing.
    ASSERT_TRUE(r.WriteString("Software\\B", "second", "again"));
    EXPECT_EQ(r.ReadString("Software\\A", "first"), "1");
    EXPECT_EQ(r.ReadString("Software\\B", "second"), "again");
}

TEST(Registry, UnwritableStoreReportsTheFailure) {
    TempFolder dir;
    // The store path leads through an ordinary file, so its folder cannot be created, whatever
    // rights the user has.
    WriteFile(dir / "plainfile", "not a folder");
    Registry r(dir / "plainfile" / "store");
    std::string error;
    EXPECT_FALSE(r.WriteString("Software", "x", "y", &error));
    EXPECT_FALSE(error.empty());
    RegistryIniFile ini(r, "\\SOFTWARE\\Orvane\\");
    // The ini class throws where Registry returns false, but its reads still fall back to the
    // default.
    EXPECT_THROW(ini.WriteString("Zorbrix", "Bif", "Demo2.bif"), ERegistryException);
    EXPECT_EQ(ini.ReadString("Zorbrix", "Bif", "Zorbrix2.bif"), "Zorbrix2.bif");
}

TEST(Registry, DefaultFolderFollowsTheEnvironment) {
    struct Saved {
        const char* name;
        // Empty means the variable was not set, and it is then unset again at the end instead of
        // being set to an empty text.
        std::optional<std::string> value;
    } saved[] = {{"ZORBRIX_CONFIG_DIR", {}}, {"XDG_CONFIG_HOME", {}}, {"HOME", {}}};
    for (Saved& s : saved) {
        // The text is copied at once because a later setenv may invalidate the pointer from
        // getenv.
        if (const char* v = std::getenv(s.name))
            s.value = v;
    }
    ::unsetenv("ZORBRIX_CONFIG_DIR");
    ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Registry::DefaultFolder(), "/xdg/zorbrix");
    ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    // A relative XDG path is passed over, and the folder is built from HOME instead.
    EXPECT_EQ(Registry::DefaultFolder(), "/home/player/.config/zorbrix");
    ::setenv("ZORBRIX_CONFIG_DIR", "/override", 1);
    // The override wins over both other variables and is used as it is, with no "zorbrix" folder
    // added.
    EXPECT_EQ(Registry::DefaultFolder(), "/override");
    // The checks above use EXPECT, which carries on after a failure, so the environment is
    // restored in that case too.
    for (Saved& s : saved) {
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

TEST(RegistryIniFile, SectionsAreSubkeysAndReadsFallBackToDefaults) {
    TempFolder dir;
    Registry r(dir.Path());
    RegistryIniFile ini(r, "\\SOFTWARE\\Orvane\\");
    EXPECT_EQ(ini.ReadString("Zorbrix", "Bif", "Zorbrix2.bif"), "Zorbrix2.bif");
    EXPECT_EQ(ini.ReadInteger("Zorbrix", "PlayAVI", 1), 1);
    // The reads with defaults above must not have created the section.
    EXPECT_FALSE(ini.SectionExists("Zorbrix"));

    ini.WriteString("Zorbrix", "", "/opt/zorbrix/");
    ini.WriteInteger("Zorbrix", "CheckInternet", 1);
    ini.WriteBool("Zorbrix", "AutoUpDate", false);
    ini.WriteString("Zorbrix", "Number", " 42 ");
    ini.WriteString("Zorbrix", "Hex", "$FFFFFFFF");
    ini.WriteString("Zorbrix", "Word", "yes");
    // The ini class is not used for this one: a binary value goes in through Registry to see how
    // ini reads treat a type they cannot convert.
    r.WriteBinary("SOFTWARE\\Orvane\\Zorbrix", "Blob", {1});

    EXPECT_EQ(r.ReadString("Software\\Orvane\\Zorbrix", ""), "/opt/zorbrix/");
    EXPECT_EQ(ini.ReadString("zorbrix", "", "-"), "/opt/zorbrix/");
    // An integer can be read as text, and a text as an integer if it is a number once outer spaces
    // are ignored.
    EXPECT_EQ(ini.ReadString("Zorbrix", "CheckInternet", "-"), "1");
    EXPECT_TRUE(ini.ReadBool("Zorbrix", "CheckInternet", false));
    // The default is the opposite of the stored value, so a read that ignored the store would be
    // noticed.
    EXPECT_FALSE(ini.ReadBool("Zorbrix", "AutoUpDate", true));
    EXPECT_EQ(ini.ReadInteger("Zorbrix", "Number", 0), 42);
    // Eight F digits after the dollar sign are a hexadecimal number with all 32 bits set, which is
    // -1 as a signed integer.
    EXPECT_EQ(ini.ReadInteger("Zorbrix", "Hex", 0), -1);
    EXPECT_EQ(ini.ReadInteger("Zorbrix", "Word", 9), 9);
    EXPECT_EQ(ini.ReadInteger("Zorbrix", "Blob", 9), 9);
    EXPECT_EQ(ini.ReadString("Zorbrix", "Blob", "d"), "d");
    EXPECT_TRUE(ini.ValueExists("Zorbrix", "Word"));
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"Zorbrix"});
    // Seven values were written, counting the unnamed one and the binary one.
    EXPECT_EQ(ini.ReadSection("Zorbrix").size(), 7u);

    ini.DeleteKey("Zorbrix", "Word");
    ini.DeleteKey("Zorbrix", "Word");  // already gone: no error
    EXPECT_FALSE(ini.ValueExists("Zorbrix", "Word"));
    ini.EraseSection("Zorbrix");
    ini.EraseSection("Zorbrix");
    EXPECT_FALSE(ini.SectionExists("Zorbrix"));
}

}  // namespace
}  // namespace zorbrix::platform
