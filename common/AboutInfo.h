// Who and what runs: the About windows and the log headers of Talvora and Quenwick both use
// GetUserNameStr, GetComputerNameStr, GetUserAtComputer and GetExeFileName.
#pragma once

#include <string>
#include <string_view>

// The name of the user running the program; "" when the system cannot tell.
std::string GetUserNameStr();
// The computer's host name; "" when the system cannot tell.
std::string GetComputerNameStr();
// User and computer joined by "@".
std::string GetUserAtComputer();
// The running executable's file name without its folder.
std::string GetExeFileName();
// The first lines of a main window's About message: "Program: " with the upper-cased
// executable name and the title, "Version: ", "User: " (user@computer), each ended by "\n".
std::string AboutMessageHead(std::string_view title, const std::string& version);
