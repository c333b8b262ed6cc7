// Who runs the program and where.
#pragma once

#include <string>

// The login name of the user running the program; "" when the system cannot tell.
std::string UserName();
// The computer's host name; "" when the system cannot tell.
std::string ComputerName();
// The application's default title: the executable's file name cut at its first ".",
// every character after the first in lower case.
std::string DefaultApplicationTitle(const std::string& exeName);
