/*
 * Runs the ape's reactions to messages and hits on top of the NPC's, and turns barrel grabs and
 * throws into projectile messages sent to itself. HandleMessage and TakeDamageByMessage only set
 * state and start timers; Update counts those down and undoes their effects. m_uCarryingBarrel
 * links throwing and damage: a hit uses it to find and destroy the barrel. Pausing goes directly
 * to the brain, whereas both barrel actions share SendBarrelLaunch and go out through Send.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_ZazizadoDed.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_CreatorTable.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Brains/Quor_Msg_Brain.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_Projectile_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ServerEntity_Projectile.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

namespace
{
Kelvo_Entity_Server* CreateZazizadoDed(Kelvo_Entity_ChunkData& rxData) { return Vand_ServerActor_ZazizadoDed::CreateFromChunkBuffer(rxData); }

// 0x801a: the target and how long it is forced.
struct SelectTarget
{
	// The field order is the message's layout, and the assertion below holds it to 8 bytes.
	Kelvo_BE<u32> m_uTargetGuid;
	Kelvo_BE<f32> m_fDuration;
};
static_assert(sizeof(SelectTarget) == 8);

// Message 42 as the ape sends it: the brain's record padded to the 8 bytes sent.
struct PausePayload
{
	Quor_Msg_Set_Paused m_xPause;
	u8 m_aucPadding[3];
};
static_assert(sizeof(PausePayload) == 8);
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerActor_ZazizadoDed::CLASSIFICATION,
							  CreateZazizadoDed);

// The two virtual bases are initialised here because only the most derived class can do it.
Vand_ServerActor_ZazizadoDed::Vand_ServerActor_ZazizadoDed(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(uGuid, -1)
{
	Classification = CLASSIFICATION;
	m_uSkinID = kuSkin;
	// Joined to the existing flags so those set by the base constructors survive.
	SetPhysicalObjectFlags(m_uPhysicalObjectFlags | kuFlagHasSkin);
	ResetCollisionObject();
}

Vand_ServerActor_ZazizadoDed::~Vand_ServerActor_ZazizadoDed() = default;

Kelvo_Entity_Server* Vand_ServerActor_ZazizadoDed::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxApe = new Vand_ServerActor_ZazizadoDed(rxData.GetGuid());
	pxApe->InitialiseFromChunkBuffer(rxData.Cursor());
	return pxApe;
}

bool Vand_ServerActor_ZazizadoDed::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message also goes to the NPC's handler.
	if (!pxMsg || pxMsg->GetMsgID() != MSG_SELECT_TARGET)
		return Vand_ServerActor_NPC::HandleMessage(pxMsg);
	// Checked by size rather than through GetPayload: a select without its payload is no refusal.
	if (pxMsg->GetData() && pxMsg->GetDataSize() >= sizeof(SelectTarget))
	{
		const auto* pxSelect = static_cast<const SelectTarget*>(pxMsg->GetData());
		m_uCurrentSelectedTargetGuid = pxSelect->m_uTargetGuid;
		// Update counts down only from above 0, so a duration of 0 selects the target without an
		// expiry; it stays until another select replaces it.
		m_fCurrentSelectedTargetTime = pxSelect->m_fDuration;
	}
	return true;
}

void Vand_ServerActor_ZazizadoDed::MakeDeadByMessage(const Vand_Msg_Damage* pxMsg)
{
	// Names the physical object's version directly, passing over the NPC's, so the NPC's power
	// drops do not happen here.
	Vand_ServerEntity_PhysicalObject::MakeDeadByMessage(pxMsg);
}

void Vand_ServerActor_ZazizadoDed::TakeDamageByMessage(const Vand_Msg_Damage* pxMsg)
{
	if (!pxMsg)
		return;
	Vand_ServerActor_NPC::TakeDamageByMessage(pxMsg);
	// The timer starts only if the pause message could be made, so no resume is scheduled for a
	// pause that was not sent.
	if (SetBrainPaused(true))
	{
		m_fPausedTimer = kfPauseOnHit;
		if (m_pxBrain)
			m_pxBrain->StandStill();
	}
	DestroyCarriedBarrel();
}

void Vand_ServerActor_ZazizadoDed::Update()
{
	const f32 fElapsed = Kelvo_Timers::s_fGameTime;
	if (m_fCurrentSelectedTargetTime > 0.0f)
	{
		m_fCurrentSelectedTargetTime -= fElapsed;
		// With 0.05 left and 0.1 elapsed the time falls to -0.05; it is set to 0 and the target
		// released in the same frame.
		if (m_fCurrentSelectedTargetTime <= 0.0f)
		{
			m_fCurrentSelectedTargetTime = 0.0f;
			m_uCurrentSelectedTargetGuid = NO_GUID;
		}
	}
	// The timer stays where it fell, at 0 or below, so the resume goes out once.
	if (m_fPausedTimer > 0.0f)
	{
		m_fPausedTimer -= fElapsed;
		if (m_fPausedTimer <= 0.0f)
			SetBrainPaused(false);
	}
	Vand_ServerActor_NPC::Update();
}

// True means that a message was created, not that a brain received it.
bool Vand_ServerActor_ZazizadoDed::SetBrainPaused(bool bPause)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Quor_Brain::MSG_PAUSE, sizeof(PausePayload), GetClassification(), nullptr);
	if (!pxMsg)
		return false;
	if (pxMsg->GetData() && pxMsg->GetDataSize() >= sizeof(PausePayload))
	{
		PausePayload* pxPause = pxMsg->GetPayloadToFill<PausePayload>();
		// Clears the padding too, so no stray bytes travel with the pause byte.
		std::memset(pxPause, 0, sizeof(*pxPause));
		pxPause->m_xPause.m_bPause = bPause ? 1 : 0;
		pxMsg->To = GetGuid();
		pxMsg->From = GetGuid();
		// Handed over directly instead of through Send, so the pause is handled before this
		// returns and the message is still ours to destroy below.
		if (m_pxBrain)
			m_pxBrain->DoHandleMessage(pxMsg);
	}
	Kelvo_Network::DestroyMessage(pxMsg);
	return true;
}

void Vand_ServerActor_ZazizadoDed::DestroyCarriedBarrel()
{
	if (m_uCarryingBarrel == NO_GUID)
		return;
	Vand_ServerEntity_Projectile* pxBarrel = Vand_ServerEntity_Projectile::FindProjectile(m_uCarryingBarrel);
	if (!pxBarrel)
		return;
	// Unlinked while the barrel is still valid; the record is cleared before the barrel is marked
	// as destroyed.
	pxBarrel->UnlinkFromParent();
	m_uCarryingBarrel = NO_GUID;
	pxBarrel->SetThisAndClientsAsDestroyed();
}

// Speed 0 marks a grab, so the direction is just a unit vector pointing up.
void Vand_ServerActor_ZazizadoDed::GrabBarrel() { SendBarrelLaunch(Kelvo_Vector_3(0.0f, -1.0f, 0.0f), 0.0f, 0.0f); }

void Vand_ServerActor_ZazizadoDed::LaunchBarrel(Kelvo_Vector_3 xDestination)
{
	Kelvo_Vector_3 xDirection = xDestination - GetPosition();
	// Up is -Y, so subtracting raises the aim. It is applied before normalising and fades with
	// distance: about 1.7 degrees on a level throw of 10 m, 5.7 at 3 m.
	xDirection.y -= kfLaunchLift;
	if (xDirection.MagnitudeSquared() > 0.0f)
		xDirection.Normalise();
	SendBarrelLaunch(xDirection, kfLaunchSpeed, kfLaunchPower);
}

void Vand_ServerActor_ZazizadoDed::SendBarrelLaunch(const Kelvo_Vector_3& xDirection, f32 fSpeed, f32 fPower)
{
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_CreateProjectile::MSG_ID, sizeof(Vand_Msg_CreateProjectile),
														 GetClassification(), nullptr);
	if (!pxMsg)
		return;
	// The size is checked before filling, and a message that fails is destroyed here because it
	// will not be sent.
	if (!pxMsg->GetData() || pxMsg->GetDataSize() < sizeof(Vand_Msg_CreateProjectile))
	{
		Kelvo_Network::DestroyMessage(pxMsg);
		return;
	}
	Kelvo_Vector_3 xStart = GetPosition();
	xStart.y -= kfBarrelStartRise;
	pxMsg->GetPayloadToFill<Vand_Msg_CreateProjectile>()->Set(VAND_PROJECTILE_BARREL, Vand_Msg_CreateProjectile::kuNoTarget, xStart,
																xDirection, fSpeed, fPower);
	Send(pxMsg, GetGuid());
}
