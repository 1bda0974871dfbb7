#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"

Kelvo_Hashed_List<Vand_ServerEntity_Player> Vand_ServerEntity_Player::s_xList(Vand_ServerEntity_Player::kuHashSize);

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

Vand_ServerEntity_Player::Vand_ServerEntity_Player(int iBBIndex, u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(iBBIndex, uGuid), Vand_ServerEntity_Actor(uGuid)
{
	s_xList.Add(this);
}

Vand_ServerEntity_Player::~Vand_ServerEntity_Player() { s_xList.Remove(this); }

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
	m_bIsActive = uNewOwnerGUID != NO_GUID;
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayerForNewNetworkPlayerGUID(u32 uNetworkPlayerGUID,
																						 bool bLoading)
{
	if (bLoading)
	{
		Vand_ServerEntity_Player* pxOwned = FindFirst([uNetworkPlayerGUID](const Vand_ServerEntity_Player& rx) {
			return rx.m_eCharacterType != VAND_CHARACTER_TYPE_TILLOW && rx.m_uOwnerGUID == uNetworkPlayerGUID;
		});
		return pxOwned ? pxOwned : FindPlayer(uNetworkPlayerGUID + 1000);
	}
	Vand_ServerEntity_Player* pxFree = FindFirst([](const Vand_ServerEntity_Player& rx) {
		return rx.m_eCharacterType != VAND_CHARACTER_TYPE_TILLOW && rx.m_uOwnerGUID == NO_GUID;
	});
	return pxFree && !pxFree->m_bIsActive ? pxFree : nullptr;
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayerControlledBy(u32 uNetworkPlayerGUID)
{
	return FindFirst([uNetworkPlayerGUID](const Vand_ServerEntity_Player& rx) { return rx.m_uOwnerGUID == uNetworkPlayerGUID; });
}

Vand_ServerEntity_Player* Vand_ServerEntity_Player::FindPlayer(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_Player& rx) { return !rx.IsReadyToBeDestroyed(); });
}
