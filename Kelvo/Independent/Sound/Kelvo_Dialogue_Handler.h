#pragma once
// The dialogue events and their in-game playback state. The events come with the sound system;
// until then there is no state to reset.

class Kelvo_Dialogue_Handler
{
public:
	// Resets the in-game playback state of every dialogue event (before a save is loaded).
	void ResetInGameState();
	// Marks every event loaded so far as kept for the whole run (the sound system's start-up, after the
	// core sounds); there are none yet.
	void SetResetPoint() {}
};
