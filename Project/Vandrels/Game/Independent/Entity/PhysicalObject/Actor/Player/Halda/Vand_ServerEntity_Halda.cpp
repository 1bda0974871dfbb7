#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"

Kelvo_Hashed_List<Vand_ServerEntity_Halda> Vand_ServerEntity_Halda::s_xList(Vand_ServerEntity_Halda::kuHashSize);
f32 Vand_ServerEntity_Halda::s_fMobRecruitRadius = 10.0f;

Vand_ServerEntity_Halda::Vand_ServerEntity_Halda(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  Vand_ServerEntity_Player(uGuid)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Halda::~Vand_ServerEntity_Halda() { s_xList.Remove(this); }

void Vand_ServerEntity_Halda::HandleTransitionSave(u32*, u32) {}

void Vand_ServerEntity_Halda::HandleTransitionLoad(const u32*, u32) {}
