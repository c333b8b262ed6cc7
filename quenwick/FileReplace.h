// Replacing a file so that an interruption leaves the old file or the new one, never a
// broken one: the new contents go to a temporary file beside the target, are flushed to
// disk and then renamed over it.
#pragma once

#include <string>

// A file without any write permission bit: the user protected it.
bool IsReadOnlyFile(const std::string& path);

// Copies from to a temporary file in to's folder and renames it over to (which need not
// exist), keeping from's permission bits and dates. A link named to is followed: its target is
// replaced. Raises EInOutError (the temporary file removed) when any step fails or the target is
// read-only.
void ReplaceFileAtomically(const std::string& from, const std::string& to);
