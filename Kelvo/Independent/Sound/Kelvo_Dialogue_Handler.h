#pragma once
// The dialogue events by name hash, and their in-game playback state. The events file themselves here
// when made; their playback state comes with the dialogue data, so there is none yet to reset.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_Dialogue_Event;

class Kelvo_Dialogue_Handler
{
public:
	// The event of that name hash, or null.
	Kelvo_Dialogue_Event* FindEvent(u32 uHashID) const;
	// Resets the in-game playback state of every dialogue event (before a save is loaded).
	void ResetInGameState();
	// Marks every event loaded so far as kept for the whole run (the sound system's start-up, after the
	// core sounds); there are none yet.
	void SetResetPoint() {}

	Kelvo_TemplateHashTree<Kelvo_Dialogue_Event*> m_xEventTree;
};
