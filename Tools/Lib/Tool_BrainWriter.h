#pragma once
// Writes a game brain's record as an actor with a brain carries it (Tool_PhysicalObjectWriter's
// ActorRecord::m_aucBrain): the game version 3, the framework brain's record (version 4, its flags, its
// stack's roots, each its type and the behaviour's record: version 1 and its flags), the start
// gamescene node, the guard zone, the knowledge system's record (versions 1 and 1, each sense's versions
// 0 and 0 and a modifier of 1.0) and the tactical system's (version 0).
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_BrainWriter
{
public:
	typedef std::vector<u8> Bytes;

	// A behaviour at the root of the brain's stack, as the behaviour base saves it.
	struct Root
	{
		u32 m_uType;
		u32 m_uBehaviourFlags;
	};
	struct GameBrain
	{
		u32 m_uBrainFlags = 0x30000000u; // active, callbacks registered: a brain as its actor made it
		std::vector<Root> m_axRoots;	 // empty: a stack as the level gives it
		u32 m_uStartGamesceneNode = 999;
		u32 m_uGuardZone = 999;
	};
	static Bytes GameBrainRecord(const GameBrain& rxBrain);
};
