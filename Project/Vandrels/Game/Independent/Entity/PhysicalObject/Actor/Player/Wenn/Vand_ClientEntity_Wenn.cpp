/*
 * Builds and runs the client half of the Wenn character on top of the shared player class. A
 * registered creator makes the object from a client update message, and the constructor sets up
 * its moves, sounds, list entry and HUD, which the destructor takes down again. Messages then
 * drive it: client updates refresh its state and the first one creates the necklace effect, while
 * activation and deactivation switch that effect and put the saxophone away. Command data is gated
 * first by the hand power flag, which comes from the server, and then by ownership. Two static
 * calls let code holding any actor reach the saxophone.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ClientEntity_Wenn.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Project/Vandrels/Game/Independent/Animation/Vand_AnimationAttachment_PFX.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_Message_Wenn_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_ParticleObject.h"

namespace
{
// The sound events of the shared moves, by move ID and event hash. The take-off and in-air jump moves
// carry the IDs of the second character's, whose graph the characters share.
constexpr Vand_ClientEntity_Player::MoveSound kaxMoveSounds[] = {
	{"Vand_Jorv_Move_StartJump", 0xC10E7F90},	{"Vand_Jorv_Move_InAirJump", 0xBCAAD23B},
	{"Vand_Move_LightFlinch", 0xC110EE38},	{"Vand_Move_MediumFlinch", 0xC110EE38},
	{"Vand_Move_HeavyFlinch", 0xC110EE38},
};

Kelvo_Entity_Client* CreateWennFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Wenn::CreateFromUpdate(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Player::CLASSIFICATION_WENN,
							  CreateWennFromUpdate);

Kelvo_Hashed_List<Vand_ClientEntity_Wenn> Vand_ClientEntity_Wenn::s_xList(Vand_ClientEntity_Wenn::kuHashSize);

// MakeNecklace hands over this array together with kuNumNecklacePoints, so a point added here
// needs that count raised in the header too.
const Kelvo_Vector_3 Vand_ClientEntity_Wenn::axWENN_NECKLACE_PFX_POSITIONS[kuNumNecklacePoints] = {
	{0.0862914f, -0.122582f, -0.0184653f},	 {0.0862914f, -0.119158f, 0.0206399f},	{0.0664842f, -0.107145f, 0.0537047f},
	{0.0355236f, -0.0999579f, 0.0810412f},	 {0.000404387f, -0.0969452f, 0.082299f}, {0.0561822f, -0.125109f, -0.0537147f},
	{0.0165464f, -0.125109f, -0.0666945f},	 {-0.0234828f, -0.125109f, -0.0666945f}, {-0.0654871f, -0.125109f, -0.0537147f},
	{-0.088689f, -0.119158f, 0.0206399f},	 {-0.0882687f, -0.122582f, -0.0184652f}, {-0.068522f, -0.107145f, 0.0537047f},
	{-0.0367226f, -0.0999579f, 0.0810412f},
};

Vand_ClientEntity_Wenn::Vand_ClientEntity_Wenn(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_WENN)
{
	Classification = Vand_ServerEntity_Player::CLASSIFICATION_WENN;
	// The playable characters' shared move graph, its jump and flinch moves with Wenn's sounds.
	m_pxMovementSystem = new Vand_Movement_System(this);
	SetupDefaultMoves();
	SetMoveSounds(kaxMoveSounds);
	s_xList.Add(this);
	m_pxHUD = Vand_HUD_System::RegisterHUD(this);
}

// The -1 test skips a character that never got its necklace, for instance one destroyed before its
// first client update was handled.
Vand_ClientEntity_Wenn::~Vand_ClientEntity_Wenn()
{
	s_xList.Remove(this);
	delete m_pxSaxAnimation;
	m_pxSaxAnimation = nullptr;
	// The sparkles go with the character; their attachment, finding no effect, goes with them.
	if (m_iWennNecklacePFXID != -1)
	{
		u32 uEffect = u32(m_iWennNecklacePFXID);
		Kelvo_PFX_System::s_xHandler.DestroyEffect(uEffect);
		m_iWennNecklacePFXID = -1;
	}
	Vand_HUD_System::UnregisterHUD(m_pxHUD);
	m_pxHUD = nullptr;
}

void Vand_ClientEntity_Wenn::UpdateCommandData()
{
	// While the hand power runs the player steers the hand: the character stands and throws no punch.
	if (IsUsingHoZ())
	{
		// This branch comes before the owner test, so it also stops an AI-driven Wenn. Returning
		// here skips HandleSax as well, so the stun control is not read while the hand runs.
		m_xControlDirection = Kelvo_Vector_2(0.0f, 0.0f);
		SetPlayerFlag(kuPlayerPunch1Requested | kuPlayerPunch2Requested | kuPlayerPunch3Requested, false);
		return;
	}
	// An AI-driven Wenn runs no command step at all.
	if (m_uOwnerGUID == NO_GUID)
		return;
	const Vand_Player_ControlData* pxControl = GetControlData();
	if (!pxControl)
		return;
	HandleSax(pxControl->IsSet(Vand_Player_ControlData::kuSaxStun));
	UpdatePlayerCommandData(false);
}

// Only bit 0 of m_bUsingHoZ counts, and the flag is written both ways so that a cleared bit ends
// the hand power. Other bits of m_uWennFlags survive: 0x80000000 becomes 0xC0000000 when the bit
// is set and returns to 0x80000000 when it clears.
void Vand_Message_Wenn_ClientUpdate::Extract_Wenn(Vand_ClientEntity_Wenn* pxWenn, f32 fServerTime) const
{
	Extract_Player(pxWenn, fServerTime);
	pxWenn->m_sCurrentHoZLevel = m_sCurrentHandOfZantorLevel;
	if (m_bUsingHoZ & 1)
		pxWenn->m_uWennFlags |= Vand_ClientEntity_Wenn::kuIsUsingHoZ;
	else
		pxWenn->m_uWennFlags &= ~Vand_ClientEntity_Wenn::kuIsUsingHoZ;
}

bool Vand_ClientEntity_Wenn::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return Vand_ClientEntity_Player::HandleMessage(pxMsg);
	switch (pxMsg->GetMsgID())
	{
	case MSG_ACTIVATE:
		// An activation that arrives before the first client update changes nothing here, because
		// there is no necklace effect yet.
		SetNecklaceActive(true);
		return Vand_ClientEntity_Player::HandleMessage(pxMsg);
	case MSG_DEACTIVATE:
		SetNecklaceActive(false);
		DetachSax(true);
		return Vand_ClientEntity_Player::HandleMessage(pxMsg);
	case MSG_CLIENT_UPDATE:
	{
		const auto* pxData = pxMsg->GetPayload<Vand_Message_Wenn_ClientUpdate>();
		// An update without a usable payload still counts as handled; nothing is applied and the
		// first-update step waits for a later one.
		if (!pxData)
			return true;
		// Read before the update is extracted and applied, so that the answer describes the state
		// before this message even if those calls set the flag.
		const bool bFirst = !HasPlayerFlag(kuDoneInitialUpdate);
		pxData->Extract_Wenn(this, pxMsg->SentTime);
		ApplyClientUpdate(pxData, pxMsg->SentTime, bFirst);
		if (bFirst)
			MakeNecklace();
		return true;
	}
	default:
		return Vand_ClientEntity_Player::HandleMessage(pxMsg);
	}
}

// Meant to run once per character: a second call would overwrite the stored ID and the destructor
// could no longer destroy the first effect. The ID is kept signed, so an effect of 0xFFFFFFFF
// reads as -1, meaning none. Without a model the effect stays unattached, but its ID is kept and
// the destructor still removes it.
void Vand_ClientEntity_Wenn::MakeNecklace()
{
	const u32 uEffect = Vand_PFX_ParticleObject::Create(axWENN_NECKLACE_PFX_POSITIONS, kuNumNecklacePoints, kuNecklaceTemplate);
	m_iWennNecklacePFXID = s32(uEffect);
	if (m_iWennNecklacePFXID == -1)
		return;
	Kelvo_Animation* pxModel = GetModelAnimation();
	if (!pxModel)
		return;
	// Deleted when unlinked; a failed link deletes it.
	auto* pxAttachment = new Vand_AnimationAttachment_PFX(uEffect, false);
	pxAttachment->LinkAttachment(pxModel, kuNecklaceMarker, true);
}

void Vand_ClientEntity_Wenn::SetNecklaceActive(bool bActive)
{
	if (m_iWennNecklacePFXID == -1)
		return;
	// The effect is looked up by ID on each call instead of being held by pointer. If the lookup
	// gives null or another effect type, the cast gives null and nothing is switched.
	if (auto* pxEffect = dynamic_cast<Vand_PFX_Effect*>(Kelvo_PFX_System::s_xHandler.GetEffect(u32(m_iWennNecklacePFXID))))
		pxEffect->m_bActive = bActive;
}

// The message must not be null. Its payload is checked before anything is allocated, and the
// sender's GUID becomes the new object's own, which pairs it with its server half.
Kelvo_Entity_Client* Vand_ClientEntity_Wenn::CreateFromUpdate(const Kelvo_Message* pxMsg)
{
	if (!pxMsg->GetPayload<Vand_Message_Wenn_ClientUpdate>())
		return nullptr; // logged; the next whole update makes the twin
	auto* pxPlayer = new Vand_ClientEntity_Wenn(pxMsg->GetFromGuid());
	pxPlayer->InitialiseFromUpdateMsg(pxMsg);
	return pxPlayer;
}

// The call is reported before the cast, so it is reported for characters that are not Wenn too.
// For those, and for null, the cast gives null and no saxophone is touched.
void Vand_ClientEntity_Wenn::AttachSax(Vand_ClientEntity_Actor* pxCharacter, bool bAttachmentOnly)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bAttachmentOnly ? "AttachSax(true)" : "AttachSax(false)");
	if (auto* pxWenn = dynamic_cast<Vand_ClientEntity_Wenn*>(pxCharacter))
		pxWenn->AttachSax(bAttachmentOnly);
}

// Mirrors the static AttachSax: reported for whatever character is passed, carried out only on a
// Wenn.
void Vand_ClientEntity_Wenn::DetachSax(Vand_ClientEntity_Actor* pxCharacter, bool bInstant)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bInstant ? "DetachSax(true)" : "DetachSax(false)");
	if (auto* pxWenn = dynamic_cast<Vand_ClientEntity_Wenn*>(pxCharacter))
		pxWenn->DetachSax(bInstant);
}
