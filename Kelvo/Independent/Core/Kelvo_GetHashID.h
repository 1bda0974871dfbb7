#pragma once
// Name hashes: the 32-bit IDs by which textures, animations, sound events, menu pages, moves, console
// names and chunk data refer to each other. Letter case and the direction of path separators do not
// matter: "Envs\Level" and "envs/level" hash alike.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

// h = h * 31 + c over the name's bytes, modulo 2^32, each byte taken as a signed 8-bit value after
// folding 'A'-'Z' to lower case and '\' to '/'. A null name hashes to 0.
u32 Kelvo_GetHashID(const char* szName);

// The same hash of the name up to its last '.', so that "abc.txt" and "abc" share an ID (the whole
// name when it has no '.').
u32 Kelvo_GetHashID_IgnoreExtension(const char* szName);
