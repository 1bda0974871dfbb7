#pragma once
// Writes a game brain's record as an actor with a brain carries it (Tool_PhysicalObjectWriter's
// ActorRecord::m_aucBrain): the game version 3, the framework brain's record (version 4, its flags, an
// empty stack), the start gamescene node, the guard zone, the knowledge system's record (versions 1
// and 1, each sense's versions 0 and 0 and a modifier of 1.0) and the tactical system's (version 0).
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_BrainWriter
{
public:
	typedef std::vector<u8> Bytes;

	struct GameBrain
	{
		u32 m_uBrainFlags = 0x30000000u; // active, callbacks registered: a brain as its actor made it
		u32 m_uStartGamesceneNode = 999;
		u32 m_uGuardZone = 999;
	};
	static Bytes GameBrainRecord(const GameBrain& rxBrain);
};
