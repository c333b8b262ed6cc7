#include "FileRights.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>

namespace {

// An access ACL as the system keeps it: a 4-byte version, then 8-byte entries of a tag, the
// rights and an id, little-endian.
constexpr uint16_t kAclNamedUser = 2;
constexpr uint16_t kAclOwningGroup = 4;
constexpr uint16_t kAclNamedGroup = 8;

uint16_t Word(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// One attribute list or value, asked for its size first; false when there is none.
template <typename Read>
bool ReadSized(std::string& out, Read read) {
    for (;;) {
        ssize_t size = read(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<size_t>(size));
        size = read(out.data(), out.size());
        if (size >= 0) {
            out.resize(static_cast<size_t>(size));
            return true;
        }
        if (errno != ERANGE) return false;  // grown meanwhile: ask again
    }
}

}  // namespace

mode_t AclOwningGroupRights(const std::string& acl) {
    for (size_t at = 4; at + 8 <= acl.size(); at += 8)
        if (Word(acl, at) == kAclOwningGroup) return Word(acl, at + 2) & 07;
    return 07;
}

void LimitAclOwningGroup(std::string& acl, mode_t allowed) {
    for (size_t at = 4; at + 8 <= acl.size(); at += 8)
        if (Word(acl, at) == kAclOwningGroup)
            acl[at + 2] = static_cast<char>(static_cast<uint8_t>(acl[at + 2]) & allowed);
}

mode_t LimitGroupBits(mode_t mode, mode_t allowed) {
    return mode & (~static_cast<mode_t>(070) | (allowed & 07) << 3);
}

RightsBeyondOwner RightsOf(int fd, const struct stat& st) {
    // With an ACL the group bits are its mask, which bounds every entry but owner and others.
    const mode_t mask = st.st_mode >> 3 & 07;
    RightsBeyondOwner rights;
    rights.owningGroup = mask;
    rights.others = st.st_mode & 07;
    for (const auto& [name, acl] : ReadExtendedAttributes(fd)) {
        if (name != kAccessAcl) continue;
        for (size_t at = 4; at + 8 <= acl.size(); at += 8) {
            const mode_t given = Word(acl, at + 2) & mask;
            switch (Word(acl, at)) {
                case kAclOwningGroup:
                    rights.owningGroup = given;
                    break;
                case kAclNamedUser:
                    rights.namedUsers &= given;
                    break;
                case kAclNamedGroup:
                    rights.namedGroups &= given;
                    break;
                default:
                    break;
            }
        }
    }
    return rights;
}

ExtendedAttributes ReadExtendedAttributes(int fd) {
    ExtendedAttributes result;
    // A path descriptor (O_PATH) takes no attribute calls; its /proc name leads to that very
    // file all the same.
    const int flags = fcntl(fd, F_GETFL);
    const bool byName = flags >= 0 && (flags & O_PATH) != 0;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::string names;
    if (!ReadSized(names, [&](char* buf, size_t size) {
            return byName ? listxattr(self.c_str(), buf, size) : flistxattr(fd, buf, size);
        }))
        return result;
    for (size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        std::string value;
        if (!name.empty() && ReadSized(value, [&](char* buf, size_t size) {
                return byName ? getxattr(self.c_str(), name.c_str(), buf, size)
                              : fgetxattr(fd, name.c_str(), buf, size);
            }))
            result.emplace_back(name, std::move(value));
    }
    return result;
}
