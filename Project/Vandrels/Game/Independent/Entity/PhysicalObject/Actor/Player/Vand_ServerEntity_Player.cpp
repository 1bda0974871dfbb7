#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"

Kelvo_Hashed_List<Vand_ServerEntity_Player> Vand_ServerEntity_Player::s_xList(Vand_ServerEntity_Player::kuHashSize);

Vand_ServerEntity_Player::Vand_ServerEntity_Player(int iBBIndex) : Vand_ServerEntity_Actor(iBBIndex) { s_xList.Add(this); }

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
