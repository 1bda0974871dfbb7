#pragma once
// Ours: the engine's own files on the host (its log files), under the data folder (Host_GetDataRoot).
// A name such as "logfiles\loads.txt" maps to <data>/logfiles/loads.txt: '\' becomes '/', and the
// folders on the way are created when missing. A name that would leave the data folder (a leading
// separator, a "..") maps to nothing.
#include <cstddef>

// Writes the host path into szHostPath (uSize bytes); false when the name is refused, the path does
// not fit or a folder cannot be made.
bool Host_MapDataFile(const char* szName, char* szHostPath, size_t uSize);
