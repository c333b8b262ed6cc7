// Replacing a file so that an interruption leaves the old file or the new one, never a
// broken one: the new contents go to a temporary file beside the target, are flushed to
// disk and then renamed over it.
#pragma once

#include <string>

// A regular file (not a link) without any write permission bit: the user protected it.
bool IsReadOnlyFile(const std::string& path);

// Copies from to a temporary file in to's folder and renames it over to (which need not
// exist), keeping from's permission bits and dates. A link named to is replaced by the copy,
// never followed. Raises EInOutError (the temporary file removed, to as it was) when any step
// fails or to is read-only.
void ReplaceFileAtomically(const std::string& from, const std::string& to);
