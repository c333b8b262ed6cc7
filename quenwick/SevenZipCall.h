// The one place Quenwick starts 7-Zip: the program with an argument list, never a shell,
// in the given folder (the process's own current folder is left alone), standard input
// from /dev/null so a password prompt cannot wait.
#pragma once

#include <string>
#include <vector>

#include "SevenZip.h"

// With output, what it prints is collected there.
SevenZipRun RunSevenZipIn(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder, std::string* output = nullptr);
