#pragma once
// The store of the loaded animator sequences, keyed by the hash of their name. A sequence lives from
// the reading of its UIAN entry until the store's next Reset (before every level) or Shutdown; the
// menu system destroys every page, and with it every animator, before it resets the store.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_GUIMenu_Animator_Sequence;

class Kelvo_GUIMenu_Animator_Storage
{
public:
	static void Initialise() {}
	// Both free every sequence and empty the store.
	static void Reset();
	static void Shutdown();

	static Kelvo_GUIMenu_Animator_Sequence* FindSequence(u32 uHash);
	// Files a new sequence under its hash; false (the store unchanged) when the hash is taken or the
	// store is being walked.
	static bool Enter(Kelvo_GUIMenu_Animator_Sequence* pxSequence);
	// Frees the sequence in the slot and, unless the store is being emptied, removes its hash.
	static void DeleteSequence(u32 uHash, Kelvo_GUIMenu_Animator_Sequence** ppxSlot);
};
