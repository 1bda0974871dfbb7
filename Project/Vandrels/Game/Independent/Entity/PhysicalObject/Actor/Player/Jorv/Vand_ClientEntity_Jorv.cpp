/*
 * Drives a playable character's client entity from creation by a server update to its destruction.
 * Server messages arrive in HandleMessage, which copies the replicated state into the entity.
 * Controls pass through UpdateCommandData into request flags and a wings tilt, and
 * MakeCommandMessageForServer sends the command back to the server half. Each frame Update runs
 * the common player frame first, then the costume countdown, grapple points and contrails. The
 * remaining costume time is shared state: while it is above 0, PlayAnim repeats body animations on
 * the cape.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"

#include <cfloat>
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Jorv_Move_Wings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_Message_Jorv_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ClientEntity_JorvRing.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Jorv_HUD.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"

namespace
{
typedef Vand_Player_ControlData ControlData;

// Plain function wrapper, so that the static factory can be put in the creator table by the
// registration below.
Kelvo_Entity_Client* CreateJorvFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Jorv::CreateFromUpdate(pxMsg); }

// The animation controller's flags the cape takes from its table entry, and the one it never keeps.
constexpr u32 kuCapeMirrored = 0x40000;
constexpr u32 kuCapeReversed = 0x20000;
// Stripped from the flags even when the caller of PlayAnim asked for it on the body.
constexpr u32 kuCapeClearedFlag = 0x01000000;
// The cape's column of the animation table (column 0 is the body's).
constexpr u32 kuCapeColumn = 1;
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Player::CLASSIFICATION_JORV,
							  CreateJorvFromUpdate);

Kelvo_Hashed_List<Vand_ClientEntity_Jorv> Vand_ClientEntity_Jorv::s_xList(Vand_ClientEntity_Jorv::kuHashSize);
s32 Vand_ClientEntity_Jorv::s_iAmmoType = VAND_PROJECTILE_STONE;
f32 Vand_ClientEntity_Jorv::s_fBoostTiltSensitivity = 0.75f;

// The physical object and actor constructors are named here because they are virtual bases: the
// most derived class must initialise them, and the calls made by the player's constructor are
// ignored.
Vand_ClientEntity_Jorv::Vand_ClientEntity_Jorv(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_JORV)
{
	Classification = Vand_ServerEntity_Player::CLASSIFICATION_JORV;
	m_pxMovementSystem = new Vand_Movement_System(this);
	// In the wings mini-game the wings flight is all he does.
	if (Vand_Settings::s_eGameType == VAND_GAMETYPE_WIIMOMENT_JORVWINGS)
		m_pxMovementSystem->AddInitialMove(new Vand_Jorv_Move_Wings(m_pxMovementSystem));
	else
		SetupMoves();
	s_xList.Add(this);
	m_pxHUD = Vand_HUD_System::RegisterHUD(this);
	// One flag for all instances: the beam template is a global, so only the first character
	// constructed sets it up.
	static bool s_bBeamTemplateSetUp = false;
	if (!s_bBeamTemplateSetUp)
	{
		Kelvo_Beam_System::SetupTemplates(&g_xGrappleBeamTemplate, 1);
		s_bBeamTemplateSetUp = true;
	}
}

// Runs before the base destructors, while the body animation can still be asked for. The list
// entry goes first, so a lookup in s_xList no longer finds a half-destroyed character.
Vand_ClientEntity_Jorv::~Vand_ClientEntity_Jorv()
{
	s_xList.Remove(this);
	// Each model leaves the body it hangs on before it goes.
	Kelvo_Animation* pxBody = GetModelAnimation();
	// The loop walks the addresses of the members rather than their values, so that each member
	// itself can be set to null after its model is deleted.
	for (Kelvo_Animation** ppxModel : {&m_pxCapeAnimation, &m_pxBeltAnimation, &m_pxWireGrabObjectAnimation, &m_pxSlingshotAnimation})
	{
		if (!*ppxModel)
			continue;
		// The body may already be absent. The models are owned here, not by the body, so they are
		// deleted either way.
		if (pxBody)
			pxBody->UnlinkAnimation(*ppxModel);
		delete *ppxModel;
		*ppxModel = nullptr;
	}
	if (m_uGrappleBeamID != 0)
		DestroyGrappleBeam();
	Vand_HUD_System::UnregisterHUD(m_pxHUD);
	m_pxHUD = nullptr;
}

Kelvo_Entity_Client* Vand_ClientEntity_Jorv::CreateFromUpdate(const Kelvo_Message* pxMsg)
{
	// The payload is checked before anything is constructed, because the constructor already has
	// outside effects (list entry, HUD registration) that would have to be undone for a message
	// that is too short.
	if (!pxMsg->GetPayload<Vand_Message_Jorv_ClientUpdate>())
		return nullptr; // logged; the next whole update makes the twin
	auto* pxJorv = new Vand_ClientEntity_Jorv(pxMsg->GetFromGuid());
	pxJorv->InitialiseFromUpdateMsg(pxMsg);
	return pxJorv;
}

void Vand_ClientEntity_Jorv::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	Console::AddVar(u"Player.AmmoType", &s_iAmmoType, 0, int(NUM_VAND_PROJECTILES) - 1, Console::REMOVE_AT_RESET, 0);
	Console::AddVar(u"WiiMoments.JorvWings.BoostTiltSensitivity", &s_fBoostTiltSensitivity, 0.0f, FLT_MAX,
					Console::REMOVE_AT_RESET, 0);
}

// The costume time is counted down here only outside the wings mini-game; in it the costume is
// requested again whenever it is off.
void Vand_ClientEntity_Jorv::Update()
{
	Vand_ClientEntity_Player::Update();
	if (Vand_Settings::s_eGameType == VAND_GAMETYPE_WIIMOMENT_JORVWINGS)
	{
		// The costume never comes off in the wings mini-game.
		if (!IsJorvman())
			RequestJorvman();
	}
	else if (IsJorvman())
	{
		m_fJorvmanRemainingTime -= Kelvo_Timers::s_fGameTime;
		if (m_fJorvmanRemainingTime <= 0.0f)
		{
			// Clamped because the last step overshoots: 0.01 s left less a 0.03 s frame gives
			// -0.02. DismissJorvman does not touch the time, so it has to be settled here.
			m_fJorvmanRemainingTime = 0.0f;
			DismissJorvman();
		}
	}
	UpdateGrappleAttractors();
	UpdateJorvmanCapePFX();
}

void Vand_ClientEntity_Jorv::Render()
{
	Vand_ClientEntity_Player::Render();
	UpdateGrappleBeam();
}

Kelvo_AnimationController_Animation* Vand_ClientEntity_Jorv::PlayAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime,
																		bool bUsingActualHashID, u32 uPriority, bool bForceStart,
																		bool bPrimary, f32 fTweenOutTime, bool bAnimatedTween,
																		f32 fStartTime, f32 fEndTime, f32 fAnimDuration,
																		bool bAllowMultipleInstances)
{
	Kelvo_AnimationController_Animation* pxRetAnim =
		Vand_ClientEntity_Actor::PlayAnim(uAnimID, uFlags, fTweenTime, bUsingActualHashID, uPriority, bForceStart, bPrimary,
										  fTweenOutTime, bAnimatedTween, fStartTime, fEndTime, fAnimDuration,
										  bAllowMultipleInstances);
	// The cape follows only calls that name a table entry. An actual hash identifies a single clip
	// and gives no row from which to read the cape's column.
	if (IsJorvman() && !bUsingActualHashID && m_pxCapeAnimation && m_pxAnimTable)
		PlayCapeAnim(uAnimID, uFlags, fTweenTime, uPriority, bForceStart, bPrimary, fTweenOutTime, bAnimatedTween,
					 fStartTime, fEndTime, fAnimDuration, bAllowMultipleInstances);
	return pxRetAnim;
}

// The cape plays the second column of the body's entry with the body's timing; a cape that lacks the
// entry or the animation simply does not follow.
void Vand_ClientEntity_Jorv::PlayCapeAnim(u32 uAnimID, u32 uFlags, f32 fTweenTime, u32 uPriority, bool bForceStart,
										  bool bPrimary, f32 fTweenOutTime, bool bAnimatedTween, f32 fStartTime,
										  f32 fEndTime, f32 fAnimDuration, bool bAllowMultipleInstances)
{
	const Kelvo_AnimTable& rxTable = *m_pxAnimTable;
	const u32 uPage = m_uCurrentAnimTablePage;
	// All three table dimensions are tested before the lookup. The column test matters for tables
	// that hold body animations only: with one column, 1 > 1 fails and the cape is left alone.
	const bool bInTable = uPage < rxTable.m_uNoOfWeaponStates && uAnimID < rxTable.m_uNoOfPrimaryStates &&
						  rxTable.m_uNoOfSecondaryStates > kuCapeColumn;
	// An out-of-range entry is turned into the table's own "no animation" value, so the one test
	// below covers bad indices, empty entries and clips that are not loaded.
	const u32 uHash = bInTable ? rxTable.GetAnimationHash(uPage, uAnimID, kuCapeColumn) : Kelvo_AnimTable::kuNoAnimation;
	if (uHash == 0 || uHash == Kelvo_AnimTable::kuNoAnimation || !Kelvo_Animation_System::s_xHandler.GetAnimationByHash(uHash))
		return;
	const Kelvo_AnimTable_AnimFlags& rxEntryFlags = rxTable.GetAnimFlags(uPage, uAnimID, kuCapeColumn);
	// The entry can add mirroring or reversal but does not remove what the caller passed. For
	// example, 0x01000001 with a mirrored entry becomes 0x01040001, and 0x00040001 once the
	// cleared flag is taken out.
	uFlags |= rxEntryFlags.IsMirrored() ? kuCapeMirrored : 0u;
	uFlags |= rxEntryFlags.IsReversed() ? kuCapeReversed : 0u;
	uFlags &= ~kuCapeClearedFlag;
	PlayClipOnModel(m_pxCapeAnimation, m_uCapeAnimControllerHash, uHash, uFlags, fTweenTime, uPriority, bForceStart, bPrimary,
					fTweenOutTime, bAnimatedTween, fStartTime, fEndTime, fAnimDuration, bAllowMultipleInstances);
}

void Vand_Message_Jorv_ClientUpdate::Extract_Jorv(Vand_ClientEntity_Jorv* pxJorv, f32 fServerTime) const
{
	Extract_Player(pxJorv, fServerTime);
	pxJorv->m_fMaxCapeFallSpeed = m_fMaxCapeFallSpeed;
	// The message packs its counts from the egg type upwards, so slot 0 belongs to
	// VAND_PROJECTILE_EGG and slot 3 to the type three above it. SetAmmoCount takes the count
	// first and the type second; both are u32, so swapping them would still compile.
	for (u32 k = 0; k < kuNumAmmoCounts; ++k)
		pxJorv->SetAmmoCount(m_aucAmmoCounts[k], k + VAND_PROJECTILE_EGG);
}

void Vand_ClientEntity_Jorv_CommandMessage::FillIn_JorvCommand(const Vand_ClientEntity_Jorv* pxJorv)
{
	FillIn_Command(pxJorv);
	m_bIsJorvman = pxJorv->IsJorvman() ? 1 : 0;
}

void Vand_ClientEntity_Jorv::MakeCommandMessageForServer()
{
	typedef Vand_ClientEntity_Jorv_CommandMessage Command;
	Kelvo_Message* pxMsg = CreateCommandMessage(Command::MSG_ID, sizeof(Command));
	if (!pxMsg)
		return;
	// The whole record is zeroed before it is filled, which is what makes the padding bytes go out
	// as 0. The fill must therefore come after the clearing.
	Command* pxCommand = pxMsg->GetPayloadToFill<Command>();
	*pxCommand = Command{};
	pxCommand->FillIn_JorvCommand(this);
	// The two halves share one GUID, so the entity's own GUID is also the address of its server
	// half.
	Send(pxMsg, GetGuid());
}

// True means the message was consumed. That includes a known message with too little data, which
// must not fall through to the player's handler.
bool Vand_ClientEntity_Jorv::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_FLAK_HIT:
		// The burst goes off on the course ahead of him; his controls are lost while the timer runs.
		if (pxMsg->GetDataSize() > 0 && pxMsg->GetData())
		{
			Vand_PFX_Effect::Create(GetCurrentPosition() + Kelvo_Vector_3(-kfFlakBurstDistance, 0.0f, 0.0f),
									Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1), Vand_Jorv_Move_Wings::GetFlakHitPfxTemplate(),
									nullptr, Vand_Jorv_Move_Wings::kusPfxFlags);
			// Set to the full time, not added to, so a second hit during the first restarts the 2
			// s. UpdateWingsCommand counts it down.
			m_fFlakHitTimer = kfFlakHitTime;
		}
		return true;
	case MSG_CLIENT_UPDATE:
	{
		const auto* pxData = pxMsg->GetPayload<Vand_Message_Jorv_ClientUpdate>();
		if (!pxData)
			return true;
		// Read before the update is applied and kept, because the flag is set at the end of this
		// case while both ProcessClientUpdate and the body placement need the earlier answer.
		const bool bFirst = !HasPlayerFlag(kuDoneInitialUpdate);
		pxData->Extract_Jorv(this, pxMsg->SentTime);
		ProcessClientUpdate(pxData, pxMsg->SentTime, bFirst);
		if (bFirst)
		{
			// Only the first update places the physics body directly, using the position and
			// orientation held once the update has been extracted and processed.
			if (m_pxDynamicObject)
			{
				m_pxDynamicObject->SetPosition(GetCurrentPosition());
				m_pxDynamicObject->SetOrientation(GetCurrentOrientation());
			}
			SetPlayerFlag(kuDoneInitialUpdate, true);
		}
		return true;
	}
	default:
		return Vand_ClientEntity_Player::HandleMessage(pxMsg);
	}
}

// Without a local player owning him (the AI plays him) nothing is asked for, not even the player's
// common requests.
void Vand_ClientEntity_Jorv::UpdateCommandData()
{
	const Vand_Player_ControlData* pxControl = GetControlData();
	if (!pxControl)
		return;
	// Both requests are rewritten from the buttons on every call, so releasing a button clears its
	// flag without a separate step.
	SetActorFlag(kuGrappleRequested, pxControl->IsSet(ControlData::kuJorvGrapple));
	SetJorvFlag(kuGlideRequested, pxControl->IsSet(ControlData::kuJorvGlide));
	bool bSlingShot = pxControl->IsSet(ControlData::kuSlingshot);
	// With a melee target a punch wins over the slingshot.
	if ((pxControl->IsSet(ControlData::kuPunch) || pxControl->IsSet(ControlData::kuPunch3)) && m_uMeleeGuid != NO_GUID)
		bSlingShot = false;
	UpdateSlingshotCommand(bSlingShot);
	if (Vand_Settings::s_eGameType == VAND_GAMETYPE_WIIMOMENT_JORVWINGS)
		UpdateWingsCommand(*pxControl);
	UpdatePlayerCommandData(false);
	if (bSlingShot)
	{
		// Must stay after UpdatePlayerCommandData, so that no punch request left by the common
		// step survives alongside the slingshot.
		SetPlayerFlag(kuPlayerPunch1Requested, false);
		SetPlayerFlag(kuPlayerPunch2Requested, false);
		SetPlayerFlag(kuPlayerPunch3Requested, false);
	}
}

// While a flak hit's timer runs he is steered at a fixed tilt towards the next ring's height and side
// (the course runs along X), or keeps his last tilt without one; otherwise the remote's tilt and the
// boost button.
void Vand_ClientEntity_Jorv::UpdateWingsCommand(const Vand_Player_ControlData& rxControl)
{
	if (m_fFlakHitTimer > 0.0f)
	{
		m_fFlakHitTimer -= Kelvo_Timers::s_fGameTime;
		// The frame that brings the timer to 0 is still steered automatically; the remote takes
		// over on the next call.
		if (m_fFlakHitTimer < 0.0f)
			m_fFlakHitTimer = 0.0f;
		// A ring on its way out steers nobody.
		const Vand_ClientEntity_JorvRing* pxRing =
			Vand_Jorv_HUD::s_xNextRingGuid != NO_GUID
				? Vand_ClientEntity_JorvRing::s_xList.Find(Vand_Jorv_HUD::s_xNextRingGuid,
														   [](const Vand_ClientEntity_JorvRing& rx) { return !rx.IsReadyToBeDestroyed(); })
				: nullptr;
		if (!pxRing)
			return;
		const Kelvo_Vector_3 p = GetCurrentPosition();
		const Kelvo_Vector_3& r = pxRing->m_xPosition;
		// Height sets the y tilt and the Z offset sets the x tilt. At height 10 with the ring at
		// 14, the gap of 4 exceeds the 1 m dead band and gives +0.75; with the ring at 10.5 the
		// tilt is 0, which stops him swinging to and fro about the ring's height.
		m_xJorvWingsTiltDirection.y = std::fabs(p.y - r.y) > kfAutoSteerDeadBand ? (p.y < r.y ? kfAutoSteerTilt : -kfAutoSteerTilt) : 0.0f;
		m_xJorvWingsTiltDirection.x = std::fabs(p.z - r.z) > kfAutoSteerDeadBand ? (p.z < r.z ? kfAutoSteerTilt : -kfAutoSteerTilt) : 0.0f;
		// Leaves before the boost button is read, so the boost flag keeps its value from before
		// the hit while the timer runs.
		return;
	}
	m_xJorvWingsTiltDirection = rxControl.m_xTiltDirection;
	SetJorvFlag(kuJorvWingsSpeedBoost, rxControl.IsSet(ControlData::kuCharge));
}
