#pragma once
// Animation tables: the maps from character states to animations, kept by name hash in one store until
// the next level reset. The tables come from ATBL and ATEX chunks.
#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_AnimTable_Handler
{
public:
	~Kelvo_AnimTable_Handler() { ReleaseAll(); }
	// An empty table of that grid; null when the hash is taken or the store is being walked.
	Kelvo_AnimTable* AddNewTable(u32 uHash, u32 uPrimaryStates, u32 uSecondaryStates);
	// The table of the hash (chained stores included), or null.
	Kelvo_AnimTable* GetTable(u32 uHash) const;
	void ReleaseAll();

	Kelvo_TemplateHashTree<Kelvo_AnimTable*> m_xLoadedTables;
};

class Kelvo_AnimTable_System
{
public:
	static void Initialise();
	// Both free every table.
	static void Reset();
	static void Shutdown();
	// The page of a state hash: the game's answer, -1 taken as 0.
	static u32 ConvertHashToAnimState(u32 uHash);
	// The game's hook.
	static s32 Project_ConvertHashToAnimState(u32 uHash);

	static Kelvo_AnimTable_Handler s_xHandler;
};
