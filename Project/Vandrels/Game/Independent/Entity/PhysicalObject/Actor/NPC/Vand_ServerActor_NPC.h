#pragma once
// The server half of a non-player character. Here its registries that the game's entity hooks and
// the actors walk, the companions (the AI stand-ins of the playable characters), the mob and the
// characters that are not companions, and the lookup of a companion by meta GUID; the characters
// themselves come with the AI.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

class Vand_ServerActor_NPC : public Vand_ServerEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 32;

	explicit Vand_ServerActor_NPC(int iBBIndex)
		: Kelvo_Entity_Server(NO_GUID), Kelvo_ServerEntity_PhysicalObject(iBBIndex)
	{
	}
	// Leaves the three lists.
	~Vand_ServerActor_NPC() override;

	// The companion of the character of meta GUID 2010 to 2013 (character types 1 to 4); none
	// otherwise.
	static Vand_ServerActor_NPC* FindBuddyForMetaGUID(u32 uMetaGuid);
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xBuddies;
	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xMob;
	// The characters that are not companions (whose defeat a character may remark on).
	static Kelvo_Hashed_List<Vand_ServerActor_NPC> s_xNotBuddies;
};
