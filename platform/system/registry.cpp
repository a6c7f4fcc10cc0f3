/*
 * Keeps a tree of keys and values in one text file, with no cached tree between calls. Reads go
 * through Load and ReadFile, which parse the file into a temporary tree from which the answer is
 * copied. Writes hand a callback to Update, which holds the lock file while it reads, changes and
 * replaces the store. Copies of a Registry share the warning handler and the record of which
 * damaged file was last reported.
 */
#include "platform/system/registry.h"

#include "platform/system/file_replace.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <tuple>

namespace zorbrix::platform {

namespace {

// Far beyond any real store; a bigger file is treated as damage rather than read into memory.
constexpr std::size_t kMaxFileSize = 64u << 20;

// Takes the reason from errno, so it has to run before another system call replaces that value.
std::string errnoText(std::string_view what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Sole owner of a file descriptor, closed on scope exit; -1 means none. Copying is deleted because
// two owners would close the same number twice, and by then it might belong to another file.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

private:
    int fd_;
};

// write may accept fewer bytes than offered, so the accepted part is cut off and the rest offered
// again: of 10 bytes with 4 taken, the next call starts at the fifth with 6 left. A signal (EINTR)
// is no failure.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The cases stay apart because ReadFile treats them differently: Missing is an empty store without
// a warning, TooLarge counts as damage, Failed gives a warning but does not count as damage.
enum class ReadOutcome { Ok, Missing, TooLarge, Failed };

ReadOutcome readWhole(const std::filesystem::path& path, std::string& out) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid())
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ReadOutcome::Failed;
        }
        if (n == 0)
            break;
        // Tested before appending, so out never grows past the limit; a file of exactly
        // kMaxFileSize bytes still passes.
        if (out.size() + static_cast<std::size_t>(n) > kMaxFileSize)
            return ReadOutcome::TooLarge;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return ReadOutcome::Ok;
}

// Creates the folders one level at a time: for "/a/b" it tries "/", "/a" and "/a/b". EEXIST is
// accepted both for levels already there and for one that another process makes at the same
// moment. New folders are open to their owner only.
bool makeFolders(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return true;
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = errnoText("cannot create folder", partial);
            return false;
        }
    }
    return true;
}

// Identity of one version of the file: a rename always brings a new inode and change time.
using FileStamp = std::tuple<dev_t, ino_t, off_t, long, long>;

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

}  // namespace

// State common to all copies of one Registry. The mutex guards both the handler and warnedStamp,
// the last damaged file version that was noted.
struct Registry::Shared {
    std::mutex mutex;
    WarningHandler onWarning;
    std::optional<FileStamp> warnedStamp;
};

Registry::Registry(std::filesystem::path folder, WarningHandler onWarning)
    : folder_(std::move(folder)), shared_(std::make_shared<Shared>()) {
    shared_->onWarning = std::move(onWarning);
}

// ZORBRIX_CONFIG_DIR is used exactly as given, while the other choices get "zorbrix" appended:
// XDG_CONFIG_HOME=/cfg gives /cfg/zorbrix. A relative XDG_CONFIG_HOME is ignored, and variables
// set to empty count as unset.
std::filesystem::path Registry::DefaultFolder() {
    if (const char* dir = std::getenv("ZORBRIX_CONFIG_DIR"); dir && *dir)
        return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "zorbrix";
    }
    std::filesystem::path home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = "/tmp";
    }
    return home / ".config" / "zorbrix";
}

Registry Registry::CurrentUser(WarningHandler onWarning) {
    return Registry(DefaultFolder(), std::move(onWarning));
}

void Registry::SetWarningHandler(WarningHandler onWarning) {
    std::lock_guard lock(shared_->mutex);
    shared_->onWarning = std::move(onWarning);
}

// The handler is copied under the lock but called without it, so a handler may itself call
// SetWarningHandler or read the registry without waiting for a mutex its own thread holds.
void Registry::Warn(std::string_view message) const {
    WarningHandler handler;
    {
        std::lock_guard lock(shared_->mutex);
        handler = shared_->onWarning;
    }
    if (handler) {
        handler(message);
    } else {
        // A string_view need not end in a zero byte, hence the explicit length.
        std::fprintf(stderr, "registry: %.*s\n", static_cast<int>(message.size()), message.data());
    }
}

