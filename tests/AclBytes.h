// Access ACLs and extended attributes as the system keeps them, for tests that give a file one
// without the acl tools.
#pragma once

#include <sys/xattr.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

// An access ACL's bytes: version 2, then {tag, rights, id} entries, little-endian. Tags: 1
// owner, 2 named user, 4 owning group, 0x10 mask, 0x20 others.
inline std::string Acl(std::initializer_list<std::array<uint32_t, 3>> entries) {
    std::string bytes;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>(value >> (8 * i) & 0xff);
    };
    put(2, 4);
    for (const auto& [tag, rights, id] : entries) {
        put(tag, 2);
        put(rights, 2);
        put(id, 4);
    }
    return bytes;
}

constexpr uint32_t kAclNoId = 0xffffffff;  // the id of an entry that names no one

// The attribute's value; "-" when the file has none.
inline std::string Attribute(const std::string& path, const char* name) {
    std::string value(4096, '\0');
    ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
    return size < 0 ? "-" : value.substr(0, static_cast<size_t>(size));
}

// Gives the file the attribute; false where the file system refuses.
inline bool SetAttribute(const std::string& path, const char* name, const std::string& value) {
    return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}
