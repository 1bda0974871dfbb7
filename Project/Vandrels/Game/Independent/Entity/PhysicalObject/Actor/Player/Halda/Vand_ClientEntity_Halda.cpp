/*
 * Runs a Halda's client half: builds her from a client update, routes incoming messages and turns
 * each frame's controls into requests for the mob. A recruit or order leaves UpdateCommandData as
 * a message to the server half, and the bullhorn answers only when a message with that ID comes
 * back through HandleMessage. m_eTillowState gates her moves, camera and commands. The recruit
 * radius and the console variables are static, so the Haldas on this client share them.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_Msg_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Player_CostumeCalls.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"

namespace
{
// The sound events of the shared moves, by move ID and event hash.
constexpr Vand_ClientEntity_Player::MoveSound kaxMoveSounds[] = {
	{"Vand_Move_StartJump", 0x9208D163},   {"Vand_Move_InAirJump", 0x9C3B5D08},	 {"Vand_Move_LightFlinch", 0x920B400B},
	{"Vand_Move_MediumFlinch", 0x920B400B}, {"Vand_Move_HeavyFlinch", 0x920B400B},
};

Kelvo_Entity_Client* CreateHaldaFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Halda::CreateFromUpdate(pxMsg); }
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Player::CLASSIFICATION_HALDA,
							  CreateHaldaFromUpdate);

Kelvo_Hashed_List<Vand_ClientEntity_Halda> Vand_ClientEntity_Halda::s_xList(Vand_ClientEntity_Halda::kuHashSize);
// With these defaults the drawn arc spans 67.5 degrees either side of her facing, in ten steps of
// 13.5 degrees.
f32 Vand_ClientEntity_Halda::s_fMobRecruitAngleInDegrees = 135.0f;
f32 Vand_ClientEntity_Halda::s_fMobRecruitRadius = 10.0f;
u32 Vand_ClientEntity_Halda::s_uMobRecruitNumberOfSegments = 10;
f32 Vand_ClientEntity_Halda::s_fMobRecruitRangeHeight = 1.0f;
f32 Vand_ClientEntity_Halda::s_fTargetRange = 25.0f;
bool Vand_ClientEntity_Halda::s_bMobRecruitShowRange = false;
bool Vand_ClientEntity_Halda::s_bShowHornInfo = false;

// The physical object and the actor are virtual bases, so the most derived class constructs them,
// with the GUID the player base is given.
Vand_ClientEntity_Halda::Vand_ClientEntity_Halda(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_HALDA)
{
	Classification = Vand_ServerEntity_Player::CLASSIFICATION_HALDA;
	// The playable characters' shared move graph, its jump and flinch moves with Halda's sounds.
	m_pxMovementSystem = new Vand_Movement_System(this);
	SetupDefaultMoves();
	SetMoveSounds(kaxMoveSounds);
	s_xList.Add(this);
	// Writes the shared static, so a new Halda also refreshes the radius for those already here.
	SetRecruitRadiusFromMobLevel();
	m_pxHUD = Vand_HUD_System::RegisterHUD(this);
}

Vand_ClientEntity_Halda::~Vand_ClientEntity_Halda()
{
	s_xList.Remove(this);
	// Unlinked first: the character's model, which goes after this, would otherwise unlink it again.
	if (m_pxHornAnimation)
		if (Kelvo_Animation* pxModel = GetModelAnimation())
			pxModel->UnlinkAnimation(m_pxHornAnimation);
	delete m_pxHornAnimation;
	m_pxHornAnimation = nullptr;
	RemoveCarriedTillow();
	Vand_HUD_System::UnregisterHUD(m_pxHUD);
	m_pxHUD = nullptr;
}

Kelvo_Entity_Client* Vand_ClientEntity_Halda::CreateFromUpdate(const Kelvo_Message* pxMsg)
{
	if (!pxMsg->GetPayload<Vand_Message_Player_ClientUpdate>())
		return nullptr; // logged; the next whole update makes the twin
	auto* pxPlayer = new Vand_ClientEntity_Halda(pxMsg->GetFromGuid());
	pxPlayer->InitialiseFromUpdateMsg(pxMsg);
	return pxPlayer;
}

void Vand_ClientEntity_Halda::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	// The console is given the addresses of static members, so the variables stay valid whichever
	// Haldas come and go.
	constexpr Console::REMOVE R = Console::REMOVE_AT_RESET;
	Console::AddVar(u"Halda.MobRecruitArc.Show", &s_bMobRecruitShowRange, R, 0);
	Console::AddVar(u"Halda.MobRecruitArc.Height", &s_fMobRecruitRangeHeight, 0.0f, 2.0f, R, 0);
	Console::AddVar(u"Halda.TargetRange", &s_fTargetRange, 5.0f, 35.0f, R, 0);
	Console::AddVar(u"Halda.Bullhorn.ShowInfo", &s_bShowHornInfo, R, 0);
}

void Vand_ClientEntity_Halda::SetRecruitRadiusFromMobLevel()
{
	s_fMobRecruitRadius = Vand_PlayerUpgrades::m_uHaldaMobLevel == 1 ? 10.0f : 16.0f;
}

bool Vand_ClientEntity_Halda::HandleMessage(const Kelvo_Message* pxMsg)
{
	// A null message is switched on as 0, so GetMsgID is not called through a null pointer here.
	switch (pxMsg ? pxMsg->GetMsgID() : 0)
	{
	case MSG_MOB_RECRUIT:
	case MSG_MOB_ORDER:
		OnMobRequestAccepted();
		return true;
	case MSG_TILLOW_SET_DOWN:
		SetTillowDown();
		return true;
	case MSG_TILLOW_PICK_UP:
		PickTillowUp();
		return true;
	case MSG_ACTIVATE:
	case MSG_DEACTIVATE:
		SetOutlinesActive(pxMsg->GetMsgID() == MSG_ACTIVATE);
		return Vand_ClientEntity_Player::HandleMessage(pxMsg);
	case MSG_CLIENT_UPDATE:
	{
		// The outlines once the first update has placed her.
		const bool bFirst = !HasPlayerFlag(kuDoneInitialUpdate);
		// The flag is read before and after the player's handler: the update that sets it finds it
		// clear first and set afterwards. Later updates find it already set and make no second set
		// of outlines.
		Vand_ClientEntity_Player::HandleMessage(pxMsg);
		if (bFirst && HasPlayerFlag(kuDoneInitialUpdate))
			MakeOutlines();
		return true;
	}
	default:
		return Vand_ClientEntity_Player::HandleMessage(pxMsg);
	}
}

bool Vand_ClientEntity_Halda::CanCurrentlyUseMoves() const
{
	return m_eTillowState == VAND_HALDA_TILLOW_CARRIED && Vand_ClientEntity_Player::CanCurrentlyUseMoves();
}

u32 Vand_ClientEntity_Halda::GetTargettingDamageTypes() const
{
	// Bits 0 and 2 give a mask of 5; the projectile bit is added at level 2 exactly, not at levels
	// above it.
	const u32 uTypes = (1u << VAND_DT_NORMAL) | (1u << VAND_DT_MOB);
	return Vand_PlayerUpgrades::m_uHaldaMobLevel == 2 ? uTypes | (1u << VAND_DT_PROJECTILE) : uTypes;
}

void Vand_ClientEntity_Halda::UpdateCamera()
{
	// Tested against DEPLOYED alone, so the player's camera keeps running while the fifth
	// character is being set down or taken back.
	if (m_eTillowState != VAND_HALDA_TILLOW_DEPLOYED)
		Vand_ClientEntity_Player::UpdateCamera();
}

void Vand_ClientEntity_Halda::UpdateCommandData()
{
	if (m_eTillowState == VAND_HALDA_TILLOW_DEPLOYED)
	{
		// Cleared by hand because the return below skips the player's update; the last frame's
		// speed would otherwise stay and read as walking in UpdateMotionAnims.
		m_fControlSpeed = 0.0f;
		return;
	}
	const Vand_Player_ControlData* pxControl = GetControlData();
	if (!pxControl)
		return;
	UpdatePlayerCommandData(false);
	if (HasActorFlag(kuPlayerSwitchRequested) && m_pxHornAnimation)
		DetachHorn(true);
	if (!m_pxMovementSystem || !m_pxMovementSystem->IsMoveInProgress())
	{
		// The recruit wants no target and the order one, so a frame asks for one of them at most.
		if (pxControl->IsSet(Vand_Player_ControlData::kuMob) && m_uLockedGuid == NO_GUID)
		{
			// Refreshed per recruit, so a mob level changed since construction takes effect with
			// the next one.
			SetRecruitRadiusFromMobLevel();
			if (Kelvo_Message* pxRecruit = Kelvo_Network::CreateMessage(MSG_MOB_RECRUIT, 0, 0, nullptr))
				Send(pxRecruit, GetGuid());
			PlayMobSound(kuMobRecruitSound);
		}
		// The lock decides whether an order may go, while the order itself names m_uTargetGuid.
		if (pxControl->IsSet(Vand_Player_ControlData::kuMobOrder) && m_uLockedGuid != NO_GUID)
			IssueMobOrder();
	}
	// DEPLOYED has already returned above, so this serves the set-down and the pick-up: writing
	// her present facing over the requested one cancels a turn the controls asked for.
	if (m_eTillowState != VAND_HALDA_TILLOW_CARRIED)
		m_fControlOrientY = m_fOrientY;
}

void Vand_ClientEntity_Halda::IssueMobOrder()
{
	if (Kelvo_Message* pxOrder = Kelvo_Network::CreateMessage(MSG_MOB_ORDER, sizeof(Vand_Msg_HaldaMobOrder), 0, nullptr))
	{
		if (pxOrder->GetData())
			pxOrder->GetPayloadToFill<Vand_Msg_HaldaMobOrder>()->m_uTargetGuid = m_uTargetGuid;
		Send(pxOrder, GetGuid());
	}
	// The sound does not wait for the server's answer.
	if (const Vand_ClientEntity_DestructibleObject* pxObject = Vand_ClientEntity_DestructibleObject::FindEntity(m_uTargetGuid))
	{
		// A target that is not a destructible object never gets here, and a kind outside 0 to 3
		// makes no sound; neither changes the order above.
		switch (pxObject->m_uMobTargetType)
		{
		case 0: PlayMobSound(kuMobDestroySound); break;
		case 1:
		case 3: PlayMobSound(kuMobBuildSound); break;
		case 2: PlayMobSound(kuMobWaitSound); break;
		default: break;
		}
	}
}

void Vand_ClientEntity_Halda::PlayMobSound(u32 uEvent) const
{
	if (const Kelvo_Sound_Event* pxEvent = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(uEvent, false))
		Kelvo_Sound_Event_System::PlayEvent(pxEvent, nullptr, &GetCurrentPosition(), 1.0f);
}

void Vand_ClientEntity_Halda::GetLedgeHandOffset(Kelvo_Vector_3& rxPosition, bool bLeft) const
{
	// The offset is in her own axes and is only turned, not moved: unrotated, the left hand comes
	// out at (-0.15, -0.633, 0.292), and a caller wanting a point in the world has to add her
	// position.
	const Kelvo_Vector_3 xOffset(bLeft ? -0.15f : 0.15f, -0.633f, 0.292f);
	rxPosition = xOffset * GetCurrentOrientation();
}

void Vand_ClientEntity_Halda::AttachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bAttachmentOnly)
{
	// Reported before the cast, so calls for other characters are reported too; for them the cast
	// yields null and nothing more happens.
	Vand_Player_CostumeCalls::Report(pxCharacter, bAttachmentOnly ? "AttachHorn(true)" : "AttachHorn(false)");
	if (auto* pxHalda = dynamic_cast<Vand_ClientEntity_Halda*>(pxCharacter))
		pxHalda->AttachHorn(bAttachmentOnly);
}

void Vand_ClientEntity_Halda::DetachHorn(Vand_ClientEntity_Actor* pxCharacter, bool bInstant)
{
	Vand_Player_CostumeCalls::Report(pxCharacter, bInstant ? "DetachHorn(true)" : "DetachHorn(false)");
	if (auto* pxHalda = dynamic_cast<Vand_ClientEntity_Halda*>(pxCharacter))
		pxHalda->DetachHorn(bInstant);
}
