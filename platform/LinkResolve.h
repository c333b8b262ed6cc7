// Where a name leads through links, found one step at a time from open folders, so that no
// folder on the way is looked up by its path a second time.
#pragma once

#include <string>

#include "FileUtils.h"

// The folder that holds the file a name leads to, and the file's name in it.
struct LinkEnd {
    FolderHold folder;  // unheld, with the system's reason as Error(), when a step failed
    std::string name;
};

// Follows path from the open folder dir (an absolute path from "/") as the system's calls do,
// "." and ".." included, but each component is opened from the folder before it without being
// followed, and a link among them is read through its own descriptor and followed the same
// way: from "/" when absolute, else from the folder holding it. More than 40 links give ELOOP.
// The final component, once no link, is not opened: when it is missing, folder is held where it
// would be. A final component that is no link leaves its folder and name as they are.
LinkEnd FollowLinks(int dir, const std::string& path);
