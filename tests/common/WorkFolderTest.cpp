// The work folder belongs to one run at a time: a second run finds it held and touches
// nothing, a name that is not the user's own private folder is refused and left alone, the
// holder empties and removes only its own folder, and the files 7-Zip writes are made the
// program's own.
#include "WorkFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <iostream>

#include "TestSupport.h"
#include "WorkFolderCases.h"

namespace fs = std::filesystem;

namespace {

// TakeWorkFolder in a process of its own, as another program's run would call it.
WorkFolderTake TakeInAnotherProcess(const std::string& folder) {
    pid_t pid = fork();
    if (pid == 0) {
        WorkFolderHold hold;
        _exit(static_cast<int>(TakeWorkFolder(folder, hold)));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return static_cast<WorkFolderTake>(WEXITSTATUS(status));
}

// TakeWorkFolderLogged's lines for the folder, which it must not take.
std::vector<std::string> RefusedLines(const std::string& work) {
    WorkFolderHold hold;
    std::vector<std::string> log;
    EXPECT_FALSE(TakeWorkFolderLogged(
        work, hold, [&](std::string_view line) { log.emplace_back(line); }, "failed"));
    EXPECT_FALSE(hold.Held());
    return log;
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> RefusalFor(const std::string& work) {
    return {"Ooops :( Not a work folder of yours alone: '" + work + "' :(",
            " - it is left as it is; move it away and try again"};
}

}  // namespace

TEST(WorkFolder, TakingEmptiesWhatAnEarlierRunLeftAndNeverFollowsALink) {
    TempFolder t;
    const std::string keep = t.Write("outside/keep.txt", "keep");
    const std::string work = t.path() + "tmp-nvg-7z";
    // All an earlier run leaves in the folder it made: the archive's copy, the entries it took
    // (a link among them, as an archive may hold one) and the temporary files of 7-Zip and of
    // the writes.
    WorkFolderHold earlier;
    ASSERT_EQ(TakeWorkFolder(work, earlier), WorkFolderTake::Ready);
    earlier.Reset();
    for (const char* name : {"old.MIZ", "mission", "old.MIZ.tmp", ".mission.tmp-a1B2c3"})
        t.Write(std::string("tmp-nvg-7z/") + name, "old");
    fs::create_directory_symlink(t.path() + "outside", work + "/dictionary");
    chmod((work + "/mission").c_str(), 0);
    struct stat before, after;
    ASSERT_EQ(stat(work.c_str(), &before), 0);
    WorkFolderHold hold;
    std::vector<std::string> leftovers;
    ASSERT_EQ(TakeWorkFolder(work + "/", hold, &leftovers), WorkFolderTake::Ready);
    EXPECT_TRUE(hold.Held());
    EXPECT_EQ(Names(work), std::vector<std::string>{kWorkFolderMark});  // not a leftover
    std::sort(leftovers.begin(), leftovers.end());
    EXPECT_EQ(leftovers, (std::vector<std::string>{".mission.tmp-a1B2c3", "dictionary", "mission",
                                                   "old.MIZ", "old.MIZ.tmp"}));
    EXPECT_TRUE(fs::exists(keep));
    ASSERT_EQ(stat(work.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);   // emptied in place: deleting would drop the lock
    EXPECT_EQ(after.st_mode & 07777, 0700u);  // the user's alone from now on
    RemoveWorkFolder(hold);
    EXPECT_FALSE(hold.Held());
    EXPECT_FALSE(fs::exists(work));

    // A new one is the user's alone, whatever the process's mask allows.
    const mode_t mask = umask(0);
    ASSERT_EQ(TakeWorkFolder(work, hold), WorkFolderTake::Ready);
    umask(mask);
    ASSERT_EQ(stat(work.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0700u);
    RemoveWorkFolder(hold);

    WorkFolderHold none;
    EXPECT_EQ(TakeWorkFolder("", none), WorkFolderTake::Failed);
    if (geteuid() != 0) {  // root writes anywhere
        fs::create_directory(t.path() + "ro");
        chmod((t.path() + "ro").c_str(), 0555);
        EXPECT_EQ(TakeWorkFolder(t.path() + "ro/tmp/", none), WorkFolderTake::Failed);
    }
}

// Another user may make the name first in a folder many may write (/tmp, a team folder);
// the user may have a file of that name. Neither is taken, changed or emptied.
TEST(WorkFolder, ANameThatIsNotTheUsersOwnPrivateFolderIsLeftAlone) {
    for (const ForeignWorkFolder& c : WorkFoldersNotToTake()) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        const std::string work = t.path() + "tmp-nvg-7z";
        if (!c.make(work)) {
            ASSERT_NE(geteuid(), 0u) << "could not make it";
            std::cout << "Row left out, " << c.what << ": needs a second user, as root only\n";
            continue;
        }
        const std::string before = Fingerprint(work);
        WorkFolderHold hold;
        EXPECT_EQ(TakeWorkFolder(work, hold), WorkFolderTake::Foreign);
        EXPECT_FALSE(hold.Held());
        EXPECT_EQ(Fingerprint(work), before);

        // The extractions say so in one line and go no further.
        EXPECT_EQ(RefusedLines(work), RefusalFor(work));
        EXPECT_EQ(Fingerprint(work), before);
    }
}

// A folder an earlier run made and kept, in which the user has since put their own work, holding
// anything a run does not leave there, is refused and left whole: even a run's own folder is
// never emptied of the user's work.
TEST(WorkFolder, AFolderHoldingMoreThanARunLeavesIsLeftWhole) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // a name ending in "/" is a folder
    };
    const Case cases[] = {
        {"the user's notes", {"thesis.tex"}},
        {"a folder", {"chapters/"}},
        {"a folder beside what a run leaves", {"mission", "raid.miz", "figures/"}},
        {"a folder named like an entry", {"mission/"}},
        {"two archives", {"raid.miz", "strike.miz"}},
        {"a file named like a temporary file of another", {"notes.tmp"}},
        {"a hidden file", {".profile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        const std::string work = t.path() + "tmp-nvg-7z";
        WorkFolderHold kept;
        ASSERT_EQ(TakeWorkFolder(work, kept), WorkFolderTake::Ready);
        kept.Reset();
        for (const std::string& name : c.files) {
            if (name.back() == '/')
                t.Write("tmp-nvg-7z/" + name + "inside", "the user's");
            else
                t.Write("tmp-nvg-7z/" + name, "the user's");
        }
        auto tree = [&] {
            std::vector<std::string> listed;
            for (const auto& e : fs::recursive_directory_iterator(work))
                listed.push_back(e.path().string() + "=" +
                                 (e.is_regular_file() ? ReadFile(e.path()) : "folder"));
            std::sort(listed.begin(), listed.end());
            return listed;
        };
        const std::vector<std::string> before = tree();
        EXPECT_EQ(RefusedLines(work), RefusalFor(work));
        EXPECT_EQ(tree(), before);
    }
}

// Emptying acts on what it opened: a folder the run made in its work folder, swapped for a link
// meanwhile, never passes a change of mode, nor the emptying, on to the link's target.
TEST(WorkFolder, EmptyingNeverFollowsALinkSwappedInMeanwhile) {
    TempFolder t;
    const std::string victim = t.Write("private", "the user's private file");
    const std::string victimDir = t.path() + "private-folder";
    t.Write("private-folder/kept", "kept");
    chmod(victim.c_str(), 0600);
    chmod(victimDir.c_str(), 0700);
    const std::string work = t.path() + "tmp-overview-7z";
    for (const std::string& target : {victim, victimDir}) {
        SCOPED_TRACE(target);
        WorkFolderHold hold;
        ASSERT_EQ(TakeWorkFolder(work, hold), WorkFolderTake::Ready);
        t.Write("tmp-overview-7z/swapped/inner", "made by the run");
        ASSERT_EQ(chmod((work + "/swapped").c_str(), 06777), 0);
        WorkFolderEntryHook() = [&](const std::string& name) {
            if (name != "swapped") return;
            fs::rename(work + "/swapped", t.path() + "moved");
            fs::create_symlink(target, work + "/swapped");
        };
        RemoveWorkFolder(hold);
        WorkFolderEntryHook() = nullptr;
        struct stat st;
        ASSERT_EQ(stat(victim.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        ASSERT_EQ(stat(victimDir.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(ReadFile(victim), "the user's private file");
        EXPECT_EQ(ReadFile(victimDir + "/kept"), "kept");
        EXPECT_TRUE(fs::is_empty(t.path() + "moved"));  // the folder it opened was emptied
        fs::remove_all(work);
        fs::remove_all(t.path() + "moved");
    }
}

// In a folder others may rename in, another user puts a folder of the user's own in place of
// the one a run has just made: it is looked at as a folder found there, never marked as made.
TEST(WorkFolder, AFolderSwappedInForTheOneJustMadeIsTakenOnlyAsFound) {
    struct Case {
        const char* what;
        bool kept;  // the run's kept work folder, else one of the user's folders
        WorkFolderTake take;
    };
    const Case cases[] = {
        {"one of the user's folders, holding their only archive", false, WorkFolderTake::Foreign},
        {"a work folder a run kept", true, WorkFolderTake::Ready},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        const std::string work = t.path() + "tmp-nvg-7z", mine = t.path() + "mine";
        if (c.kept) {
            WorkFolderHold run;
            ASSERT_EQ(TakeWorkFolder(work, run), WorkFolderTake::Ready);
            run.Reset();
            fs::rename(work, mine);
        } else {
            ASSERT_EQ(mkdir(mine.c_str(), 0700), 0);
        }
        ASSERT_TRUE(WriteNewFile(mine + "/old.miz", "theirs"));
        const std::string before = Fingerprint(mine);
        WorkFolderEntryHook() = [&](const std::string& name) {
            if (name != "tmp-nvg-7z") return;
            fs::rename(work, t.path() + "made");
            fs::rename(mine, work);
        };
        WorkFolderHold hold;
        std::vector<std::string> leftovers;
        EXPECT_EQ(TakeWorkFolder(work, hold, &leftovers), c.take);
        WorkFolderEntryHook() = nullptr;
        if (c.take == WorkFolderTake::Ready) {
            EXPECT_EQ(leftovers, std::vector<std::string>{"old.miz"});
            EXPECT_EQ(Names(work), std::vector<std::string>{kWorkFolderMark});
            RemoveWorkFolder(hold);
        } else {
            EXPECT_EQ(Fingerprint(work), before);
        }
    }
}

TEST(WorkFolder, AHeldFolderIsBusyForEveryOtherRunUntilItIsGone) {
    TempFolder t;
    const std::string work = t.path() + "tmp-overview-7z";
    WorkFolderHold first;
    ASSERT_EQ(TakeWorkFolder(work, first), WorkFolderTake::Ready);
    const std::string copy = t.Write("tmp-overview-7z/big.miz", "the first run's copy");

    // Another window of the same program, and another program: neither touches it.
    WorkFolderHold second;
    EXPECT_EQ(TakeWorkFolder(work, second), WorkFolderTake::Busy);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(TakeInAnotherProcess(work), WorkFolderTake::Busy);
    EXPECT_EQ(ReadFile(copy), "the first run's copy");

    RemoveWorkFolder(first);
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(TakeInAnotherProcess(work), WorkFolderTake::Ready);
    EXPECT_EQ(TakeWorkFolder(work, second), WorkFolderTake::Ready);

    // A hold that is let go of keeps the folder as it is and frees it.
    t.Write("tmp-overview-7z/mission", "work to keep");
    second.Reset();
    EXPECT_EQ(ReadFile(work + "/mission"), "work to keep");
    EXPECT_EQ(TakeWorkFolder(work, first), WorkFolderTake::Ready);
}

TEST(WorkFolder, RemovingNeverTakesAFolderThatTookItsPlace) {
    TempFolder t;
    const std::string work = t.path() + "tmp-nvg-7z";
    WorkFolderHold first;
    ASSERT_EQ(TakeWorkFolder(work, first), WorkFolderTake::Ready);
    // Something outside the programs moves the folder away; a new run makes its own.
    fs::rename(work, t.path() + "moved");
    WorkFolderHold second;
    ASSERT_EQ(TakeWorkFolder(work, second), WorkFolderTake::Ready);
    const std::string other = t.Write("tmp-nvg-7z/mission", "the second run's");
    RemoveWorkFolder(first);
    EXPECT_EQ(ReadFile(other), "the second run's");
    EXPECT_TRUE(fs::is_empty(t.path() + "moved"));
}

TEST(WorkFolder, ExtractedFilesBecomeTheProgramsOwn) {
    TempFolder t;
    const std::string outside = t.Write("outside", "x");
    chmod(outside.c_str(), 0400);
    for (mode_t mode : {0000, 0444, 0400, 0200}) {
        SCOPED_TRACE(mode);
        const std::string mission = t.Write("work/mission", "m");
        chmod(mission.c_str(), mode);
        fs::remove(t.path() + "work/dictionary");
        fs::create_symlink(outside, t.path() + "work/dictionary");
        const int work = open((t.path() + "work").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        OwnExtractedFiles(work, {"mission", "dictionary", "absent"});
        close(work);
        struct stat st;
        ASSERT_EQ(stat(mission.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0600, 0600u);
        EXPECT_EQ(st.st_mode & 077, mode & 077);
        ASSERT_EQ(stat(outside.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0400u);  // a link's target is not ours
    }
}

// Only a folder a run of the same program made carries a valid mark: one of the user's own
// folders holding a mark they made, copied from a run's folder or linked to one, a run's mark
// that names another folder or the other program's work folder, is refused and left whole. A
// mark that cannot tell its folder from a copy restored with its inode number (the earlier
// version's, or one made where the file system gives neither birth time nor file handle) is
// refused with a line of its own. A run's own folder, kept and even renamed away and back, is
// taken again.
TEST(WorkFolder, AFolderIsTakenOnlyWithTheMarkARunMadeInIt) {
    enum class Outcome { Taken, Foreign, Unproven };
    struct Case {
        const char* what;
        // Puts a folder at work holding old.miz, given the folder a run made at work and kept,
        // since moved to kept; false when this file system cannot show the case.
        std::function<bool(const std::string& work, const std::string& kept)> make;
        Outcome outcome;
    };
    auto withOldMiz = [](const std::string& work) {
        return WriteNewFile(work + "/old.miz", "theirs");
    };
    auto markOf = [](const std::string& folder) { return folder + "/" + kWorkFolderMark; };
    // The kept folder back at work, its mark's text changed by edit; false when edit finds
    // nothing to change.
    auto backWithMark = [&](std::function<bool(std::string&)> edit) {
        return [=](const std::string& work, const std::string& kept) {
            fs::rename(kept, work);
            std::string text = ReadFile(markOf(work));
            return edit(text) && unlink(markOf(work).c_str()) == 0 &&
                   WriteNewFile(markOf(work), text) && withOldMiz(work);
        };
    };
    // A line of the mark beginning with key, its last character changed.
    auto changeLine = [](const std::string& key) {
        return [key](std::string& text) {
            const size_t at = text.find("\n" + key + " ");
            if (at == std::string::npos) return false;
            char& last = text[text.find('\n', at + 1) - 1];
            last = last == '0' ? '1' : '0';
            return true;
        };
    };
    const Case cases[] = {
        {"the run's own folder, renamed away and back",
         [&](const std::string& work, const std::string& kept) {
             fs::rename(kept, work);
             return withOldMiz(work);
         },
         Outcome::Taken},
        {"a copy of the run's folder",
         [&](const std::string& work, const std::string& kept) {
             fs::copy(kept, work);
             chmod(work.c_str(), 0700);
             return withOldMiz(work);
         },
         Outcome::Foreign},
        {"a mark the user wrote",
         [&](const std::string& work, const std::string&) {
             return mkdir(work.c_str(), 0700) == 0 && WriteNewFile(markOf(work), "mine\n") &&
                    withOldMiz(work);
         },
         Outcome::Foreign},
        {"a link to the run's mark",
         [&](const std::string& work, const std::string& kept) {
             return mkdir(work.c_str(), 0700) == 0 &&
                    symlink(markOf(kept).c_str(), markOf(work).c_str()) == 0 && withOldMiz(work);
         },
         Outcome::Foreign},
        {"a folder in the mark's place",
         [&](const std::string& work, const std::string&) {
             return mkdir(work.c_str(), 0700) == 0 && mkdir(markOf(work).c_str(), 0700) == 0;
         },
         Outcome::Foreign},
        // A copy restored where the folder was may get its inode number: the birth time and
        // the file handle tell the two apart, each on its own.
        {"the run's mark with another birth time", backWithMark(changeLine("born")),
         Outcome::Foreign},
        {"the run's mark with another file handle", backWithMark(changeLine("handle")),
         Outcome::Foreign},
        {"a run's folder of the other program, renamed to this name",
         [&](const std::string& work, const std::string& kept) {
             const std::string other = ExtractFilePath(kept) + "tmp-overview-7z";
             WorkFolderHold hold;
             if (TakeWorkFolder(other, hold) != WorkFolderTake::Ready) return false;
             hold.Reset();
             return WriteNewFile(other + "/mission", "changed") &&
                    rename(other.c_str(), work.c_str()) == 0;
         },
         Outcome::Foreign},
        {"a mark of the earlier version, naming the folder's inode number alone",
         [&](const std::string& work, const std::string& kept) {
             struct stat st;
             return stat(kept.c_str(), &st) == 0 && backWithMark([&](std::string& text) {
                        text = std::to_string(st.st_ino) + "\n";
                        return true;
                    })(work, kept);
         },
         Outcome::Unproven},
        {"a mark made where the file system gives neither birth time nor file handle",
         backWithMark([](std::string& text) {
             const size_t born = text.find("\nborn "), handle = text.find("\nhandle ");
             text.erase(std::min(born, handle) + 1);
             return born != std::string::npos || handle != std::string::npos;
         }),
         Outcome::Unproven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder t;
        const std::string kept = t.path() + "kept", work = t.path() + "tmp-nvg-7z";
        WorkFolderHold run;
        ASSERT_EQ(TakeWorkFolder(work, run), WorkFolderTake::Ready);
        run.Reset();
        fs::rename(work, kept);
        if (!c.make(work, kept)) {
            std::cout << "Row left out, " << c.what << ": not on this file system\n";
            continue;
        }
        const std::string before = Fingerprint(work);
        WorkFolderHold hold;
        switch (c.outcome) {
            case Outcome::Taken: {
                std::vector<std::string> leftovers;
                ASSERT_EQ(TakeWorkFolder(work, hold, &leftovers), WorkFolderTake::Ready);
                EXPECT_EQ(leftovers, std::vector<std::string>{"old.miz"});
                RemoveWorkFolder(hold);
                EXPECT_FALSE(fs::exists(work));  // the mark goes with the folder
                break;
            }
            case Outcome::Foreign:
                EXPECT_EQ(RefusedLines(work), RefusalFor(work));
                EXPECT_EQ(Fingerprint(work), before);
                break;
            case Outcome::Unproven:
                EXPECT_EQ(
                    RefusedLines(work),
                    (std::vector<std::string>{
                        "Ooops :( Cannot make sure '" + work + "' is the work folder a run made :(",
                        " - it is left as it is; move it away and try again"}));
                EXPECT_EQ(Fingerprint(work), before);
                break;
        }
    }
}

// A work folder whose full path the system cannot take, or that cannot be made, is never made:
// the extractions log their own line for it. At the limit itself it is made, and a file in it
// only while the file's full path fits too.
TEST(WorkFolder, AFolderTheSystemCannotTakeOrMakeFails) {
    TempFolder t;
    // Lengths count from the path the system resolves, whatever link the temp folder is.
    const std::string real = fs::canonical(t.path()).string() + "/";
    const std::string name = "tmp-nvg-7z";
    auto inFolder = [&](const std::string& folder) {
        return FileAt(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), name,
                      folder + name);
    };
    for (const char* part : {"over", "fits", "room"})
        fs::create_directory(real + part);
    // The work folder's full path, its end included, fills PATH_MAX exactly: one too many.
    const std::string over = MakeFolderOfLength(real + "over", PATH_MAX - name.size());
    // One character less fits.
    const std::string fits = MakeFolderOfLength(real + "fits", PATH_MAX - 1 - name.size());
    {
        const FileAt at = inFolder(fits);
        WorkFolderHold hold;
        ASSERT_EQ(TakeWorkFolder(at, hold), WorkFolderTake::Ready);
        EXPECT_FALSE(hold.Takes("m"));  // "/m" makes it too long
        RemoveWorkFolder(hold);
        close(at.dir);
    }
    {
        const FileAt at = inFolder(MakeFolderOfLength(real + "room", PATH_MAX - 7 - name.size()));
        WorkFolderHold hold;
        ASSERT_EQ(TakeWorkFolder(at, hold), WorkFolderTake::Ready);
        EXPECT_TRUE(hold.Takes("m.miz"));  // the longest that fits, its end included
        EXPECT_FALSE(hold.Takes("mm.miz"));
        EXPECT_FALSE(hold.Takes(std::string(NAME_MAX + 1, 'n')));
        RemoveWorkFolder(hold);
        close(at.dir);
    }
    struct Case {
        const char* what;
        std::function<FileAt()> make;  // "" when it cannot be arranged for this user
        const char* why = nullptr;
    };
    const Case cases[] = {
        {"its full path is longer than the system takes", [&] { return inFolder(over); }},
        {"its name is longer than a name may be",
         [&] {
             return FileAt(open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                           std::string(NAME_MAX + 1, 'n'), real + "n...");
         }},
        {"the folder it goes in was removed",
         [&] {
             fs::create_directory(real + "gone");
             FileAt at = inFolder(real + "gone/");
             fs::remove(real + "gone");
             return at;
         }},
        {"the folder it goes in is read-only",
         [&] {
             fs::create_directory(real + "ro");
             chmod((real + "ro").c_str(), 0555);
             return geteuid() == 0 ? FileAt("") : inFolder(real + "ro/");
         },
         "permission bits do not stop root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileAt at = c.make();
        if (!at.InHeldFolder()) {
            std::cout << "Row left out, " << c.what << ": " << c.why << "\n";
            continue;
        }
        ASSERT_GE(at.dir, 0);
        WorkFolderHold hold;
        std::vector<std::string> log;
        EXPECT_FALSE(TakeWorkFolderLogged(
            at, hold, [&](std::string_view line) { log.emplace_back(line); }, "failed"));
        EXPECT_FALSE(hold.Held());
        EXPECT_EQ(log, std::vector<std::string>{"failed"});
        struct stat st;
        EXPECT_NE(fstatat(at.dir, at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW), 0);
        close(at.dir);
    }
}
