/*
 * Keeps a companion's extras in step with its body model: Tillow's animation and four particle
 * effects. Update tries to attach Tillow until it has a pointer to him, but makes the effects in a
 * single pass once the model exists. That pass stores the ids HandleMessage later uses to switch
 * the effects, a negative id meaning there is nothing to switch. The first hair id also tells
 * Update whether the pass has been made.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_BuddyHalda.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

Kelvo_Hashed_List<Vand_ClientActor_BuddyHalda> Vand_ClientActor_BuddyHalda::s_xList(Vand_ClientActor_BuddyHalda::kuHashSize);

// The physical object is a virtual base, so this most derived class has to construct it itself,
// with the same GUID the actor gets.
Vand_ClientActor_BuddyHalda::Vand_ClientActor_BuddyHalda(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid)
{
	SetupBuddy(Vand_ClientActor_NPC::CLASSIFICATION, kuFlinchSound, kuJumpSound);
	s_xList.Add(this);
}

Vand_ClientActor_BuddyHalda::~Vand_ClientActor_BuddyHalda() { s_xList.Remove(this); }

bool Vand_ClientActor_BuddyHalda::HandleMessage(const Kelvo_Message* pxMsg)
{
	const u16 usID = pxMsg->GetMsgID();
	if (usID == MSG_ACTIVATE || usID == MSG_DEACTIVATE)
	{
		const bool bActive = usID == MSG_ACTIVATE;
		// The first id speaks for all three strands: it is negative before they are made and also
		// when any of them failed.
		if (m_iHaldaHair1PFXID >= 0)
			for (s32 iEffect : {m_iHaldaHair1PFXID, m_iHaldaHair2PFXID, m_iHaldaHair3PFXID})
				Vand_PFX_Effect::SetActive(u32(iEffect), bActive);
		if (m_iHaldaNecklacePFXID >= 0)
			Vand_PFX_Effect::SetActive(u32(m_iHaldaNecklacePFXID), bActive);
	}
	return Vand_ClientEntity_Actor::HandleMessage(pxMsg);
}

void Vand_ClientActor_BuddyHalda::Update()
{
	Vand_ClientEntity_Actor::Update();
	if (!m_pxTillowAnimation)
	{
		m_pxTillowAnimation = HaldaAttachTillow();
		HaldaPlayTillowAnim(m_pxTillowAnimation, Vand_ClientEntity_Halda::kuCarriedBaseAnim);
	}
	// This test gates the neck effect too, which is made in the same pass and so is not tried
	// again if it alone fails.
	if (m_iHaldaHair1PFXID == kiPFXNotMade && GetModelAnimation())
		CreateHairAndNecklacePFX();
}

void Vand_ClientActor_BuddyHalda::UpdateOnModelAnim()
{
	Vand_ClientEntity_Actor::UpdateOnModelAnim();
	HaldaUpdateTillowOnModelAnim(m_pxTillowAnimation);
}

void Vand_ClientActor_BuddyHalda::CreateHairAndNecklacePFX()
{
	typedef Vand_ClientEntity_Halda Halda;
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (!pxModel)
		return;
	// The line id sits above the low byte: id 3 gives 0x300 combined with kuOutlineLowByte.
	const u32 uOutline = (Vand_SpecialFX::GetLineID(pxModel) << 8) | Halda::kuOutlineLowByte;
	const auto Hang = [&](const Kelvo_Vector_3* pxPoints, u32 uNumPoints, u32 uTemplate, u32 uMarker) {
		return Vand_AnimationAttachment_PFX::HangParticleObject(*pxModel, pxPoints, uNumPoints, uTemplate, uMarker, uOutline, 0);
	};
	m_iHaldaHair1PFXID = Hang(Halda::axHALDA_HAIR1_PFX_POSITIONS, Halda::kuNumHair1Points, Halda::kuHairTemplate, Halda::kuHair1Marker);
	m_iHaldaHair2PFXID = Hang(Halda::axHALDA_HAIR2_PFX_POSITIONS, Halda::kuNumHair2Points, Halda::kuHairTemplate, Halda::kuHair2Marker);
	m_iHaldaHair3PFXID = Hang(Halda::axHALDA_HAIR3_PFX_POSITIONS, Halda::kuNumHair3Points, Halda::kuHairTemplate, Halda::kuHair3Marker);
	// A failed mark of -2 differs from the -1 Update looks for, so one bad strand does not start
	// the whole pass again each frame.
	if (m_iHaldaHair1PFXID < 0 || m_iHaldaHair2PFXID < 0 || m_iHaldaHair3PFXID < 0)
		m_iHaldaHair1PFXID = kiHairFailed;
	const Kelvo_Hierarchy_Skin* pxSkin = pxModel->GetSkin();
	if (pxSkin && pxSkin->m_uNameHashID == Halda::kuHairbandSkin)
		m_iHaldaNecklacePFXID =
			Hang(Halda::axHALDA_HAIRBAND_PFX_POSITIONS, Halda::kuNumHairbandPoints, Halda::kuNecklaceTemplate, Halda::kuHair1Marker);
	else
		m_iHaldaNecklacePFXID =
			Hang(Halda::axHALDA_NECKLACE_PFX_POSITIONS, Halda::kuNumNecklacePoints, Halda::kuNecklaceTemplate, Halda::kuNecklaceMarker);
}
