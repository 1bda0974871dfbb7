/*
 * Runs a boss whose flaps are fought one at a time. The constructor builds the hit bodies, the
 * flaps and one shared switch, then arms the first flap. HandleMessage passes projectile hits to
 * OnProjectileHit, which sets the armed flap opening; Update then steps it through UpdateFlap and
 * UpdateOpenFlap, back to closed or, once the switch has been used, into KillFlap, which arms the
 * next. The hit count, open state and switch state are single members shared by the flaps, so two
 * flaps must not be in play together. Body, switch and laser positions come from the client twin's
 * model.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Grumbol.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ServerEntity_Interactive.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ClientEntity_GrumbolFlap.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Lift/Vand_ServerEntity_GrumbolFlap.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"

namespace
{
Kelvo_Entity_Server* CreateGrumbol(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerActor_Grumbol::CreateFromChunkBuffer(rxData); }

constexpr f32 kfPi = 3.14159265f;
const Kelvo_Vector_3 kxSwitchOriginOffset(0.0f, -0.75f, 0.5f);
constexpr f32 kfSwitchOriginAngle = kfPi;
constexpr f32 kfSwitchUseRadius = 2.0f;
constexpr f32 kfSwitchUseAngleTolerance = kfPi / 8.0f;

// A turn of the angle about X.
Kelvo_Matrix_3x3 RotationAboutX(f32 fAngle)
{
	const f32 c = std::cos(fAngle), s = std::sin(fAngle);
	// An angle of pi/2 gives c = 0 and s = 1, so the lower two rows become (0, 0, -1) and (0, 1,
	// 0).
	return Kelvo_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
}

// A new externally controlled body on the box, belonging to the entity and passing through the body
// of the handle given (none for -1).
Kelvo_Physics_Object* MakeHitBody(const Kelvo_Collision_Box* pxBox, u32 uOwnerGuid, COLLISION_PROXY eProxy, int iIgnoreHandle)
{
	// Under external control the body is placed by hand: TrackBodies moves it on each update.
	Kelvo_Physics_Object* pxBody = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	if (!pxBody)
		return nullptr;
	pxBody->SetCollisionObject(pxBox);
	// The owner differs by body: the main one carries the boss's GUID, a flap's carries the GUID
	// of the flap entity.
	pxBody->SetAssociatedEntityGuid(uOwnerGuid);
	pxBody->SetCollisionProxy(eProxy);
	if (iIgnoreHandle != -1)
		pxBody->SetHandleToIgnore(iIgnoreHandle);
	return pxBody;
}

void GiveSkin(Kelvo_ServerEntity_PhysicalObject& rxObject, u32 uSkin)
{
	rxObject.m_uSkinID = uSkin;
	rxObject.SetPhysicalObjectFlags(rxObject.m_uPhysicalObjectFlags | Kelvo_ServerEntity_PhysicalObject::kuFlagHasSkin);
	rxObject.ResetCollisionObject();
}

// The marker's place and turn in the world on the twin's model.
bool MarkerOf(const Vand_ClientActor_NPC& rxTwin, u32 uMarker, Kelvo_Vector_3& rxPosition, Kelvo_Matrix_3x3& rxOrientation)
{
	return rxTwin.GetShapeInstance().GetMarkerLocationFromHash(uMarker, &rxPosition, &rxOrientation, true, -1);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerActor_Grumbol::CLASSIFICATION, CreateGrumbol);

// A row's index is also the flap's index in m_xFlaps, kafFlapAngles and kaiEventWireRipped, so a
// change of order here must be made in all of them.
const GrumbolFlapTable Vand_ServerActor_Grumbol::s_xGrumbolFlapTable[kuNumFlaps] = {
	{0x13fe72acu, 0x6e2937fdu, 0xa9bd5643u},
	{0x13f752aau, 0xe352a6bfu, 0xa9b63641u},
	{0x13f9e6e8u, 0x8b990941u, 0xa9b8ca7fu},
};
// +Y is down, so this parking place for the switch and for dead flaps lies 1000 units below the
// origin.
const Kelvo_Vector_3 Vand_ServerActor_Grumbol::xOutOfTheWay(0.0f, 1000.0f, 0.0f);

Vand_ServerActor_Grumbol::Vand_ServerActor_Grumbol(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(uGuid, -1)
{
	Classification = CLASSIFICATION;
	// The same hash names both the animation table and the skin.
	m_uAnimTableHashID = kuSkin;
	GiveSkin(*this, kuSkin);
	// The body has to exist before the flaps, because CreateFlap tells each flap's hit body to
	// pass through this one.
	CreateBody();
	CreateBodyPart();
	for (u32 i = 0; i < kuNumFlaps; ++i)
		CreateFlap(i);
	// Only the first flap that was really made is armed: if flap 0 could not be created, flap 1
	// takes its place. The others wait until KillFlap reaches them.
	for (u32 i = 0; i < kuNumFlaps; ++i)
		if (m_xFlaps[i].m_uFlapGuid != NO_GUID)
		{
			ArmFlap(i);
			break;
		}
	CreateSwitch();
}

Vand_ServerActor_Grumbol::~Vand_ServerActor_Grumbol()
{
	// The boxes and hit bodies belong to this actor and are released here; the flaps, the body
	// part and the switch are entities and are not destroyed with him here.
	for (Kelvo_Collision_Box*& rpxBox : m_pxCollisionObjects)
	{
		delete rpxBox;
		rpxBox = nullptr;
	}
	for (Kelvo_Physics_Object*& rpxBody : m_pxPhysicsObjects)
	{
		Kelvo_Physics_Object::Destroy(rpxBody);
		rpxBody = nullptr;
	}
	for (Grumbol_Flap& rxFlap : m_xFlaps)
	{
		Kelvo_Physics_Object::Destroy(rxFlap.m_pxPhysicsObject);
		rxFlap.m_pxPhysicsObject = nullptr;
	}
}

Kelvo_Entity_Server* Vand_ServerActor_Grumbol::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxGrumbol = new Vand_ServerActor_Grumbol(rxData.GetGuid());
	pxGrumbol->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxGrumbol;
}

void Vand_ServerActor_Grumbol::CreateBody()
{
	// The flaps' boxes take the slots below kuNumFlaps and the body's box the one after them, so
	// with three flaps they use 0 to 2 and the body uses 3.
	m_pxCollisionObjects[kuNumFlaps] = new Kelvo_Collision_Box(-2.0f, 2.0f, -2.0f, 2.0f, -2.0f, 2.0f);
	m_pxPhysicsObjects[0] = MakeHitBody(m_pxCollisionObjects[kuNumFlaps], GetGuid(), COLLISION_PROXY_SPHERE,
										m_pxDynamicObject ? m_pxDynamicObject->m_iRigidBodyHandle : -1);
}

void Vand_ServerActor_Grumbol::CreateBodyPart()
{
	Vand_ServerEntity_PhysicsObject* pxPart = Vand_ServerEntity_PhysicsObject::Create();
	if (!pxPart)
		return;
	GiveSkin(*pxPart, kuBodyPartSkin);
	pxPart->LinkToParent(GetGuid(), kuBodyPartMarker, true);
	pxPart->SetNoCollisionsFlag(true);
}

void Vand_ServerActor_Grumbol::CreateFlap(u32 uIndex)
{
	Grumbol_Flap& rxFlap = m_xFlaps[uIndex];
	rxFlap.m_fFlapAngle = kafFlapAngles[uIndex];
	Vand_ServerEntity_GrumbolFlap* pxFlap = Vand_ServerEntity_GrumbolFlap::Create();
	if (!pxFlap)
		return;
	GiveSkin(*pxFlap, s_xGrumbolFlapTable[uIndex].m_uSkin);
	pxFlap->LinkToParent(GetGuid(), s_xGrumbolFlapTable[uIndex].m_uMarker, true);
	if (pxFlap->m_pxDynamicObject)
		pxFlap->m_pxDynamicObject->SetCollisionProxy(COLLISION_PROXY_OBB);
	// The flap entity itself does not collide; the separate box body made next, tagged with the
	// flap's GUID, stands in for it.
	pxFlap->SetNoCollisionsFlag(true);
	m_pxCollisionObjects[uIndex] = new Kelvo_Collision_Box(-1.0f, 1.0f, -0.2f, 0.5f, 0.0f, 1.75f);
	rxFlap.m_pxPhysicsObject = MakeHitBody(m_pxCollisionObjects[uIndex], pxFlap->GetGuid(), COLLISION_PROXY_OBB,
										   m_pxPhysicsObjects[0] ? m_pxPhysicsObjects[0]->m_iRigidBodyHandle : -1);
	// Ignored until ArmFlap turns it on, so a flap whose turn has not come cannot be hit through
	// this body.
	if (rxFlap.m_pxPhysicsObject)
		rxFlap.m_pxPhysicsObject->SetIgnore(true);
	// NO_GUID marks a flap that was never made, and the arming, hit and update loops pass over it.
	// An early return above therefore leaves the slot unused.
	rxFlap.m_uFlapGuid = pxFlap->GetGuid();
	rxFlap.m_eState = GRUMFS_CLOSED;
}

void Vand_ServerActor_Grumbol::CreateSwitch()
{
	Vand_ServerEntity_Interactive* pxSwitch = Vand_ServerEntity_Interactive::Create();
	if (!pxSwitch)
		return;
	GiveSkin(*pxSwitch, kuSwitchSkin);
	// One switch serves all the flaps: it waits here, and UpdateOpenFlap brings it to the marker
	// of whichever flap is open.
	pxSwitch->TeleportTo(xOutOfTheWay, pxSwitch->GetOrientation(), true);
	pxSwitch->SetNoCollisionsFlag(true);
	pxSwitch->SetPhysicalObjectFlags(pxSwitch->m_uPhysicalObjectFlags | kuFlagHidden);
	m_uSwitchGuid = pxSwitch->GetGuid();
}

void Vand_ServerActor_Grumbol::ArmFlap(u32 uIndex)
{
	Grumbol_Flap& rxFlap = m_xFlaps[uIndex];
	// The flap entity is activated by message, while its hit body is switched on directly; with no
	// message to be had, the body still becomes hittable.
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_ACTIVATE, 0, GetClassification(), nullptr))
		Send(pxMsg, rxFlap.m_uFlapGuid);
	if (rxFlap.m_pxPhysicsObject)
		rxFlap.m_pxPhysicsObject->SetIgnore(false);
}

u32 Vand_ServerActor_Grumbol::GetKilledFlapCount() const
{
	// Counted afresh from the flap states, so there is no total to keep in step with KillFlap; a
	// flap that was never made does not count as killed.
	u32 uCount = 0;
	for (const Grumbol_Flap& rxFlap : m_xFlaps)
		if (rxFlap.m_eState == GRUMFS_DEAD)
			++uCount;
	return uCount;
}

void Vand_ServerActor_Grumbol::MakeDeadByMessage(const Vand_Msg_Damage* pxMsg)
{
	// Naming the physical object's version passes over the NPC's own death handling.
	Vand_ServerEntity_PhysicalObject::MakeDeadByMessage(pxMsg);
}

bool Vand_ServerActor_Grumbol::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case Vand_Msg_Damage::MSG_ID:
	{
		const auto* pxDamage = pxMsg->GetPayload<Vand_Msg_Damage>();
		if (!pxDamage)
			return false;
		const u32 eType = pxDamage->m_eType;
		if (eType == VAND_DT_PROJECTILE)
		{
			// The sender tells which flap was struck. Returning here keeps projectile damage from
			// the NPC's handler, so projectiles only serve to open flaps.
			OnProjectileHit(pxMsg->From);
			return true;
		}
		if (eType == VAND_DT_NORMAL || eType == VAND_DT_TOVIKBALL)
		{
			const u32 uSource = pxDamage->m_uSourceEntity;
			const Vand_ServerEntity_Tovik* pxTovik =
				uSource == NO_GUID ? nullptr
								   : Vand_ServerEntity_Tovik::s_xList.Find(uSource, [](const Vand_ServerEntity_Tovik& rx) {
										 return !rx.IsReadyToBeDestroyed();
									 });
			// The hint is only an extra: the blow still goes on to the NPC's handler below.
			if (pxTovik && pxTovik->IsActive())
				pxTovik->PlayDialogueEvent(VAND_DIALOGUE_ACTIONNAME_HINT_CANT_DAMAGE_GRUM);
		}
		return Vand_ServerActor_NPC::HandleMessage(pxMsg);
	}
	case MSG_SELECT_TARGET:
		if (const auto* pxTarget = pxMsg->GetPayload<Kelvo_BE<u32>>())
		{
			m_uCurrentSelectedTargetGuid = u32(*pxTarget);
			return true;
		}
		return false;
	default:
		return Vand_ServerActor_NPC::HandleMessage(pxMsg);
	}
}

// The first closed flap (the armed one) decides: a hit from any other sender counts for nobody.
void Vand_ServerActor_Grumbol::OnProjectileHit(u32 uSender)
{
	for (u32 i = 0; i < kuNumFlaps; ++i)
	{
		Grumbol_Flap& rxFlap = m_xFlaps[i];
		if (rxFlap.m_uFlapGuid == NO_GUID || rxFlap.m_eState != GRUMFS_CLOSED)
			continue;
		// The sender is tested first, so a hit from elsewhere leaves the count alone. The first
		// hit on the flap makes it 1 and changes nothing; the second makes it 2 and opens the
		// flap.
		if (uSender == rxFlap.m_uFlapGuid && ++m_uFlapHitCount >= 2)
		{
			ChangeFlapAnim(i, s_xGrumbolFlapTable[i].m_uOpenAnim);
			rxFlap.m_eState = GRUMFS_OPENING;
		}
		return;
	}
}

void Vand_ServerActor_Grumbol::ChangeFlapAnim(u32 uIndex, u32 uAnim) const
{
	// The flap is looked up by GUID each time, so an animation change for an entity that is gone
	// does nothing.
	if (Vand_ServerEntity_GrumbolFlap* pxFlap = Vand_ServerEntity_GrumbolFlap::FindEntity(m_xFlaps[uIndex].m_uFlapGuid))
		pxFlap->ChangeAnim(uAnim, 0, 2, 0.2f, 0.0f, 1.0f);
}

void Vand_ServerActor_Grumbol::PlayCompanionLines(VAND_DIALOGUE_ACTIONNAMES eAction) const
{
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(s_xBuddies); !xIt.Done(); xIt.Next())
		if (xIt.GetCurrent()->IsActive())
			xIt.GetCurrent()->PlayDialogueEvent(eAction);
}

void Vand_ServerActor_Grumbol::Update()
{
	TrackBodies();
	for (u32 i = 0; i < kuNumFlaps; ++i)
		if (m_xFlaps[i].m_uFlapGuid != NO_GUID)
			UpdateFlap(i);
	Vand_ServerActor_NPC::Update();
}

void Vand_ServerActor_Grumbol::TrackBodies()
{
	// Only the position is copied, as a sphere needs no turn. Without a twin, an animation or the
	// bone, the body stays where it last was.
	if (m_pxPhysicsObjects[0])
		if (const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(GetGuid()))
			if (const Kelvo_Animation* pxAnimation = pxTwin->GetShapeInstance().m_pxAnimation)
			{
				Kelvo_Vector_3 xBone;
				if (pxAnimation->GetBoneLocation(kiBodyBone, &xBone, nullptr, true))
					m_pxPhysicsObjects[0]->SetPosition(xBone);
			}
	for (Grumbol_Flap& rxFlap : m_xFlaps)
	{
		if (!rxFlap.m_pxPhysicsObject)
			continue;
		const Vand_ClientEntity_GrumbolFlap* pxTwin = Vand_ClientEntity_GrumbolFlap::FindEntity(rxFlap.m_uFlapGuid);
		const Kelvo_Animation* pxAnimation = pxTwin ? pxTwin->GetShapeInstance().m_pxAnimation : nullptr;
		Kelvo_Vector_3 xBone;
		Kelvo_Matrix_3x3 xBoneOrientation;
		if (pxAnimation && pxAnimation->GetBoneLocation(0, &xBone, &xBoneOrientation, true))
		{
			rxFlap.m_pxPhysicsObject->SetPosition(xBone);
			// The flap's fixed angle is applied on top of the bone's orientation, so the box turns
			// with the bone and keeps its own tilt.
			rxFlap.m_pxPhysicsObject->SetOrientation(xBoneOrientation * RotationAboutX(rxFlap.m_fFlapAngle));
		}
	}
}

void Vand_ServerActor_Grumbol::UpdateFlap(u32 uIndex)
{
	Grumbol_Flap& rxFlap = m_xFlaps[uIndex];
	// A flap changes state at most once per update: one found opening becomes open now, and its
	// timer first runs down on the next update.
	switch (rxFlap.m_eState)
	{
	case GRUMFS_OPENING:
		m_uFlapOpenState = kuFlapOpen;
		// Clears whatever the last opening left behind, such as a switch still in use when the
		// time ran out.
		m_uSwitchInUseState = kuSwitchIdle;
		rxFlap.m_fOpenTimer = kfFlapOpenTime;
		rxFlap.m_eState = GRUMFS_OPEN;
		if (uIndex == 0)
		{
			// The companions speak at the first opening of flap 0 only; the announced line below
			// is asked for on every opening.
			if (!m_bDialogueHatch1Played)
			{
				PlayCompanionLines(VAND_DIALOGUE_ACTIONNAME_HATCH1);
				m_bDialogueHatch1Played = true;
			}
			PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_HATCH1_OPEN);
		}
		else
			PlayAnnouncedDialogueEvent(uIndex == 1 ? VAND_DIALOGUE_ACTIONNAME_HATCH2_OPEN : VAND_DIALOGUE_ACTIONNAME_HATCH3_OPEN);
		break;
	case GRUMFS_OPEN:
		UpdateOpenFlap(uIndex);
		break;
	case GRUMFS_CLOSING:
		// A flap that closed unharmed needs two fresh hits to open again.
		m_uFlapHitCount = 0;
		m_uFlapOpenState = kuNoFlapOpen;
		rxFlap.m_eState = GRUMFS_CLOSED;
		// There is no closing line for the third flap, so it closes without one.
		if (uIndex == 0)
			PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_HATCH1_CLOSE);
		else if (uIndex == 1)
			PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_HATCH2_CLOSE);
		break;
	default:
		break;
	}
}

void Vand_ServerActor_Grumbol::UpdateOpenFlap(u32 uIndex)
{
	Grumbol_Flap& rxFlap = m_xFlaps[uIndex];
	const u32 uMarker = s_xGrumbolFlapTable[uIndex].m_uMarker;
	rxFlap.m_fOpenTimer -= Kelvo_Timers::s_fGameTime;
	const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(GetGuid());
	// If the switch cannot be found, the flap just stays open for its time and closes; bRipped can
	// only be set through the switch.
	Vand_ServerEntity_Interactive* pxSwitch = Vand_ServerEntity_Interactive::FindEntity(m_uSwitchGuid);
	bool bRipped = false;
	if (pxSwitch)
	{
		Kelvo_Vector_3 xAt;
		Kelvo_Matrix_3x3 xTurn;
		if (pxTwin)
		{
			// Repeated on each update while the flap is open, so the switch follows the moving
			// model.
			if (MarkerOf(*pxTwin, uMarker, xAt, xTurn))
				pxSwitch->TeleportTo(xAt, xTurn, true);
			pxSwitch->m_xOriginOffset = kxSwitchOriginOffset;
			pxSwitch->m_fOriginAngle = kfSwitchOriginAngle;
			pxSwitch->m_fUseRadius = kfSwitchUseRadius;
			pxSwitch->m_fUseAngleTolerance = kfSwitchUseAngleTolerance;
			pxSwitch->SetActive(true);
		}
		// The wire is ripped when the user lets go, not when he takes hold: a user appearing moves
		// idle to in use, and the user going moves in use to used. The used state is dealt with in
		// the same update by the test below.
		if (m_uSwitchInUseState == kuSwitchIdle && pxSwitch->m_uUser != NO_GUID)
			m_uSwitchInUseState = kuSwitchInUse;
		else if (m_uSwitchInUseState == kuSwitchInUse && pxSwitch->m_uUser == NO_GUID)
			m_uSwitchInUseState = kuSwitchUsed;
		if (m_uSwitchInUseState == kuSwitchUsed)
		{
			m_uSwitchInUseState = kuSwitchIdle;
			bRipped = true;
			// A negative time makes the check further down close the flap at once, whatever time
			// was left.
			rxFlap.m_fOpenTimer = -1.0f;
			SendMessagesForEvent(kaiEventWireRipped[uIndex]);
			if (uIndex == 0)
			{
				PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_HATCH1_DESTROYED);
				PlayCompanionLines(VAND_DIALOGUE_ACTIONNAME_WIRE_RIP);
			}
			else if (uIndex == 1)
				PlayAnnouncedDialogueEvent(VAND_DIALOGUE_ACTIONNAME_HATCH2_DESTROYED);
		}
	}
	if (rxFlap.m_fOpenTimer > 0.0f)
		return;
	rxFlap.m_fOpenTimer = 0.0f;
	ChangeFlapAnim(uIndex, 0);
	if (pxSwitch)
	{
		pxSwitch->TeleportTo(xOutOfTheWay, pxSwitch->GetOrientation(), true);
		pxSwitch->SetActive(false);
	}
	// A rip wins even if the time ran out in the same update, because only bRipped decides between
	// death and closing.
	if (bRipped)
		KillFlap(uIndex);
	else
		rxFlap.m_eState = GRUMFS_CLOSING;
}

void Vand_ServerActor_Grumbol::KillFlap(u32 uIndex)
{
	Grumbol_Flap& rxFlap = m_xFlaps[uIndex];
	if (Vand_ServerEntity_GrumbolFlap* pxFlap = Vand_ServerEntity_GrumbolFlap::FindEntity(rxFlap.m_uFlapGuid))
	{
		// The link goes before the move, so that the flap is no longer tied to the boss's marker
		// when it is sent away.
		pxFlap->UnlinkFromParent();
		pxFlap->TeleportTo(xOutOfTheWay, pxFlap->GetOrientation(), true);
	}
	if (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_DEACTIVATE, 0, GetClassification(), nullptr))
		Send(pxMsg, rxFlap.m_uFlapGuid);
	if (rxFlap.m_pxPhysicsObject)
		rxFlap.m_pxPhysicsObject->SetIgnore(true);
	// The count is shared, so the next flap must start from 0 or a single hit could open it.
	m_uFlapHitCount = 0;
	// The next flap that was made is armed; past the last, every flap is gone.
	m_uFlapOpenState = kuLastFlapDestroyed;
	// Killing flap 0 while flap 1 exists arms 1 and sets kuFlapDestroyed; killing flap 2 finds
	// nothing after it, so kuLastFlapDestroyed stands.
	for (u32 i = uIndex + 1; i < kuNumFlaps; ++i)
		if (m_xFlaps[i].m_uFlapGuid != NO_GUID)
		{
			m_uFlapOpenState = kuFlapDestroyed;
			ArmFlap(i);
			break;
		}
	rxFlap.m_eState = GRUMFS_DEAD;
	Kelvo_Vector_3 xAt;
	Kelvo_Matrix_3x3 xTurn;
	// The effect is placed by the marker on the boss's model, since the flap itself has already
	// been moved away. Without the twin or the marker there is no effect.
	if (const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(GetGuid()))
		if (MarkerOf(*pxTwin, s_xGrumbolFlapTable[uIndex].m_uMarker, xAt, xTurn))
			Kelvo_PFX_Entity_Effect::Create(xAt, xTurn, kuFlapDestroyedEffect, nullptr, kusPFXFlags);
}

void Vand_ServerActor_Grumbol::FireLaser(Kelvo_Vector_3 xDestination)
{
	// Static, so the alternation between the eyes is shared by every actor of this class. Counting
	// up before use makes the first shot use index 1, the next 0.
	static u32 uEye = 0;
	Kelvo_Message* pxMsg =
		Kelvo_Network::CreateMessage(Vand_Msg_CreateProjectile::MSG_ID, sizeof(Vand_Msg_CreateProjectile), GetClassification(), nullptr);
	if (!pxMsg)
		return;
	const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(GetGuid());
	if (!pxTwin)
	{
		// The message was taken before the twin was looked up, so each early exit has to give it
		// back.
		Kelvo_Network::DestroyMessage(pxMsg);
		return;
	}
	++uEye;
	Kelvo_Vector_3 xStart;
	if (!pxTwin->GetShapeInstance().GetMarkerLocationFromHash(kauEyeMarkers[uEye & 1], &xStart, nullptr, true, -1))
	{
		Kelvo_Network::DestroyMessage(pxMsg);
		return;
	}
	const f32 d1 = Kelvo_Random::s_xSharedGenerator.NextUnit();
	const f32 d2 = Kelvo_Random::s_xSharedGenerator.NextUnit();
	// Each random number spreads one ground axis evenly around the target: 0 gives
	// -kfLaserScatter, 0.5 gives no shift and values near 1 approach +kfLaserScatter. Height is
	// not scattered.
	const Kelvo_Vector_3 xAim = xDestination + Kelvo_Vector_3(-kfLaserScatter + 2.0f * kfLaserScatter * d2, 0.0f,
														   -kfLaserScatter + 2.0f * kfLaserScatter * d1);
	Kelvo_Vector_3 xDirection = xAim - xStart;
	// With +Y down, subtracting aims the shot a little above the scattered point.
	xDirection.y -= kfLaserRise;
	if (xDirection.MagnitudeSquared() > 0.0f)
		xDirection.Normalise();
	pxMsg->GetPayloadToFill<Vand_Msg_CreateProjectile>()->Set(VAND_PROJECTILE_GRUMBOL_LASER, Vand_Msg_CreateProjectile::kuNoTarget,
																xStart, xDirection, kfLaserSpeed, kfLaserPower);
	Send(pxMsg, GetGuid());
}
