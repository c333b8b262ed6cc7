// Replacing a file so that an interruption leaves the old file or the new one, never a
// broken one: the new contents go to a temporary file beside the target, are flushed to
// disk and then renamed over it.
#pragma once

#include <functional>
#include <string>

#include "FileUtils.h"

// A regular file (not a link) without any write permission bit: the user protected it.
bool IsReadOnlyFile(const FileAt& file);

// Copies from to a temporary file in to's folder, complete and on disk, with from's dates and
// the permission bits, ACL and other extended attributes of like, all read from one open of it
// (also its owner and group where the process may give them; see SafeFileWriter for what
// another group gets). Only then is stillValid asked: when it answers true the copy is renamed
// over to (which need not exist), so nothing slow stands between that check and the rename;
// otherwise the copy is removed, to stays as it was and the result is false. A link named to
// is replaced by the copy, never followed. Raises EInOutError (the temporary file removed, to as
// it was) when any step fails or to is read-only.
bool ReplaceFileAtomically(const FileAt& from, const FileAt& to, const FileAt& like,
                           const std::function<bool()>& stillValid = {});

// Runs with the target's shown path when a copy is complete beside it and before stillValid is
// asked: where a test plays another program that saves a file meanwhile.
std::function<void(const std::string& to)>& CopyCompleteHook();
