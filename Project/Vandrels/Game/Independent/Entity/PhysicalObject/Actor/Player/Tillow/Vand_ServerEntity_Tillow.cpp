/*
 * Builds the server-side player entity for one character and keeps it findable by GUID. The
 * constructor files it in a hashed list once it is set up, the destructor takes it out, and Find
 * searches that list.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tillow/Vand_ServerEntity_Tillow.h"

Kelvo_Hashed_List<Vand_ServerEntity_Tillow> Vand_ServerEntity_Tillow::s_xList(Vand_ServerEntity_Tillow::kuHashSize);

Vand_ServerEntity_Tillow::Vand_ServerEntity_Tillow(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  Vand_ServerEntity_Player(uGuid)
{
	Classification = CLASSIFICATION;
	m_uSkinID = kuSkin;
	m_uAnimID = 0;
	// The flag word follows the skin (its has-skin bit).
	SetPhysicalObjectFlags(m_uPhysicalObjectFlags);
	ResetCollisionObject();
	m_eBoundingBoxType = VAND_BB_TYPE_TILLOW;
	s_xList.Add(this);
}

Vand_ServerEntity_Tillow::~Vand_ServerEntity_Tillow() { s_xList.Remove(this); }

bool Vand_ServerEntity_Tillow::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	return Vand_ServerEntity_Player::HandleMessage(pxMsg);
}

Vand_ServerEntity_Tillow* Vand_ServerEntity_Tillow::Find(u32 uGuid)
{
	if (uGuid == NO_GUID)
		return nullptr;
	// An entity marked for destruction stays in the list until its destructor runs, so the filter
	// keeps it from being handed out meanwhile.
	return s_xList.Find(uGuid, [](const Vand_ServerEntity_Tillow& rx) { return !rx.IsReadyToBeDestroyed(); });
}
