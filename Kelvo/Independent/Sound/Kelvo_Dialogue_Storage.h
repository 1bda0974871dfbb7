#pragma once
// Where the dialogue records live: one handler for the whole program. A level reset deletes the
// records that are not permanent (events, then lines, then templates); shutdown deletes them all.
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Handler.h"

class Kelvo_Dialogue_Storage
{
public:
	static void Reset();
	static void Shutdown();

	// A record's destructor takes its node out of its tree: only its own node (a duplicate that was
	// never filed leaves the first record's alone), deferred while the tree is walked, and not at all
	// while the store shuts down (the trees are emptied whole).
	template <class T> static void Unfile(Kelvo_TemplateHashTree<T*>& rxTree, u32 uHashID, const T* pxRecord)
	{
		if (s_bShuttingDown)
			return;
		T** ppxFiled = rxTree.GetDataByHash(uHashID, false);
		if (ppxFiled && *ppxFiled == pxRecord)
			rxTree.Remove(uHashID);
	}

	static Kelvo_Dialogue_Handler s_xHandler;
	static bool s_bShuttingDown;
};
