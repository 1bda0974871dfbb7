#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Parachute.h"

Kelvo_Hashed_List<Vand_ServerActor_Parachute> Vand_ServerActor_Parachute::s_xList(Vand_ServerActor_Parachute::kuHashSize);

Vand_ServerActor_Parachute::Vand_ServerActor_Parachute(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(uGuid, -1)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerActor_Parachute::~Vand_ServerActor_Parachute() { s_xList.Remove(this); }

void Vand_ServerActor_Parachute::Update()
{
	m_fParachuteGroundDistance = GetPosition().x + kfCourseStart;
	Vand_ServerActor_NPC::Update();
}
