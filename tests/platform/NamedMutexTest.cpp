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
#include <optional>
#include <utility>
#include <vector>

#include "NamedMutex.h"
#include "SysUtils.h"
#include "TestSupport.h"

TEST(NamedMutex, OneHolderPerName) {
    TempDir locks;
    setenv("MISSION_TOOLS_LOCK_FOLDER", locks.path.c_str(), 1);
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
    unsetenv("MISSION_TOOLS_LOCK_FOLDER");
}

// Two starts of one user from different environments (the desktop, a terminal after su or
// ssh) find one lock: the folder follows the user's home as the system records it.
TEST(NamedMutex, EveryStartOfOneUserFindsTheSameLock) {
    const passwd* user = getpwuid(getuid());
    if (!user || !user->pw_dir) GTEST_SKIP() << "the user has no home on record";
    const std::string expected = std::string(user->pw_dir) + "/.config/mission-tools/";
    TempDir elsewhere;
    struct Environment {
        const char* home;
        const char* runtime;
        const char* config;
    } environments[] = {{"/", "/", "/"}, {"a", "b", "c"}, {nullptr, nullptr, nullptr}};
    auto enter = [&](const Environment& e) {
        for (auto [name, value] :
             {std::pair{"HOME", e.home}, std::pair{"XDG_RUNTIME_DIR", e.runtime},
              std::pair{"XDG_CONFIG_HOME", e.config}}) {
            if (value)
                setenv(name, (elsewhere / value).c_str(), 1);
            else
                unsetenv(name);
        }
    };
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    const std::string name = "Everywhere-" + IntToStr(getpid());
    enter(environments[0]);
    if (UserLockFolder().empty()) GTEST_SKIP() << expected << " cannot be made";
    EXPECT_EQ(UserLockFolder(), expected);
    {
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
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

// For a user without a home (nobody's is /nonexistent) the lock goes to a folder under /tmp
// named after the user, a name anyone may take first: another user's folder open to all, or a link
// to one, holding the lock there must not make this user's program believe it is already running.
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
            unsetenv("MISSION_TOOLS_LOCK_FOLDER");
            if (setgid(user) != 0 || setuid(user) != 0) _exit(2);
            TNamedMutex m(name);
            _exit(!m.AlreadyExists() && UserLockFolder().empty() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        close(held);
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(elsewhere);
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
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "daemon may write " << home;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