RegistryTree Registry::ReadFile(bool warnAlways, std::string* rawText, bool* damaged) const {
    const std::filesystem::path path = FilePath();
    std::string text;
    ReadOutcome outcome = readWhole(path, text);
    // Both outputs are set before the return for a missing file, so the caller then sees no damage
    // and an empty text.
    if (damaged)
        *damaged = false;
    if (rawText)
        *rawText = text;
    if (outcome == ReadOutcome::Missing)
        return {};

    std::string problem;
    RegistryTree tree;
    if (outcome == ReadOutcome::Failed) {
        problem = errnoText("cannot read", path);
    } else if (outcome == ReadOutcome::TooLarge) {
        problem = path.string() + " is larger than any store; its contents were dropped";
    } else {
        RegistryTree::ParseResult parsed = RegistryTree::Parse(text);
        tree = std::move(parsed.tree);
        if (parsed.Damaged()) {
            problem = path.string() + " is damaged; kept what could be read (";
            for (std::size_t i = 0; i < parsed.problems.size(); ++i) {
                if (i)
                    problem += "; ";
                problem += parsed.problems[i];
            }
            problem += ")";
        }
    }
    if (problem.empty())
        return tree;
    // Contents that parse badly or exceed the limit are damage; a file that could not be read is
    // not.
    if (damaged)
        *damaged = outcome != ReadOutcome::Failed;

    // Readers would otherwise repeat the same warning for every value until the next write.
    bool report = warnAlways;
    if (!report) {
        std::optional<FileStamp> stamp = stampOf(path);
        std::lock_guard lock(shared_->mutex);
        // The same version of the file is reported once, whichever copy of this object reads it.
        // If stat fails there is nothing to compare, so the warning is given.
        report = !stamp || shared_->warnedStamp != stamp;
        shared_->warnedStamp = stamp;
    }
    if (report)
        Warn(problem);
    return tree;
}

RegistryTree Registry::Load() const {
    return ReadFile(false, nullptr, nullptr);
}

