#pragma once
// The client half of a playable character: what the in-game frame's drop-in and drop-out look at.
// It holds the registry, the owner (the local player's GUID, 999 while the AI plays the character)
// and the character type, and answers whether the character may switch now. The character itself
// (camera, moves, input) comes with the characters; until then nothing forbids a switch.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

class Vand_ClientEntity_Player : public Kelvo_Entity_Client
{
public:
	static constexpr u32 kuHashSize = 4;

	Vand_ClientEntity_Player(u32 uGuid, VAND_CHARACTER_TYPE eCharacterType);
	~Vand_ClientEntity_Player() override;

	// Under human control.
	bool IsActive() const { return m_uOwnerGUID != NO_GUID; }
	// No fly camera, no move other than the melee idle, no hand power.
	virtual bool CanSwitch() const { return true; }

	// Shakes every player's camera; there are no game cameras yet.
	static void StartShakeForAllPlayers(f32 fAmplitude, f32 fFrequency, f32 fDuration, u32 uSourceGuid,
										f32 fMaxDistance);
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	u32 m_uOwnerGUID = 999;
	VAND_CHARACTER_TYPE m_eCharacterType;

	static Kelvo_Hashed_List<Vand_ClientEntity_Player> s_xList;
};
