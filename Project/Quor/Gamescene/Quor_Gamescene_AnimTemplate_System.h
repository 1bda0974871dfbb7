#pragma once
// The level's gamescene animation templates, in one table indexed by position and found by unique
// ID, and the sequence clock that actors' sequence start times are measured on. The table owns its
// templates. Main thread only.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Quor_Gamescene_AnimTemplate;

class Quor_Gamescene_AnimTemplate_System
{
public:
	static void Initialise() { Reset(); }
	static void Shutdown() { Reset(); }
	// Deletes every template; the table is empty.
	static void Reset();
	static void AllocateAnimTemplatePointers(u32 uCount);
	// Takes the template into a position of the table (a template already there is deleted); a
	// position outside the table deletes it.
	static void SetAnimTemplatePointer(u32 uIndex, Quor_Gamescene_AnimTemplate* pxTemplate);

	// The first position holding a template of the ID; -1 for none.
	static s32 GetIndexFromUniqueID(u32 uID);
	// The template at the position; null outside the table (callers pass -1 on unchecked).
	static Quor_Gamescene_AnimTemplate* GetAnimTemplate(u32 uIndex);
	// The sequence clock: the timers' local scaled time.
	static f32 GetTimeForAnimSequence();

	static u32 s_uNumberOfAnimTemplates;
	static Quor_Gamescene_AnimTemplate** s_ppxAnimTemplates;
};
