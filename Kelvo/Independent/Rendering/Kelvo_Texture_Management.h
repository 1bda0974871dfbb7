#pragma once
// The texture registry. Each loaded texture, material and tile remembers the reset group current
// when it was made; group 1 survives level resets, and Initialise makes group 3 current. Least form:
// textures are not registered yet, so a registration answers -1 and there is nothing to load.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Texture_Management
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Registers a texture name in a reset group and returns its index; -1 when it cannot. pbNew (when
	// given) says whether the name was new.
	static int AddTextureWithResetGroup(const char* szName, unsigned int uResetGroup, bool* pbNew);
	// Loads every registered texture not loaded yet.
	static void LoadTextures();
	// Reads a whole chunk file with every texture it registers in uResetGroup: the group is made
	// current for the load (textures pending before it load under the old group first, and those the
	// file registered load before the old group returns); answers what the chunk loader answers.
	static bool LoadKelvoFileUsingResetGroup(const char* szFile, u32 uResetGroup);

	static u32 s_uCurResetGroup;
};
