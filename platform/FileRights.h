// A file's rights beyond its owner: its permission bits, access ACL and extended attributes.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The extended attribute that holds a file's access ACL.
inline constexpr char kAccessAcl[] = "system.posix_acl_access";

// The extended attributes of the open file fd (a path descriptor too) as (name, value), its
// access ACL ("system.posix_acl_access") among them. Empty where the file system holds none.
using ExtendedAttributes = std::vector<std::pair<std::string, std::string>>;
ExtendedAttributes ReadExtendedAttributes(int fd);

// What a file lets users other than its owner do (rwx each), from its permission bits and its
// access ACL: the owning group by its own entry under the mask, others by the others bits, and
// the least the ACL gives any user, or any group, it names (all where it names none).
struct RightsBeyondOwner {
    mode_t owningGroup = 0;
    mode_t others = 0;
    mode_t namedUsers = 07;
    mode_t namedGroups = 07;
};
// Of the open file fd (a path descriptor too) whose status is st.
RightsBeyondOwner RightsOf(int fd, const struct stat& st);

// The rights (group and others bits of a mode) a new file may give beyond its owner: allowed
// while its group is group (whatever its group, with none), inAnotherGroup where it has another.
struct RightsLimit {
    mode_t allowed = 077;
    std::optional<gid_t> group;
    mode_t inAnotherGroup = 077;
};

// The rights (rwx) the ACL gives the owning group; all when it has no such entry.
mode_t AclOwningGroupRights(const std::string& acl);
// Cuts the ACL's owning group entry to the rights given (rwx).
void LimitAclOwningGroup(std::string& acl, mode_t allowed);
// The file's group bits cut to the rights given (rwx).
mode_t LimitGroupBits(mode_t mode, mode_t allowed);
