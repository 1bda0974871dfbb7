#pragma once
// The sound system with its music, dialogue and event parts.
class Kelvo_Handle_List;

class Kelvo_Sound_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	// The voices of the playing sounds, handed out from two lists: the voices that take the sound
	// filter and the others. Not created yet (null).
	static Kelvo_Handle_List* s_pxPlayingSoundHandleListWithEQ;
	static Kelvo_Handle_List* s_pxPlayingSoundHandleListWithoutEQ;
};
