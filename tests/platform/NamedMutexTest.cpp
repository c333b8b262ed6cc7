// The named mutex: one holder per name, in this process and across processes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "NamedMutex.h"
#include "SysUtils.h"
#include "TestSupport.h"

TEST(NamedMutex, OneHolderPerName) {
    TempDir locks;
    EnvironmentVariable chosen("MISSION_TOOLS_LOCK_FOLDER", locks.path.c_str());
    std::string name = "Test-" + IntToStr(getpid()) + "/with slash";
    auto first = std::make_unique<TNamedMutex>(name);
    ASSERT_TRUE(first->Held());
    EXPECT_FALSE(first->AlreadyExists());
    EXPECT_EQ(first->LockFile(), locks.path + "/Test-" + IntToStr(getpid()) + "_with slash.lock");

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

// Every test, and every program a test starts, finds the lock folder the test run chose
// ready: without it they would all run without the single-instance lock.
TEST(NamedMutex, TheTestRunsLockFolderHoldsLocks) {
    const char* chosen = std::getenv("MISSION_TOOLS_LOCK_FOLDER");
    ASSERT_TRUE(chosen && *chosen);
    EXPECT_EQ(UserLockFolder(), std::string(chosen) + "/");
    TNamedMutex m("TestRun-" + IntToStr(getpid()));
    EXPECT_TRUE(m.Held());
    unlink(m.LockFile().c_str());
}

// Two starts of one user from different environments (the desktop, a terminal after su or
// ssh) find one lock: the folder follows the user's home as the system records it, or is the
// user's own under /tmp when that home is missing or not the user's to write (nobody, daemon).
// What the test makes in the user's home or under /tmp it removes again.
TEST(NamedMutex, EveryStartOfOneUserFindsTheSameLock) {
    const passwd* user = getpwuid(getuid());
    const std::string home = user && user->pw_dir ? user->pw_dir : "";
    const std::string tmpFolder = "/tmp/mission-tools-" + IntToStr(getuid());
    std::error_code ec;
    const bool homeServes =
        !home.empty() && std::filesystem::is_directory(home, ec) && access(home.c_str(), W_OK) == 0;
    const std::string expected = homeServes ? home + "/.config/mission-tools/" : tmpFolder + "/";
    struct RemoveIfMade {
        std::string folder;
        bool existed = folder.empty() || std::filesystem::exists(folder);
        ~RemoveIfMade() {
            if (!existed) rmdir(folder.c_str());
        }
    } tmpLocks{tmpFolder}, homeConfig{homeServes ? home + "/.config" : ""},
        homeLocks{homeServes ? home + "/.config/mission-tools" : ""};
    TempDir elsewhere;
    // Each start sees these as its environment has them; a chosen lock folder is never set.
    EnvironmentVariable variables[] = {{"HOME", nullptr},
                                       {"XDG_RUNTIME_DIR", nullptr},
                                       {"XDG_CONFIG_HOME", nullptr},
                                       {"MISSION_TOOLS_LOCK_FOLDER", nullptr}};
    struct Environment {
        const char* home;
        const char* runtime;
        const char* config;
    } environments[] = {{"/", "/", "/"}, {"a", "b", "c"}, {nullptr, nullptr, nullptr}};
    auto enter = [&](const Environment& e) {
        int i = 0;
        for (const char* value : {e.home, e.runtime, e.config})
            variables[i++].Set(value ? (elsewhere / value).c_str() : nullptr);
    };
    const std::string name = "Everywhere-" + IntToStr(getpid());
    enter(environments[0]);
    ASSERT_FALSE(UserLockFolder().empty()) << expected << " cannot be made";
    EXPECT_EQ(UserLockFolder(), expected);
    TNamedMutex first(name);
    ASSERT_TRUE(first.Held());
    for (const Environment& e : environments) {
        pid_t child = fork();
        if (child == 0) {
            enter(e);
            TNamedMutex m(name);
            _exit(m.AlreadyExists() && UserLockFolder() == expected ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e.home;
    }
    unlink(first.LockFile().c_str());
}

// For a user without a home (nobody's is /nonexistent) the lock goes to a folder under /tmp
// named after the user, a name anyone may take first. Only the user's own folder of mode 0700
// there holds the lock: another user's folder open to all, a link to one or a file in its
// place must neither hold it nor make this user's program believe it is already running.
TEST(NamedMutex, TakenTmpFolderIsNotUsed) {
    if (getuid() != 0) GTEST_SKIP() << "needs a second user: runs as root only";
    const uid_t user = kAnotherUser;
    const passwd* entry = getpwuid(user);
    if (entry && entry->pw_dir && std::filesystem::exists(entry->pw_dir))
        GTEST_SKIP() << "user " << user << " has a home";
    const std::string folder = "/tmp/mission-tools-" + IntToStr(user);
    if (std::filesystem::exists(folder)) GTEST_SKIP() << folder << " is in use";
    // Another user's folder is made in a new one of the test's under /tmp, so that it can be
    // renamed to the folder's name; the user may reach it there but make no name beside it.
    TempDir others("/tmp/mission-tools-elsewhere-");
    ASSERT_EQ(chmod(others.path.c_str(), 0711), 0);
    const std::string elsewhere = others / "theirs";
    const std::string name = "Taken-" + IntToStr(getpid());
    enum Kind { OthersFolder, LinkToOthersFolder, OthersFile, OwnFolderOthersMayEnter, OwnFolder };
    const struct Case {
        Kind kind;
        const char* what;
        bool used;
    } cases[] = {
        {OthersFolder, "another user's folder open to all", false},
        {LinkToOthersFolder, "a link to another user's folder", false},
        {OthersFile, "another user's file", false},
        {OwnFolderOthersMayEnter, "the user's own folder of mode 0755", false},
        {OwnFolder, "the user's own folder of mode 0700", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int held = -1;  // a lock another user holds where the name leads
        if (c.kind == OthersFolder || c.kind == LinkToOthersFolder) {
            ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
            held = open((elsewhere + "/" + name + ".lock").c_str(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            ASSERT_GE(held, 0);
            fchmod(held, 0666);
            ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
            ASSERT_EQ(chmod(elsewhere.c_str(), 0777), 0);  // open to all once its lock is in
            if (c.kind == LinkToOthersFolder)
                ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
            else
                ASSERT_EQ(rename(elsewhere.c_str(), folder.c_str()), 0);
        } else if (c.kind == OthersFile) {
            ASSERT_EQ(close(open(folder.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666)), 0);
        } else {
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
            ASSERT_EQ(chown(folder.c_str(), user, user), 0);
            ASSERT_EQ(chmod(folder.c_str(), c.kind == OwnFolder ? 0700 : 0755), 0);
        }
        EXPECT_TRUE(AsAnotherUser([&] {
            unsetenv("MISSION_TOOLS_LOCK_FOLDER");
            TNamedMutex m(name);
            return c.used ? m.Held() && UserLockFolder() == folder + "/"
                          : !m.Held() && !m.AlreadyExists() && UserLockFolder().empty();
        }));
        if (held >= 0) close(held);
        RemoveTempFolder(folder);
        RemoveTempFolder(elsewhere);
    }
}

// A user whose recorded home exists but is not theirs to write (daemon's is /usr/sbin) still
// has one lock for every start: in the user's own folder under /tmp.
TEST(NamedMutex, HomeTheUserCannotWriteLeavesTheLockUnderTmp) {
    if (getuid() != 0) GTEST_SKIP() << "needs a second user: runs as root only";
    const passwd* user = getpwnam("daemon");
    if (!user || user->pw_uid == 0 || !user->pw_dir || !std::filesystem::is_directory(user->pw_dir))
        GTEST_SKIP() << "no user daemon with a home";
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    const std::string home = user->pw_dir;
    const std::string folder = "/tmp/mission-tools-" + IntToStr(uid);
    if (std::filesystem::exists(folder)) GTEST_SKIP() << folder << " is in use";
    const std::string name = "Unwritable-" + IntToStr(getpid());
    pid_t child = fork();
    if (child == 0) {
        unsetenv("MISSION_TOOLS_LOCK_FOLDER");
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
        if (access(home.c_str(), W_OK) == 0) _exit(3);  // a home it may write: no case here
        TNamedMutex first(name);
        TNamedMutex second(name);
        _exit(first.Held() && second.AlreadyExists() && UserLockFolder() == folder + "/" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    RemoveTempFolder(folder);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "daemon may write " << home;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
