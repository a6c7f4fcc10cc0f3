/*
 * Exercises the one-instance guard over real Unix sockets, with pipes and forked children where a
 * second process is needed. A test obtains a guard through Acquire or CheckSingleInstance and
 * reads it with Poll, while Send, a second CheckSingleInstance or raw bytes from SendRaw play the
 * other program. The refusal cases cover near-miss messages, another user's messages, an open
 * folder and a name that leaves the folder.
 */
#include "platform/system/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/system/temp_folder.h"

namespace zorbrix::platform {
namespace {

// Messages travel through the kernel; give them a bounded number of polls to arrive.
std::vector<InstanceMessage> PollUntil(SingleInstance& s, std::size_t count) {
    std::vector<InstanceMessage> all;
    // At most 500 rounds with 2 ms pauses, so a message that never comes costs about a second and
    // then fails the caller's comparison instead of hanging. Extra messages in the last batch are
    // kept, so equality checks notice them.
    for (int i = 0; i < 500 && all.size() < count; ++i) {
        for (InstanceMessage m : s.Poll())
            all.push_back(m);
        if (all.size() < count)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return all;
}

// Bypasses SingleInstance::Send so that a test can deliver arbitrary bytes. True means the kernel
// took the whole text, not that the guard obeyed it.
bool SendRaw(const std::filesystem::path& socketPath, std::string_view text) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address is zeroed and one byte is held back, so the path stays terminated.
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    // MSG_NOSIGNAL makes a closed peer an error return; SIGPIPE would end the test program.
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
              ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

TEST(SingleInstance, SecondStartFindsTheFirstAndCallsItForward) {
    test::TempFolder dir;
    const auto folder = dir / "run";
    std::unique_ptr<SingleInstance> first;
    ASSERT_TRUE(CheckSingleInstance("zorbrix", first, folder));
    ASSERT_NE(first, nullptr);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::unique_ptr<SingleInstance> second;
    // The refused start has also sent Restore to the first instance, which the poll below picks
    // up.
    EXPECT_FALSE(CheckSingleInstance("zorbrix", second, folder));
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(PollUntil(*first, 1), std::vector<InstanceMessage>{InstanceMessage::Restore});

    EXPECT_TRUE(SingleInstance::Send(folder, "zorbrix", InstanceMessage::Terminate));
    EXPECT_EQ(PollUntil(*first, 1), std::vector<InstanceMessage>{InstanceMessage::Terminate});

    // Once the first instance ends, the next start is the only one again.
    first.reset();
    EXPECT_FALSE(SingleInstance::Send(folder, "zorbrix", InstanceMessage::Restore));
    std::unique_ptr<SingleInstance> third;
    EXPECT_TRUE(CheckSingleInstance("zorbrix", third, folder));
    EXPECT_NE(third, nullptr);
}

TEST(SingleInstance, GuardHeldByAnotherProcess) {
    test::TempFolder dir;
    const auto folder = dir / "run";
    // The pipes fix the order: the child reports on ready once it has tried for the guard, and
    // waits on done until the parent has sent its message.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t child = ::fork();
    // The child leaves through _exit, so destructors copied by fork do not run; TempFolder's would
    // delete the folder the parent still uses.
    if (child == 0) {
        bool other = true;
        auto guard = SingleInstance::Acquire(folder, "zorbrix", &other);
        char c = guard ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        ::_exit(guard && PollUntil(*guard, 1) == std::vector<InstanceMessage>{InstanceMessage::Restore} ? 0
                                                                                                        : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    // Starts at the opposite of the expected value, so the check proves that Acquire wrote it.
    bool other = false;
    EXPECT_EQ(SingleInstance::Acquire(folder, "zorbrix", &other), nullptr);
    EXPECT_TRUE(other);
    EXPECT_TRUE(SingleInstance::Send(folder, "zorbrix", InstanceMessage::Restore));
    (void)!::write(done[1], "x", 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
}

TEST(SingleInstance, OnlyTheTwoExactMessagesAreObeyed) {
    test::TempFolder dir;
    bool other = false;
    auto guard = SingleInstance::Acquire(dir.Path(), "zorbrix", &other);
    ASSERT_NE(guard, nullptr);
    const auto socketPath = dir / "zorbrix.sock";
    // Near misses: wrong letter case, a trailing newline, trailing words, another program's name
    // and an empty message.
    for (std::string_view text :
         {"zorbrix_restore", "zorbrix_Restore\n", "zorbrix_Terminate now", "other_Restore", ""}) {
        SendRaw(socketPath, text);
    }
    // The valid message goes last; getting Terminate alone shows that the earlier texts produced
    // nothing.
    ASSERT_TRUE(SendRaw(socketPath, "zorbrix_Terminate"));
    EXPECT_EQ(PollUntil(*guard, 1), std::vector<InstanceMessage>{InstanceMessage::Terminate});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(guard->Poll().empty());
}

TEST(SingleInstance, MessagesFromAnotherUserAreDropped) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to start a process as another user";
    test::TempFolder dir;
    bool other = false;
    auto guard = SingleInstance::Acquire(dir.Path(), "zorbrix", &other);
    ASSERT_NE(guard, nullptr);
    // Let the other user reach the socket; only the peer check stands in the way.
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod((dir / "zorbrix.sock").c_str(), 0777);
    pid_t child = ::fork();
    if (child == 0) {
        // The group must change first, because after setuid has given up root the setgid call
        // would be refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(SendRaw(dir / "zorbrix.sock", "zorbrix_Terminate") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 means the message was really sent, so an empty poll comes from the guard
    // dropping it and not from a failed connection.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(guard->Poll().empty());
}

TEST(SingleInstance, FolderOthersCanEnterIsRefused) {
    test::TempFolder dir;
    const auto folder = dir / "shared";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0777);
    // A refused folder must reset this to false, so callers can tell it from a running instance.
    bool other = true;
    std::string error;
    EXPECT_EQ(SingleInstance::Acquire(folder, "zorbrix", &other, &error), nullptr);
    EXPECT_FALSE(other);
    EXPECT_FALSE(error.empty());
    // The program then runs unguarded rather than not at all.
    std::unique_ptr<SingleInstance> guard;
    // Success with a null guard is possible, so callers must test the pointer before polling.
    EXPECT_TRUE(CheckSingleInstance("zorbrix", guard, folder));
    EXPECT_EQ(guard, nullptr);
    EXPECT_EQ(SingleInstance::Acquire(dir.Path(), "../x", &other), nullptr);
}

TEST(SingleInstance, DefaultFolderIsPerUser) {
    const auto folder = SingleInstance::DefaultRuntimeFolder();
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_NE(folder.string().find("zorbrix"), std::string::npos);
}

}  // namespace
}  // namespace zorbrix::platform
