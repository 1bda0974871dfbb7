/*
 * Gives its derived bosses a floating sphere body, a death that bypasses the character's, and a
 * fire shot. Fire reads the start point from the client twin's model, so it works only where that
 * twin can be found by the same GUID.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_FloatingBoss.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"

Vand_ServerActor_FloatingBoss::Vand_ServerActor_FloatingBoss(u32 uGuid, u16 usClassification, u32 uAnimTable)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(uGuid, -1)
{
	Classification = usClassification;
	m_uAnimTableHashID = uAnimTable;
	// The base constructors have run by now, so a body they made is changed here; an actor without
	// one is left as it is.
	if (m_pxDynamicObject)
	{
		m_pxDynamicObject->SetCollisionProxy(COLLISION_PROXY_SPHERE);
		m_pxDynamicObject->SetFeelsGravity(false);
	}
}

Vand_ServerActor_FloatingBoss::~Vand_ServerActor_FloatingBoss() = default;

void Vand_ServerActor_FloatingBoss::MakeDeadByMessage(const Vand_Msg_Damage* pxMsg)
{
	Vand_ServerEntity_PhysicalObject::MakeDeadByMessage(pxMsg);
}

void Vand_ServerActor_FloatingBoss::Fire(Kelvo_Vector_3 xDestination, u32 uMarker)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_CreateProjectile::MSG_ID, sizeof(Vand_Msg_CreateProjectile),
														 GetClassification(), nullptr);
	if (!pxMsg)
		return;
	const Vand_ClientEntity_Actor* pxTwin = Vand_ClientEntity_Actor::FindEntity(GetGuid());
	auto* pxLaunch = pxMsg->GetPayloadToFill<Vand_Msg_CreateProjectile>();
	Kelvo_Vector_3 xStart;
	if (!pxTwin || !pxLaunch || !pxTwin->GetShapeInstance().GetMarkerLocationFromHash(uMarker, &xStart, nullptr, true, -1))
	{
		Kelvo_Network::DestroyMessage(pxMsg);
		return;
	}
	Kelvo_Vector_3 xDirection = xDestination - xStart;
	// +Y is down, so subtracting raises the aim: a target level with the marker and 10 away along
	// Z gives (0, -0.3, 10) before normalising.
	xDirection.y -= kfFireLift;
	// A target exactly kfFireLift below the marker gives a zero vector, which cannot be
	// normalised.
	if (xDirection.MagnitudeSquared() > 0.0f)
		xDirection.Normalise();
	pxLaunch->Set(VAND_PROJECTILE_DORVENNA_FIRE, Vand_Msg_CreateProjectile::kuNoTarget, xStart, xDirection, kfFireSpeed, kfFirePower);
	Send(pxMsg, GetGuid());
}
