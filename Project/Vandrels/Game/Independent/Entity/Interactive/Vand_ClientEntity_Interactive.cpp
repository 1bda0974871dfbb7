#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ClientEntity_Interactive.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

Kelvo_Hashed_List<Vand_ClientEntity_Interactive> Vand_ClientEntity_Interactive::s_xList(Vand_ClientEntity_Interactive::kuHashSize);

Vand_ClientEntity_Interactive::Vand_ClientEntity_Interactive(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_UsableObject(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ClientEntity_Interactive::~Vand_ClientEntity_Interactive() { s_xList.Remove(this); }

u32 Vand_ClientEntity_Interactive::GetInteractAnimHash(const Vand_ClientEntity_Actor* pxActor) const
{
	if (!pxActor)
		return 0;
	const u32 uIndex = u32(pxActor->GetClassification()) - kusFirstPlayerClassification;
	return uIndex < kuNumPlayerAnims ? m_auPlayerAnimHashes[uIndex] : 0;
}

Vand_ClientEntity_Interactive* Vand_ClientEntity_Interactive::FindEntity(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_Interactive& rx) { return !rx.IsReadyToBeDestroyed(); });
}
