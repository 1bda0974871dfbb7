#pragma once
// Ours: flash paths on the host. A flash path is made absolute from the current flash directory and
// checked (names of 1 to 12 printable characters other than '/' and '\', no "." or "..", at most 63
// characters in all); its host path lies under the flash folder (Host_GetNandRoot).
#include <cstddef>

#include "Host/NAND/nand.h"

// The absolute flash path of szPath into szAbsolute; false when the path is refused.
bool Host_NANDAbsolutePath(const char* szPath, char (&szAbsolute)[NAND_MAX_PATH]);
// The host path of an absolute flash path; false when it does not fit.
bool Host_NANDHostPath(const char* szAbsolute, char* szHostPath, size_t uSize);
// The current flash directory, and setting it (an absolute, checked path).
const char* Host_NANDCurrentDir();
void Host_NANDSetCurrentDir(const char* szAbsolute);
// The program's home directory, made on the host when missing (false when it cannot be).
const char* Host_NANDHomeDir();
bool Host_NANDMakeHomeDir();
// True the first time the flash memory is used since the start (or since Host_NANDReset), and again
// whenever the flash folder has changed since.
bool Host_NANDFirstUse();
// Back to the start, as after the program starts again (tests): the current directory is the home
// directory again, and the next use is a first use.
void Host_NANDReset();
