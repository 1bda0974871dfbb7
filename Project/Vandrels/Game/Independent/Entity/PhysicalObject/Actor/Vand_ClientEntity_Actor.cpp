#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

Kelvo_Hashed_List<Vand_ClientEntity_Actor> Vand_ClientEntity_Actor::s_xList(Vand_ClientEntity_Actor::kuHashSize);

Vand_ClientEntity_Actor::Vand_ClientEntity_Actor(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicalObject(uGuid)
{
	s_xList.Add(this);
}

Vand_ClientEntity_Actor::~Vand_ClientEntity_Actor() { s_xList.Remove(this); }

void Vand_ClientEntity_Actor::GetCurrentVelocity(Kelvo_Vector_3& rxOut) const
{
	if (!m_pxDynamicObject)
	{
		Kelvo_Entity_Renderable::GetCurrentVelocity(rxOut);
		return;
	}
	Kelvo_Vector_3 xAngular;
	m_pxDynamicObject->GetVelocities(rxOut, xAngular);
}

bool Vand_ClientEntity_Actor::IsPlayerCharacter(u32 eCharacterType)
{
	switch (eCharacterType)
	{
	case VAND_CHARACTER_TYPE_TOVIK:
	case VAND_CHARACTER_TYPE_JORV:
	case VAND_CHARACTER_TYPE_WENN:
	case VAND_CHARACTER_TYPE_HALDA:
	case VAND_CHARACTER_TYPE_TILLOW:
		return true;
	default:
		return false;
	}
}

Vand_ClientEntity_Actor* Vand_ClientEntity_Actor::FindEntity(u32 uGuid)
{
	if (uGuid == Kelvo_Entity::NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ClientEntity_Actor& rx) { return !rx.IsReadyToBeDestroyed(); });
}
