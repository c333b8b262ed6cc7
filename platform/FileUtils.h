// Files and folders as the programs use them: existence tests live in FileNames.h; here are
// the steps that change the disk, the current folder and file dates. One include for them all;
// each kind lives in its own unit.
#pragma once

#include "FileOperations.h"
#include "FileRights.h"
#include "FolderHold.h"
#include "SafeFileWriter.h"
#include "SysUtils.h"
