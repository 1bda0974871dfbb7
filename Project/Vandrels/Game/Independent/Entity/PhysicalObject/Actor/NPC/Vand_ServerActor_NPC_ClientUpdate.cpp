// A non-player character's client update: the actor's part, its own fields, the send, then the
// one-shot requests the update carried cleared and a ranged-fire request launched.
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Message_NPC_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

void Vand_ServerActor_NPC::MakeClientUpdateMessage()
{
	// The typedef keeps the message's flag names apart from the character's own, which are spelled
	// the same.
	typedef Vand_Message_NPC_ClientUpdate Update;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(MSG_CLIENT_UPDATE, sizeof(Update), GetClassification(), nullptr);
	// With no message the method leaves before anything is cleared, so the one-shot requests wait
	// for the next call.
	if (!pxMsg)
		return;
	auto* pxUpdate = pxMsg->GetPayloadToFill<Update>();
	pxUpdate->FillIn_Actor(this);
	pxUpdate->m_uFlinchSoundHash = m_uSoundEventPainHashID;
	pxUpdate->m_uWeapon = m_uWeapon;
	pxUpdate->m_uRangedWeapon = m_uRangedWeapon;
	pxUpdate->m_uTool = m_uTool;
	pxUpdate->m_fSecondsSpentInKnockdown = m_fSecondsSpentInKnockdown;
	pxUpdate->m_uAnimToPlay = m_uAnimToPlay;
	u32 uFlags = 0;
	// Each pair holds the character's own flag and the message's bit for it, so neither set of
	// values has to match the other. With only build and wait requested, uFlags ends as the
	// message's build and wait bits joined.
	const u32 auBits[][2] = {{kuMobAttackRequested, Update::kuMobAttackRequested},
							 {kuMobBuildRequested, Update::kuMobBuildRequested},
							 {kuMobWaitRequested, Update::kuMobWaitRequested},
							 {kuMobRangedAttackRequested, Update::kuMobRangedAttackRequested}};
	for (const auto& auBit : auBits)
		if (HasNPCFlag(auBit[0]))
			uFlags |= auBit[1];
	pxUpdate->m_uNPCFlags = uFlags;
	// Written out so the field has a defined value whatever the new payload held.
	pxUpdate->m_uSpareBits_NPCFlags = 0u;
	Send(pxMsg, Kelvo_Network::TO_CLIENT_ENTITY);

	// The clearing has to follow the fill: the animation was copied into the payload above, and
	// zeroing it earlier would send 0.
	m_uAnimToPlay = 0;
	if (m_uActorFlags & kuPunchRequested)
		RequestPunch(false);
	if (m_uActorFlags & kuUseRequested)
	{
		m_uUseGuid = NO_GUID;
		SetActorFlag(kuUseRequested, false);
	}
	if (m_uActorFlags & kuRangedFireRequested)
	{
		// The flag drops even when the launch gives up for lack of a target or twin, so a failed
		// shot is not tried again on the next update.
		LaunchRangedFireRequest();
		SetActorFlag(kuRangedFireRequested, false);
	}
	if (m_pxBrain)
		m_pxBrain->m_uCodeAnimFlags = 0;
	SetActorFlag(kuClientUpdateMsgSent, true);
}

// A stone at the brain's target, from the twin's weapon (or below the character's middle without the
// marker), aimed a little under the line between the two.
void Vand_ServerActor_NPC::LaunchRangedFireRequest()
{
	// Once this message exists, a path that does not reach SendLaunch has to destroy it.
	Kelvo_Message* pxMsg = CreateLaunchMessage();
	if (!pxMsg)
		return;
	const u32 uTarget = m_pxBrain ? m_pxBrain->m_uCurrentTargetGuid : NO_GUID;
	const Vand_ServerEntity_Actor* pxTarget = Vand_ServerEntity_Actor::FindEntity(uTarget);
	const Vand_ClientEntity_Actor* pxTwin = Vand_ClientEntity_Actor::FindEntity(GetGuid());
	if (!pxTarget || !pxTwin)
	{
		Kelvo_Network::DestroyMessage(pxMsg);
		return;
	}
	Kelvo_Vector_3 xStart;
	if (!pxTwin->GetShapeInstance().GetMarkerLocationFromHash(kuMuzzleMarker, &xStart, nullptr, true, -1))
	{
		xStart = GetPosition();
		xStart.y -= 1.0f;
	}
	// Measured between the two positions, not from xStart as LaunchRangedAttack does. The 0.1
	// comes off before SendLaunch normalises, so it counts for less with distance: about 0.6
	// degrees at 10 units, 5.7 at 1.
	Kelvo_Vector_3 xDirection = pxTarget->GetPosition() - GetPosition();
	xDirection.y -= 0.1f;
	SendLaunch(pxMsg, VAND_PROJECTILE_STONE, uTarget, xStart, xDirection, kfRangedFireSpeed);
}
