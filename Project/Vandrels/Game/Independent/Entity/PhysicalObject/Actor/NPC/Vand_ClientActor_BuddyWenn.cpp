/*
 * Gives a companion one particle effect on its model and switches it with activation. Update calls
 * MakeNecklace once a model exists, and the id stored there drives everything else: -1 makes
 * Update try again, -2 stops it for good, and zero or more is an effect HandleMessage can switch.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyWenn.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_ParticleObject.h"

Kelvo_Hashed_List<Vand_ClientActor_BuddyWenn> Vand_ClientActor_BuddyWenn::s_xList(Vand_ClientActor_BuddyWenn::kuHashSize);

Vand_ClientActor_BuddyWenn::Vand_ClientActor_BuddyWenn(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
{
	SetupBuddy(Vand_ClientActor_NPC::CLASSIFICATION, kuFlinchSound, kuJumpSound);
	s_xList.Add(this);
}

Vand_ClientActor_BuddyWenn::~Vand_ClientActor_BuddyWenn() { s_xList.Remove(this); }

bool Vand_ClientActor_BuddyWenn::HandleMessage(const Kelvo_Message* pxMsg)
{
	const u16 usID = pxMsg->GetMsgID();
	if ((usID == MSG_ACTIVATE || usID == MSG_DEACTIVATE) && m_iWennNecklacePFXID >= 0)
		Vand_PFX_Effect::SetActive(m_iWennNecklacePFXID, usID == MSG_ACTIVATE);
	return Vand_ClientEntity_Actor::HandleMessage(pxMsg);
}

void Vand_ClientActor_BuddyWenn::Update()
{
	Vand_ClientEntity_Actor::Update();
	if (m_iWennNecklacePFXID == kiNecklaceNotMade)
		if (Kelvo_Animation* pxModel = GetModelAnimation())
			MakeNecklace(*pxModel);
}

void Vand_ClientActor_BuddyWenn::MakeNecklace(Kelvo_Animation& rxModel)
{
	typedef Vand_ClientEntity_Wenn Wenn;
	// Create's unsigned result 0xFFFFFFFF becomes -1 in the signed id, which equals
	// kiNecklaceNotMade.
	const u32 uEffect = Vand_PFX_ParticleObject::Create(Wenn::axWENN_NECKLACE_PFX_POSITIONS, Wenn::kuNumNecklacePoints,
														Wenn::kuNecklaceTemplate);
	m_iWennNecklacePFXID = s32(uEffect); // the particle system full: still not made, tried next frame
	if (m_iWennNecklacePFXID == kiNecklaceNotMade)
		return;
	// The attachment takes the effect with it when it goes; a failed link deletes both.
	auto* pxAttachment = new Vand_AnimationAttachment_PFX(uEffect, true);
	// After a failed link neither the attachment nor the effect may be touched. Overwriting the id
	// keeps HandleMessage from switching an effect that is gone and Update from making another
	// each frame.
	if (!pxAttachment->LinkAttachment(&rxModel, Wenn::kuNecklaceMarker, true))
		m_iWennNecklacePFXID = kiNecklaceFailed;
}
