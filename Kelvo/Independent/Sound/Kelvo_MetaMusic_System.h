#pragma once
// Interactive music driven by the music triggers: 114 plays a track by its name hash (0 stops), 115
// changes the music state, 116 restarts the remembered track. The tracks and states come with the
// music data; until then the last message of each kind is kept, with a count and the order in which
// the kinds came.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;

// The states of the interactive music, as message 115 carries them.
enum Kelvo_MetaMusicState : s32
{
	KELVO_METAMUSIC_NOSTATE = -1,
	KELVO_METAMUSIC_INTRO = 0,
	KELVO_METAMUSIC_AMBIENTOUTRO = 1,
	KELVO_METAMUSIC_TENSIONOUTRO = 2,
	KELVO_METAMUSIC_ACTIONOUTRO = 3,
	KELVO_METAMUSIC_AMBIENT = 4,
	KELVO_METAMUSIC_AMBIENT_TO_TENSION = 5,
	KELVO_METAMUSIC_AMBIENT_TO_ACTION = 6,
	KELVO_METAMUSIC_TENSION = 7,
	KELVO_METAMUSIC_TENSION_TO_AMBIENT = 8,
	KELVO_METAMUSIC_TENSION_TO_ACTION = 9,
	KELVO_METAMUSIC_ACTION = 10,
	KELVO_METAMUSIC_ACTION_TO_AMBIENT = 11,
	KELVO_METAMUSIC_ACTION_TO_TENSION = 12,
	KELVO_METAMUSIC_NUMSTATES = 13,
};

class Kelvo_MetaMusic_System
{
public:
	// Called by the sound system; nothing to do while there are no music states.
	static void Initialise() {}
	static void Update() {}
	static void Shutdown() {}

	static constexpr u16 MSG_PLAY = 114;
	static constexpr u16 MSG_CHANGE_STATE = 115;
	static constexpr u16 MSG_RESTART = 116;
	static constexpr u32 kuRequestBytes = 8;

	// The last message of one kind: how many came, the running number of the last among all three
	// kinds (1 for the first since the reset), and its first payload bytes.
	struct Request
	{
		u32 m_uCount;
		u32 m_uOrder;
		u32 m_uSize;
		u8 m_aucPayload[kuRequestBytes];
	};

	static void HandleMessage(const Kelvo_Message* pxMsg);
	// Forgets the requests.
	static void Reset();
	// The last request of 114, 115 or 116 (an empty one for any other ID).
	static const Request& GetLastRequest(u16 usMsgID);

	// Pauses held by cutscene sound tracks: a count, so that the music plays again only when every
	// pause has been lifted. bFade and bRelease choose how the streams go quiet once they exist.
	static void Pause(bool bFade);
	static void Unpause();
	static void PauseAndReleaseSound(bool bRelease);
	static int GetPauseCount() { return s_iPauseCount; }

private:
	static Request s_axRequests[3];
	static u32 s_uRequests;
	static int s_iPauseCount;
};
