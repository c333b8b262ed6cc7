/*
 * Builds the identity strings for About messages and log headers from the system's user, host and
 * executable names.
 */
#include "AboutInfo.h"

#include "SysInfo.h"
#include "SysUtils.h"

std::string GetUserNameStr() {
    return UserName();
}
std::string GetComputerNameStr() {
    return ComputerName();
}
std::string GetUserAtComputer() {
    return GetUserNameStr() + "@" + GetComputerNameStr();
}
std::string GetExeFileName() {
    return ExtractFileName(ApplicationExeName());
}
// Only the executable name is upper-cased; title and version appear as given.
std::string AboutMessageHead(std::string_view title, const std::string& version) {
    return "Program: " + UpperCase(GetExeFileName()) + " - " + std::string(title) + "\n" +
           "Version: " + version + "\n" + "User: " + GetUserAtComputer() + "\n";
}
