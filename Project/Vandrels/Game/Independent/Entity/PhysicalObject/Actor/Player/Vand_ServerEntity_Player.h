#pragma once
// The server half of a player character (GUID 2000 + player index), which a human (a local player's
// GUID, 1000 or 1001) or the AI (owner 999) controls. Here its registry, the lookup of a character by
// meta GUID, and what the game's message handlers and the score need: the owner, whether the
// character is on stage, its respawn point, and the lookups that give a character to a player who
// connects and find the one a player who leaves controlled. The character itself, its buddy and the
// hand-over of health and position come with the playable characters: until then handing a character
// over only records the owner, and the character is on stage exactly while a human controls it.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

class Vand_ServerEntity_Player : public Vand_ServerEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuFirstPlayerGuid = 2000;

	// With GUID 999 a new GUID is drawn.
	explicit Vand_ServerEntity_Player(int iBBIndex, u32 uGuid = 999);
	~Vand_ServerEntity_Player() override;

	// Gives the character to the owner (999: to the AI).
	void SetUnderHumanControl(u32 uNewOwnerGUID, const Vand_ServerEntity_Player* pxPreviousPlayerActor,
							  bool bMatchToBuddy);
	// The character takes the upgrades now held; it has nothing to refresh yet.
	virtual void RefreshFromUpgrades() {}

	// The live player entity of the character a meta GUID names (2010 and 2020 0x800A, 2011 and 2021
	// 0x8009, 2012 and 2022 0x800B, 2013 and 2023 0x800D); none for any other value or when no player
	// plays the character.
	static Vand_ServerEntity_Player* FindPlayerForMetaGUID(u32 uMetaGuid);
	// While loading (level start, checkpoint): the first character other than Tillow that the player
	// owned, else the one whose GUID is the player's + 1000. During play: the first unowned character
	// other than Tillow, unless it is on stage. Null when none.
	static Vand_ServerEntity_Player* FindPlayerForNewNetworkPlayerGUID(u32 uNetworkPlayerGUID, bool bLoading);
	// The first character the player owns, or null.
	static Vand_ServerEntity_Player* FindPlayerControlledBy(u32 uNetworkPlayerGUID);
	// The live character with the GUID, or null.
	static Vand_ServerEntity_Player* FindPlayer(u32 uGuid);
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	u32 m_uOwnerGUID = 999;
	bool m_bIsActive = false;
	u32 m_uRespawnGuid = 999; // the respawn point the character returns to

	static Kelvo_Hashed_List<Vand_ServerEntity_Player> s_xList;
};
