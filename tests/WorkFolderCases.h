// Work folders that runs made and that a run must still not take at its name, beside the
// folders no run made (ForeignWorkFolders): each holds only what a run leaves there, but not
// what this program's run left there.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WorkFolder.h"

// The work folder at work as a run leaves it when it keeps it, holding files.
inline bool MakeKeptWorkFolder(const std::string& work,
                               const std::vector<std::pair<std::string, std::string>>& files) {
    WorkFolderHold hold;
    const WorkFolderTake take = TakeWorkFolder(work, hold);
    hold.Reset();
    bool made = take == WorkFolderTake::Ready;
    for (const auto& [name, content] : files)
        made = made && WriteNewFile(work + "/" + name, content);
    if (!made)
        ADD_FAILURE() << "could not make a kept work folder at " << work << ": "
                      << static_cast<int>(take);
    return made;
}

// ForeignWorkFolders, and the work folders of runs that a run finds at its name and must leave
// alone: the other program's kept folder, which another user renamed to this one's name in a
// team folder, and a copy of a kept folder that the user made and restored where the folder
// was after removing it, which the file system may give the folder's old inode number.
inline std::vector<ForeignWorkFolder> WorkFoldersNotToTake() {
    namespace fs = std::filesystem;
    std::vector<ForeignWorkFolder> cases = ForeignWorkFolders();
    cases.push_back(
        {"the other program's kept work folder, renamed to this name", [](const std::string& work) {
             const fs::path at(work);
             const std::string other =
                 (at.parent_path() /
                  (at.filename() == "tmp-nvg-7z" ? "tmp-overview-7z" : "tmp-nvg-7z"))
                     .string();
             return MakeKeptWorkFolder(other, {{"raid.miz", "theirs"}, {"mission", "changed"}}) &&
                    rename(other.c_str(), work.c_str()) == 0;
         }});
    cases.push_back(
        {"a copy of a kept work folder, restored where it was", [](const std::string& work) {
             if (!MakeKeptWorkFolder(work, {{"old.miz", "theirs"}})) return false;
             struct stat kept, restored;
             const std::string backup = work + ".backup";
             if (stat(work.c_str(), &kept) != 0) return false;
             fs::copy(work, backup, fs::copy_options::recursive);
             fs::remove_all(work);
             if (mkdir(work.c_str(), 0700) != 0 || stat(work.c_str(), &restored) != 0) return false;
             fs::copy(backup, work, fs::copy_options::recursive);
             fs::remove_all(backup);
             if (restored.st_ino == kept.st_ino) return true;  // as ext4 gives it at once
             // Elsewhere the new folder gets another number; the copied mark is made to name
             // it, as it would where the old number is free again.
             const std::string mark = work + "/" + kWorkFolderMark;
             std::string text = ReadFile(mark);
             const std::string was = "inode " + std::to_string(kept.st_ino) + "\n";
             const size_t at = text.find(was);
             if (at == std::string::npos) {
                 ADD_FAILURE() << "the mark names no inode: " << text;
                 return false;
             }
             text.replace(at, was.size(), "inode " + std::to_string(restored.st_ino) + "\n");
             return unlink(mark.c_str()) == 0 && WriteNewFile(mark, text);
         }});
    return cases;
}
