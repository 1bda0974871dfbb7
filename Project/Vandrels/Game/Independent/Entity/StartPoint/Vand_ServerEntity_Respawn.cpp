#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_Respawn.h"

Kelvo_Hashed_List<Vand_ServerEntity_Respawn> Vand_ServerEntity_Respawn::s_xList(Vand_ServerEntity_Respawn::kuHashSize);

Vand_ServerEntity_Respawn::Vand_ServerEntity_Respawn(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), m_xPosition(0.0f, 0.0f, 0.0f)
{
	m_xOrientation.Identity();
	s_xList.Add(this);
}

Vand_ServerEntity_Respawn::~Vand_ServerEntity_Respawn() { s_xList.Remove(this); }

Vand_ServerEntity_Respawn* Vand_ServerEntity_Respawn::FindRespawnPoint(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_Respawn& rx) { return !rx.IsReadyToBeDestroyed(); });
}
