#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

#include <cfloat>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

Kelvo_Hashed_List<Vand_ServerEntity_Player> Vand_ServerEntity_Player::s_xList(Vand_ServerEntity_Player::kuHashSize);
f32 Vand_ServerEntity_Player::s_fImmunityPowerupDuration = 15.0f;
bool Vand_ServerEntity_Player::s_bImmuneToDamage = false;
f32 Vand_ServerEntity_Player::s_fLowHealthWarning = 30.0f;
bool Vand_ServerEntity_Player::s_bFullPower = false;
f32 Vand_ServerEntity_Player::s_fBerserkMinPowerPercent = 50.0f;
f32 Vand_ServerEntity_Player::s_fBerserkDischargeRate = 5.0f;

namespace
{
// The first character in list order that fnAccept takes, or null.
template <class Accept> Vand_ServerEntity_Player* FindFirst(Accept&& fnAccept)
{
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Player> xIt(Vand_ServerEntity_Player::s_xList); !xIt.Done(); xIt.Next())
	{
		if (fnAccept(*xIt.GetCurrent()))
			return xIt.GetCurrent();
	}
	return nullptr;
}
} // namespace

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

Vand_ServerEntity_Player::~Vand_ServerEntity_Player() { s_xList.Remove(this); }

void Vand_ServerEntity_Player::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	Console::AddVar(u"Player.ImmunityPowerupDuration", &s_fImmunityPowerupDuration, 0.1f, 600.0f, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"Player.ImmuneToDamage", &s_bImmuneToDamage, Console::REMOVE_AT_RESET, 0);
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
	rxStream << kuChunkVersion;
	Vand_ServerEntity_Actor::WriteToChunkStream(rxStream);
	rxStream << m_uOwnerGUID << m_uRespawnGuid << m_fPower;
}

void Vand_ServerEntity_Player::SetActive(bool bActive, bool bSendMessages)
{
	Vand_ServerEntity_Actor::SetActive(bActive, bSendMessages);
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetIgnore(true);
}

void Vand_ServerEntity_Player::UsePower(f32 fAmount)
{
	m_fPower -= fAmount;
	if (m_fPower <= 0.0f)
		m_fPower = 0.0f;
}

void Vand_ServerEntity_Player::TriggerPowerUp() { m_fImmunityTimer = s_fImmunityPowerupDuration; }

// The buddies come with the drop-in; until then there is nobody to hand the health to or take it from.
void Vand_ServerEntity_Player::SyncToBuddy() {}

void Vand_ServerEntity_Player::SyncFromBuddy() {}

// The upgrades' health rules come with the server player rules; until then nothing changes.
void Vand_ServerEntity_Player::RefreshFromUpgrades() {}

bool Vand_ServerEntity_Player::IsImmune() const { return s_bImmuneToDamage || m_fImmunityTimer > 0.0f; }

void Vand_ServerEntity_Player::AddPower(f32 fAmount)
{
	m_fPower += fAmount;
	if (m_fPower >= m_fInitialHealth)
		m_fPower = m_fInitialHealth;
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayerForMetaGUID(u32 uMetaGuid)
{
	static const u16 s_ausCharacters[] = {0x800A, 0x8009, 0x800B, 0x800D};
	u32 uIndex;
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

void Vand_ServerEntity_Player::SetUnderHumanControl(u32 uNewOwnerGUID, const Vand_ServerEntity_Player*, bool)
{
	m_uOwnerGUID = uNewOwnerGUID;
	SetChunkedFlag(kuIsActive, uNewOwnerGUID != NO_GUID);
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayerForNewNetworkPlayerGUID(u32 uNetworkPlayerGUID,
																						 bool bFlag)
{
	if (bFlag)
	{
		Vand_ServerEntity_Player* pxOwned = FindFirst([uNetworkPlayerGUID](const Vand_ServerEntity_Player& rx) {
			return rx.m_eCharacterType != VAND_CHARACTER_TYPE_TILLOW && rx.m_uOwnerGUID == uNetworkPlayerGUID;
		});
		return pxOwned ? pxOwned : FindPlayer(uNetworkPlayerGUID + 1000);
	}
	Vand_ServerEntity_Player* pxFree = FindFirst([](const Vand_ServerEntity_Player& rx) {
		return rx.m_eCharacterType != VAND_CHARACTER_TYPE_TILLOW && rx.m_uOwnerGUID == NO_GUID;
	});
	return pxFree && !pxFree->IsActive() ? pxFree : nullptr;
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayerControlledBy(u32 uNetworkPlayerGUID)
{
	return FindFirst([uNetworkPlayerGUID](const Vand_ServerEntity_Player& rx) { return rx.m_uOwnerGUID == uNetworkPlayerGUID; });
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayer(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_Player& rx) { return !rx.IsReadyToBeDestroyed(); });
}
