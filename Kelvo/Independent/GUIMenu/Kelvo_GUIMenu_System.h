#pragma once
// The GUI menu system's page table.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_GUIMenu_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Loads the menu text "Misc\Menu\" + szStem + "_" + the language's two-letter code + ".klvBE"; a
	// language of 0 or below is the current one. Answers what the chunk loader answers. The unsigned
	// and the flag are not used.
	static bool LoadMenuText(const char* szStem, u32 uUnused, s32 iLanguage, bool bUnused);
};