// The order is fixed: make the folder, take the lock, read, change, write. Reading after locking
// is what keeps another writer's change from being overwritten with older data. The result is also
// true when the change made no difference and nothing was written.
bool Registry::Update(const std::function<bool(RegistryTree&)>& change, std::string* error) {
    std::string localError;
    std::string& err = error ? *error : localError;
    // A change that wrote to the registry itself would wait forever for the lock it holds.
    thread_local int depth = 0;
    // The counter belongs to the thread, not the object, so a nested change through a different
    // Registry is refused too.
    if (depth > 0) {
        err = "registry changed from inside a change";
        return false;
    }
    ++depth;
    // Lowers the counter on each way out, including an exception thrown by the change; otherwise
    // this thread could never write again.
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    if (!makeFolders(folder_, &err))
        return false;

    const std::filesystem::path lockPath = folder_ / "registry.lock";
    // The lock sits on a file of its own because registry.txt is replaced by renaming: a lock on
    // it would stay with the old file while another process locked the new one. It is held until
    // lockFd closes at the end of this function.
    Fd lockFd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lockFd.Valid()) {
        err = errnoText("cannot open", lockPath);
        return false;
    }
    while (::flock(lockFd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            err = errnoText("cannot lock", lockPath);
            return false;
        }
    }

    std::string before;
    bool damaged = false;
    RegistryTree tree = ReadFile(false, &before, &damaged);
    if (!change(tree)) {
        err = "change declined";
        return false;
    }
    std::string after = tree.Serialize();
    // Comparing texts spares a rewrite when nothing changed. A damaged file is written even then,
    // to repair it. A missing file reads as "", which differs from even an empty tree's text, so
    // the first accepted change creates the file.
    if (!damaged && after == before)
        return true;

    const std::filesystem::path path = FilePath();
    // The copy is made from the raw text, not the parsed tree, and before the store is replaced.
    // An earlier copy is overwritten.
    if (damaged) {
        // Best effort only: the recovered store matters more than the copy of the damaged one.
        const std::filesystem::path keep = folder_ / "registry.txt.damaged";
        Fd keepFd(::open(keep.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (keepFd.Valid())
            (void)writeAll(keepFd.get(), before);
    }

    return WriteFileReplacing(path, after, &err, 0600);
}

// An empty path finds the root, so it exists even when there is no file.
bool Registry::KeyExists(std::string_view key) const {
    return Load().Find(key) != nullptr;
}

// Succeeds for a key that is already there. A path deeper than the tree allows makes FindOrCreate
// return null, which declines the change.
bool Registry::CreateKey(std::string_view key, std::string* error) {
    return Update([&](RegistryTree& t) { return t.FindOrCreate(key) != nullptr; }, error);
}

// ran tells a missing key from a failure before the callback, such as a lock that could not be
// taken; only the former gets its message replaced. RegistryIniFile::EraseSection compares this
// exact text, so change both together.
bool Registry::DeleteKey(std::string_view key, std::string* error) {
    bool ran = false, found = false;
    bool ok = Update(
        [&](RegistryTree& t) {
            ran = true;
            found = t.Erase(key);
            return found;
        },
        error);
    if (ran && !found && error)
        *error = "key not found";
    return ok;
}

// Lists direct children only. A missing key and a key without subkeys both give an empty list.
std::vector<std::string> Registry::SubKeys(std::string_view key) const {
    RegistryTree t = Load();
    const RegistryKeyNode* node = t.Find(key);
    return node ? node->ChildNames() : std::vector<std::string>{};
}

std::vector<std::string> Registry::ValueNames(std::string_view key) const {
    RegistryTree t = Load();
    const RegistryKeyNode* node = t.Find(key);
    return node ? node->ValueNames() : std::vector<std::string>{};
}

std::optional<RegistryValue> Registry::ReadValue(std::string_view key, std::string_view name) const {
    RegistryTree t = Load();
    const RegistryKeyNode* node = t.Find(key);
    if (!node)
        return std::nullopt;
    const RegistryValue* v = node->Value(name);
    if (!v)
        return std::nullopt;
    // Returned by value because the tree it points into ends with this function.
    return *v;
}

std::optional<std::string> Registry::ReadString(std::string_view key, std::string_view name) const {
    auto v = ReadValue(key, name);
    if (!v || v->type != RegistryValueType::String)
        return std::nullopt;
    return std::move(v->text);
}

std::optional<std::int32_t> Registry::ReadInteger(std::string_view key, std::string_view name) const {
    auto v = ReadValue(key, name);
    if (!v || v->type != RegistryValueType::Integer)
        return std::nullopt;
    return v->number;
}

bool Registry::ValueExists(std::string_view key, std::string_view name) const {
    return ReadValue(key, name).has_value();
}

bool Registry::WriteValue(std::string_view key, std::string_view name, RegistryValue value,
                          std::string* error) {
    return Update(
        [&](RegistryTree& t) {
            RegistryKeyNode* node = t.FindOrCreate(key);
            if (!node)
                return false;
            // Moving out of the captured value is fine because Update runs the callback at most
            // once.
            node->SetValue(name, std::move(value));
            return true;
        },
        error);
}

bool Registry::WriteString(std::string_view key, std::string_view name, std::string_view text,
                           std::string* error) {
    return WriteValue(key, name, RegistryValue::String(text), error);
}

bool Registry::WriteInteger(std::string_view key, std::string_view name, std::int32_t number,
                            std::string* error) {
    return WriteValue(key, name, RegistryValue::Integer(number), error);
}

bool Registry::WriteBinary(std::string_view key, std::string_view name, std::vector<std::uint8_t> bytes,
                           std::string* error) {
    return WriteValue(key, name, RegistryValue::Binary(std::move(bytes)), error);
}

// Tells a missing value from a failed update in the same way as DeleteKey;
// RegistryIniFile::DeleteKey compares the text "value not found". The key stays, even when its
// last value goes.
bool Registry::DeleteValue(std::string_view key, std::string_view name, std::string* error) {
    bool ran = false, found = false;
    bool ok = Update(
        [&](RegistryTree& t) {
            ran = true;
            RegistryKeyNode* node = t.Find(key);
            found = node && node->DeleteValue(name);
            return found;
        },
        error);
    if (ran && !found && error)
        *error = "value not found";
    return ok;
}

// Looking first spares an existing key the write lock. If another process creates the key in
// between, CreateKey still succeeds. The handle holds just a path, so the key can be deleted while
// the handle lives.
std::optional<RegistryKey> Registry::OpenKey(std::string_view key, bool create, std::string* error) {
    if (KeyExists(key))
        return RegistryKey(*this, std::string(key));
    if (create) {
        if (!CreateKey(key, error))
            return std::nullopt;
    } else {
        if (error)
            *error = "key not found";
        return std::nullopt;
    }
    return RegistryKey(*this, std::string(key));
}

// "Software" and "App" give "Software\App"; an empty path gives the name alone, without a leading
// separator.
std::string RegistryKey::SubPath(std::string_view name) const {
    std::string p = path_;
    if (!p.empty() && p.back() != '\\')
        p += '\\';
    p += name;
    return p;
}

}  // namespace zorbrix::platform
