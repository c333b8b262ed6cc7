// The named mutex: one holder per name, in this process and across processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "NamedMutex.h"
#include "SysUtils.h"

TEST(NamedMutex, OneHolderPerName) {
    std::string name = "Test-" + IntToStr(getpid()) + "/with slash";
    auto first = std::make_unique<TNamedMutex>(name);
    ASSERT_TRUE(first->Held());
    EXPECT_FALSE(first->AlreadyExists());
    EXPECT_TRUE(StartsStr(UserRuntimeFolder(), first->LockFile()));

    TNamedMutex second(name);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.AlreadyExists());

    // Another process sees the name taken too.
    pid_t child = fork();
    if (child == 0) {
        TNamedMutex m(name);
        _exit(m.AlreadyExists() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    TNamedMutex other(name + "-other");
    EXPECT_TRUE(other.Held());

    first.reset();  // the holder ends: the name is free again
    TNamedMutex third(name);
    EXPECT_TRUE(third.Held());
}

// Without a runtime folder the lock goes to a folder under /tmp named after the user, a name
// anyone may take first: another user's folder open to all, or a link to one, holding the
// lock there must not make this user's program believe it is already running.
TEST(NamedMutex, TakenTmpFolderIsNotUsed) {
    if (getuid() != 0) GTEST_SKIP() << "needs a second user: runs as root only";
    const uid_t user = 65534;
    const std::string folder = "/tmp/mission-tools-" + IntToStr(user);
    const std::string elsewhere = "/tmp/mission-tools-elsewhere-" + IntToStr(getpid());
    if (std::filesystem::exists(folder)) GTEST_SKIP() << folder << " is in use";
    const std::string name = "Taken-" + IntToStr(getpid());
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to another user's folder" : "another user's folder");
        ASSERT_EQ(mkdir(elsewhere.c_str(), 0777), 0);
        chmod(elsewhere.c_str(), 0777);
        if (link)
            ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
        else
            ASSERT_EQ(rename(elsewhere.c_str(), folder.c_str()), 0);
        int held = open((folder + "/" + name + ".lock").c_str(), O_RDWR | O_CREAT, 0666);
        ASSERT_GE(held, 0);
        fchmod(held, 0666);
        ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
        pid_t child = fork();
        if (child == 0) {
            unsetenv("XDG_RUNTIME_DIR");
            if (setgid(user) != 0 || setuid(user) != 0) _exit(2);
            TNamedMutex m(name);
            _exit(!m.AlreadyExists() && UserRuntimeFolder().empty() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        close(held);
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(elsewhere);
    }
}
