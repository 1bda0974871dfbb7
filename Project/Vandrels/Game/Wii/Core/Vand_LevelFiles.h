#pragma once
// The level files on the disc: every file whose name ends ".wii" (case ignored) below a folder,
// walked recursively, as "folder\name" paths. The development front end and the game menus list them.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_String;

class Vand_LevelFiles
{
public:
	// Hands each path (a new string, owned by the receiver) to pfnAdd. A path longer than the
	// settings' level name can hold is left out whole, never cut, with a line in the load log.
	static void Walk(const char* szFolder, void (*pfnAdd)(Kelvo_String* pxPath));
};
