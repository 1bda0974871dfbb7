#pragma once
// Ours: the disc's names on the host. A disc name is split at '\' and '/'; each part is found in its
// folder ignoring letter case (an exact match first), "." is skipped and ".." steps back, never above
// the root. The result must lie inside the disc root once links are followed, so neither a name nor a
// link on the disc reaches the rest of the host.
#include <string>

// The host path of the existing file or folder the disc name names, or false.
bool Host_ResolveDiscPath(const char* szName, std::string& rxHostPath);

// Whether a host path lies inside the disc root once links are followed.
bool Host_IsOnDisc(const std::string& xHostPath);

// The entry number of a resolved host path: the same path always gets the same number.
unsigned Host_DiscEntryNumber(const std::string& rxHostPath);
// The host path of an entry number, or false for a number never given out.
bool Host_DiscEntryPath(unsigned uEntryNum, std::string& rxHostPath);
