/*
 * Creates, saves, restores and finds the server halves of the playable characters. A character
 * comes either from a start point or from a chunk record, and both paths pick its class through
 * MakeCharacter. The constructor files it in s_xList and the destructor takes it out, and the Find
 * functions for players search that list. The chunk reader and writer must keep the same field
 * order.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

#include <cfloat>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_StartPoint.h"

// With GUID & 3 as the bucket, characters 2000 to 2003 get one bucket each, and Tillow's 2004
// shares bucket 0 with 2000.
Kelvo_Hashed_List<Vand_ServerEntity_Player> Vand_ServerEntity_Player::s_xList(Vand_ServerEntity_Player::kuHashSize);
f32 Vand_ServerEntity_Player::s_fImmunityPowerupDuration = 15.0f;
bool Vand_ServerEntity_Player::s_bImmuneToDamage = false;
f32 Vand_ServerEntity_Player::s_fLowHealthWarning = 30.0f;
bool Vand_ServerEntity_Player::s_bFullPower = false;
f32 Vand_ServerEntity_Player::s_fBerserkMinPowerPercent = 50.0f;
f32 Vand_ServerEntity_Player::s_fBerserkDischargeRate = 5.0f;

namespace
{
// The character class of a classification, or null for any other.
Vand_ServerEntity_Player* MakeCharacter(u16 usClassification, u32 uGuid)
{
	// Tillow's classification has no case, so it gives null like an unknown one.
	switch (usClassification)
	{
	case Vand_ServerEntity_Player::CLASSIFICATION_JORV:
		return new Vand_ServerEntity_Jorv(uGuid);
	case Vand_ServerEntity_Player::CLASSIFICATION_TOVIK:
		return new Vand_ServerEntity_Tovik(uGuid);
	case Vand_ServerEntity_Player::CLASSIFICATION_WENN:
		return new Vand_ServerEntity_Wenn(uGuid);
	case Vand_ServerEntity_Player::CLASSIFICATION_HALDA:
		return new Vand_ServerEntity_Halda(uGuid);
	default:
		return nullptr;
	}
}

Kelvo_Entity_Server* CreateCharacter(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerEntity_Player::CreateFromChunkBuffer(rxData); }
// The first character in list order that fnAccept takes, or null.
template <class Accept> Vand_ServerEntity_Player* FindFirst(Accept&& fnAccept)
{
	// fnAccept is the only filter here: a character waiting to be destroyed is offered to it as
	// well.
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Player> xIt(Vand_ServerEntity_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		if (fnAccept(*xIt.GetCurrent()))
			return xIt.GetCurrent();
	}
	return nullptr;
}
} // namespace
// The factory's rows of the four characters.
[[maybe_unused]] static const bool s_bCharacterCreatorsRegistered = [] {
	// The bool exists only to make this lambda run during static initialisation. One creator
	// serves all four rows because the class is chosen later from the record's classification.
	for (u16 usClassification : {Vand_ServerEntity_Player::CLASSIFICATION_JORV, Vand_ServerEntity_Player::CLASSIFICATION_TOVIK,
								 Vand_ServerEntity_Player::CLASSIFICATION_WENN, Vand_ServerEntity_Player::CLASSIFICATION_HALDA})
		Kelvo_Chunk_Entity::s_xProjectServerCreators.Set(usClassification, CreateCharacter);
	return true;
}();

// The bases named here are virtual, so these initialisers count only when this class is itself the
// most derived; a character class supplies its own. The metrics table is a static of the client
// class, shared and not owned.
Vand_ServerEntity_Player::Vand_ServerEntity_Player(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  m_pxMetrics(&Vand_ClientEntity_Player::s_xDefaultPlayerMetrics)
{
	Classification = CLASSIFICATION;
	SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL, false);
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetIgnore(true);
	s_xList.Add(this);
	m_eAllegiance = VAND_ALLEGIANCE_PLAYER;
	SetHUDHealth(m_fHealth);
}

// Pairs with the Add in the constructor, so the list keeps no pointer to a deleted character.
Vand_ServerEntity_Player::~Vand_ServerEntity_Player() { s_xList.Remove(this); }

// Level data choose the index: one outside 0 to 3 would make a GUID that collides with Tillow's or
// with the meta GUIDs, and two start points with one index would make two entities with one GUID.
void Vand_ServerEntity_Player::CreateAtStartPoint(const Vand_ServerEntity_StartPoint* pxStartPoint)
{
	if (!pxStartPoint)
		return;
	const u16 usClassification = pxStartPoint->m_usCharacterClassification;
	// Returns without a log line, unlike the refusals below. It also guarantees that MakeCharacter
	// gets a classification it knows, which is why its result is used without a null test.
	if (usClassification != CLASSIFICATION_JORV && usClassification != CLASSIFICATION_TOVIK &&
		usClassification != CLASSIFICATION_WENN && usClassification != CLASSIFICATION_HALDA)
		return;
	// Index 2 gives GUID 2002; index 4 would give 2004, Tillow's. The value is unsigned, so the
	// single upper test covers the whole range.
	const u32 uIndex = pxStartPoint->m_usPlayerIndex;
	const u32 uGuid = kuFirstPlayerGuid + uIndex;
	if (uIndex >= kuNumPlayerIndices)
	{
		pxStartPoint->m_xSource.LogRefusal("Start point of GUID %u refused: player index %u is not 0 to 3",
										   pxStartPoint->GetGuid(), uIndex);
		return;
	}
	// Looks through all server entities, not just the characters. One already waiting to be
	// destroyed does not block its GUID.
	if (Kelvo_Entity_Server::s_xList.Find(uGuid, [](const Kelvo_Entity_Server& rx) { return !rx.IsReadyToBeDestroyed(); }))
	{
		pxStartPoint->m_xSource.LogRefusal("Start point of GUID %u refused: character %u of player index %u already exists",
										   pxStartPoint->GetGuid(), uGuid, uIndex);
		return;
	}
	Vand_ServerEntity_Player* pxPlayer = MakeCharacter(usClassification, uGuid);
	pxPlayer->m_uActorBlueprintHashID = pxStartPoint->m_uPlayerBlueprintHashID;
	// A blueprint that is not found does not stop the creation: the character keeps its
	// constructor values and the hash ID stored above.
	Kelvo_Blueprint* pxBlueprint = nullptr;
	if (Kelvo_Blueprint_System::GetBlueprint(kuBlueprintType, pxStartPoint->m_uPlayerBlueprintHashID, pxBlueprint) && pxBlueprint)
		pxPlayer->InitialiseFromBlueprint(*pxBlueprint);
	// Comes after the blueprint, so the upgrade level decides the starting health. The two-bit
	// mask keeps the index within the four health values: flags holding 0x00100000 shift down to
	// level 2.
	const u32 uHealthLevel = (Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuHealthLevelMask) >>
							 PlayerUpgradeFlagsUnion::kuHealthLevelShift;
	pxPlayer->m_fInitialHealth = pxPlayer->m_pxMetrics->m_afHealthValues[uHealthLevel];
	pxPlayer->SetHealth(pxPlayer->m_fInitialHealth);
	pxPlayer->InitialisePosition(pxStartPoint->m_xPosition);
	pxPlayer->SetOrientation(pxStartPoint->m_xOrientation);
	// Made once health, position and orientation are set, so the update is built from the finished
	// starting state.
	pxPlayer->MakeClientUpdateMessage();
	// The character handles this message directly, as both sender and receiver, instead of having
	// it sent, so it is destroyed here. If no message can be created, the step is skipped.
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_DEACTIVATE, 0, pxPlayer->GetClassification(), nullptr))
	{
		pxMsg->SetToGuid(uGuid);
		pxMsg->SetFromGuid(uGuid);
		pxPlayer->HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
	}
}

Kelvo_Entity_Server* Vand_ServerEntity_Player::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	return CreateFromChunkBuffer(rxData.GetGuid(), rxData.GetClassification(), rxData.Cursor());
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::CreateFromChunkBuffer(u32 uGuid, u16 usClassification,
																		  Kelvo_BE_Cursor& rxCursor)
{
	Vand_ServerEntity_Player* pxPlayer = MakeCharacter(usClassification, uGuid);
	if (!pxPlayer)
		return nullptr;
	pxPlayer->InitialiseFromChunkBuffer(rxCursor);
	// After a failed read no update is made, since the owner, respawn point and power were not
	// taken over. The character is still returned, so the failure shows only in the cursor.
	if (!rxCursor.Failed() && Vand_Game_Core::IsLoadingCheckpointData())
		pxPlayer->MakeClientUpdateMessage();
	return pxPlayer;
}

void Vand_ServerEntity_Player::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	Console::AddVar(u"Player.ImmunityPowerupDuration", &s_fImmunityPowerupDuration, 0.1f, 600.0f, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.ImmuneToDamage", &s_bImmuneToDamage, Console::REMOVE_AT_RESET, 0);
	// FLT_MIN is the smallest positive normal float, not the most negative one, so the lower bound
	// given is just above zero.
	Console::AddVar(u"Dialogue.LowHealthWarning", &s_fLowHealthWarning, FLT_MIN, FLT_MAX, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.FullPower", &s_bFullPower, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.BerserkMinPowerPercent", &s_fBerserkMinPowerPercent, 0.1f, 100.0f, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.BerserkDischargeRate", &s_fBerserkDischargeRate, 0.1f, 25.0f, Console::REMOVE_AT_RESET, 0);
}

// The version word is stepped over unread: any version reads as 2. The values are taken only when
// the record reads whole; a short one fails the cursor and the factory refuses it.
void Vand_ServerEntity_Player::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	rxCursor.ReadU32();
	Vand_ServerEntity_Actor::InitialiseFromChunkBuffer(rxCursor);
	const u32 uOwnerGuid = rxCursor.ReadU32();
	const u32 uRespawnGuid = rxCursor.ReadU32();
	const f32 fPower = rxCursor.ReadF32();
	if (rxCursor.Failed())
		return;
	m_uOwnerGUID = uOwnerGuid;
	m_uRespawnGuid = uRespawnGuid;
	m_fPower = fPower;
}

void Vand_ServerEntity_Player::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	// The record has no field tags, so this order must match InitialiseFromChunkBuffer: version,
	// actor, owner, respawn GUID, power. A change here needs the same change there.
	rxStream << kuChunkVersion;
	Vand_ServerEntity_Actor::WriteToChunkStream(rxStream);
	rxStream << m_uOwnerGUID << m_uRespawnGuid << m_fPower;
}

void Vand_ServerEntity_Player::SetActive(bool bActive, bool bSendMessages)
{
	Vand_ServerEntity_Actor::SetActive(bActive, bSendMessages);
	// Done for activation and deactivation alike, and after the base call, so the body ends up
	// ignored whatever the actor did with it.
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetIgnore(true);
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayerForMetaGUID(u32 uMetaGuid)
{
	// Ordered by the last digit of the meta GUID, not by classification: Tovik, Jorv, Wenn, Halda.
	static const u16 s_ausCharacters[] = {0x800A, 0x8009, 0x800B, 0x800D};
	u32 uIndex;
	// Both ranges lead to the same table: 2012 and 2022 each give index 2, which is 0x800B, Wenn.
	if (uMetaGuid >= 2010 && uMetaGuid <= 2013)
		uIndex = uMetaGuid - 2010;
	else if (uMetaGuid >= 2020 && uMetaGuid <= 2023)
		uIndex = uMetaGuid - 2020;
	else
		return nullptr;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Player> xIt(s_xList); !xIt.Done(); xIt.Next())
	{
		Vand_ServerEntity_Player* pxPlayer = xIt.GetCurrent();
		if (!pxPlayer->IsReadyToBeDestroyed() && pxPlayer->GetClassification() == s_ausCharacters[uIndex])
			return pxPlayer;
	}
	return nullptr;
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayerForNewNetworkPlayerGUID(u32 uNetworkPlayerGUID,
																						 bool bFlag)
{
	if (bFlag)
	{
		Vand_ServerEntity_Player* pxOwned = FindFirst([uNetworkPlayerGUID](const Vand_ServerEntity_Player& rx) {
			return rx.m_eCharacterType != VAND_CHARACTER_TYPE_TILLOW && rx.m_uOwnerGUID == uNetworkPlayerGUID;
		});
		// Player 1000 falls back to character 2000 and player 1001 to 2001. The result is null
		// when no live character has that GUID.
		return pxOwned ? pxOwned : FindPlayer(uNetworkPlayerGUID + 1000);
	}
	Vand_ServerEntity_Player* pxFree = FindFirst([](const Vand_ServerEntity_Player& rx) {
		return rx.m_eCharacterType != VAND_CHARACTER_TYPE_TILLOW && rx.m_uOwnerGUID == NO_GUID;
	});
	// Activity is tested on the first unowned character only, outside the search: when that one is
	// active the result is null and later ones are not tried.
	return pxFree && !pxFree->IsActive() ? pxFree : nullptr;
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayerControlledBy(u32 uNetworkPlayerGUID)
{
	// Tillow counts here too, unlike in the search for a new network player.
	return FindFirst([uNetworkPlayerGUID](const Vand_ServerEntity_Player& rx) { return rx.m_uOwnerGUID == uNetworkPlayerGUID; });
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayer(u32 uGuid)
{
	// The predicate passes over a character waiting to be destroyed, so a live one with the same
	// GUID can still be found.
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_Player& rx) { return !rx.IsReadyToBeDestroyed(); });
}
