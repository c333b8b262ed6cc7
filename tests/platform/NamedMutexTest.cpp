// The named mutex: one holder per name, in this process and across processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
