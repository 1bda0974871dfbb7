/*
 * Runs the client side of a player who walks on foot or takes one of several ball forms. Server
 * updates bring in his resources and form through Extract_Tovik. Each frame Update turns the
 * control data into request flags, advances the moves, runs one dynamics step chosen by the form,
 * and then sends the requests back in a command message. The form in m_eBallState is the shared
 * switch: input, camera, targeting, body set-up and drawing branch on it. The form models belong
 * to the entity, which frees them in its destructor.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"

#include <cfloat>
#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionProxy.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik_CommandMessage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Message_Tovik_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Msg_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Tovik_Tovikball.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Actor_Types.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Generic_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"

namespace
{
typedef Vand_Player_ControlData ControlData;

Kelvo_Entity_Client* CreateTovikFromUpdate(const Kelvo_Message* pxMsg) { return Vand_ClientEntity_Tovik::CreateFromUpdate(pxMsg); }

// The sound events of the shared moves, by move ID and event hash. The take-off and in-air jump moves
// carry the IDs of the second character's, whose graph the characters share.
constexpr Vand_ClientEntity_Player::MoveSound kaxMoveSounds[] = {
	{"Vand_Jorv_Move_StartJump", 0x8D54570C},	{"Vand_Jorv_Move_InAirJump", 0xF686D73F},
	{"Vand_Move_LightFlinch", 0x8D56C5B4},	{"Vand_Move_MediumFlinch", 0x8D56C5B4},
	{"Vand_Move_HeavyFlinch", 0x8D56C5B4},
};

// Played when the fat ball is left and when a rolling form is entered.
constexpr u32 kuFatBallLeaveSound = 0xA9493AEE;
constexpr u32 kuFatBallEnterSound = 0x97D3C0BF;
constexpr f32 kfPi = 3.14159265f;
// The camera looks down on the gummi ball.
constexpr f32 kfGummiCameraPitchBias = -kfPi / 8.0f;
// A rolling ball's camera height and targeting reach.
constexpr f32 kfRollingCameraHeight = 1.6f;
constexpr f32 kfRollingTargetRange = 25.0f;
constexpr f32 kfDefaultTargetRange = 10.0f;
constexpr f32 kfShadowScale = 5.0f;
// Damage-type bits the forms look for when targeting.
constexpr u32 kuTargetNormal = 1u << VAND_DT_NORMAL;
constexpr u32 kuTargetTovikball = 1u << VAND_DT_TOVIKBALL;
constexpr u32 kuTargetGummi = 1u << VAND_DT_GUMMI;
// The body's set-up.
constexpr f32 kfInverseMass = 0.3f;
// The hit reaction rows of the gummi table: light ahead, behind, right, left; heavy 4 rows before.
constexpr u32 kuGummiHitAhead = 18, kuGummiHitBehind = 19, kuGummiHitRight = 20, kuGummiHitLeft = 21;
constexpr u32 kuHeavyHitOffset = 4;
constexpr f32 kfTweenTime = 0.2f;
// The movement animation group of the form model.
constexpr u32 kuFormGroupHash = 0xF9D200AF;
} // namespace
// The creator is filed under the same classification that the constructor writes into the entity,
// so the two must stay equal.
KELVO_REGISTER_ENTITY_CREATOR(Vand_Entity_System::s_xClientCreatorsFromUpdate, Vand_ServerEntity_Player::CLASSIFICATION_TOVIK,
							  CreateTovikFromUpdate);

// Four rows, picked by a speed control that SetTovikballSpeedControl keeps within 0 to 3. In each
// row the second number is the square of the first: 4 and 16, 8 and 64, 40 and 1600.
TovikballSpeedSettings Vand_ClientEntity_Tovik::s_axSpeedSettings[4] = {
	{0.0f, 0.0f, 0.0f, 0.0f},
	{4.0f, 16.0f, 4.0f, 9.0f},
	{8.0f, 64.0f, 16.0f, 49.0f},
	{40.0f, 1600.0f, 121.0f, 900.0f},
};
Kelvo_Hashed_List<Vand_ClientEntity_Tovik> Vand_ClientEntity_Tovik::s_xList(Vand_ClientEntity_Tovik::kuHashSize);
const Kelvo_Sound_Event* Vand_ClientEntity_Tovik::m_pxTovikballRollSoundLoop = nullptr;
u32 Vand_ClientEntity_Tovik::uTovikBowlingCutsceneHash = Kelvo_GetHashID("track");
bool Vand_ClientEntity_Tovik::s_bUseTilt = false;
f32 Vand_ClientEntity_Tovik::s_fSlamDamageRadius = 4.0f;
f32 Vand_ClientEntity_Tovik::s_fSlamVelocity = 50.0f;
f32 Vand_ClientEntity_Tovik::s_fGummiSpeed = 8.0f;
f32 Vand_ClientEntity_Tovik::s_fGummiAcceleration = 4.0f;
f32 Vand_ClientEntity_Tovik::s_fGummiRoT = 2.0f;
f32 Vand_ClientEntity_Tovik::s_fGummiMaxShotElevation = 0.17f;
f32 Vand_ClientEntity_Tovik::s_fGummiMaxShotAngle = 0.35f;
f32 Vand_ClientEntity_Tovik::s_fGummiShotCost = 50.0f;
f32 Vand_ClientEntity_Tovik::s_fGummiBlastCost = 100.0f;
f32 Vand_ClientEntity_Tovik::s_fGummiMinLockRange = 15.0f;
f32 Vand_ClientEntity_Tovik::s_fWiiMomentsSpeedMultiplier = 1.8f;
f32 Vand_ClientEntity_Tovik::s_fWiiMomentsGravity = 3.5f;
f32 Vand_ClientEntity_Tovik::s_fWiiMomentsMaxAcceleration = 70.0f;
f32 Vand_ClientEntity_Tovik::s_fWiiMomentsMinControlSpeed = 0.1f;
bool Vand_ClientEntity_Tovik::s_bWiiMomentsEnableNewDynamics = true;

Vand_ClientEntity_Tovik::Vand_ClientEntity_Tovik(u32 uGuid)
	: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK),
	  m_pxHeliumAnimTable(Kelvo_AnimTable_System::s_xHandler.GetTable(kuHeliumAnimTableHash)),
	  m_pxGummiAnimTable(Kelvo_AnimTable_System::s_xHandler.GetTable(kuGummiAnimTableHash))
{
	Classification = Vand_ServerEntity_Player::CLASSIFICATION_TOVIK;
	// The playable characters' shared move graph, its jump and flinch moves with Tovik's sounds.
	m_pxMovementSystem = new Vand_Movement_System(this);
	SetupDefaultMoves();
	SetMoveSounds(kaxMoveSounds);
	// The loop is a static shared by all instances, and each constructor looks it up again. The
	// handle of the playing sound is kept per entity, so the destructor stops just its own.
	m_pxTovikballRollSoundLoop = Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(kuRollSoundLoopHash, false);
	s_xList.Add(this);
	m_pxHUD = Vand_HUD_System::RegisterHUD(this);
}

Vand_ClientEntity_Tovik::~Vand_ClientEntity_Tovik()
{
	s_xList.Remove(this);
	Kelvo_Sound_Event_System::Stop(m_uTovikballRollSoundLoopHandle);
	if (m_pxHeliumBall)
	{
		// The order matters: the model lets go of its attached clips first, then the clips are
		// deleted, then the model itself. Deleting a clip while it is still linked would leave the
		// model pointing at freed memory.
		m_pxHeliumBall->UnlinkAllAnimations(false);
		for (Kelvo_Animation*& rpxAttach : m_apxHeliumBallAttaches)
		{
			delete rpxAttach;
			rpxAttach = nullptr;
		}
		delete m_pxHeliumBall;
		m_pxHeliumBall = nullptr;
	}
	// Deleting null does nothing, so a ball that was never made needs no check here.
	delete m_pxTovikBall;
	m_pxTovikBall = nullptr;
	Vand_HUD_System::UnregisterHUD(m_pxHUD);
	m_pxHUD = nullptr;
}

Kelvo_Entity_Client* Vand_ClientEntity_Tovik::CreateFromUpdate(const Kelvo_Message* pxMsg)
{
	// The payload is tested before anything is allocated, so a message that doesn't carry a whole
	// update leaves no half-made entity behind. The message pointer itself must not be null.
	if (!pxMsg->GetPayload<Vand_Message_Tovik_ClientUpdate>())
		return nullptr; // logged; the next whole update makes the twin
	auto* pxTovik = new Vand_ClientEntity_Tovik(pxMsg->GetFromGuid());
	pxTovik->InitialiseFromUpdateMsg(pxMsg);
	return pxTovik;
}

void Vand_ClientEntity_Tovik::AddConsoleCommands()
{
	using Console = Kelvo_CommandConsole;
	constexpr Console::REMOVE R = Console::REMOVE_AT_RESET;
	// Tilt goes back to off on each call, while the other variables keep whatever value they hold
	// when they are registered.
	s_bUseTilt = false;
	Console::AddVar(u"WiiControls.Experimental.UseTilt", &s_bUseTilt, R, 0);
	// FLT_MIN is the smallest positive normal float, not the most negative one, so the lower bound
	// keeps these three values above zero.
	Console::AddVar(u"TovikBall.SlamDamageRadius", &s_fSlamDamageRadius, FLT_MIN, FLT_MAX, R, 0);
	Console::AddVar(u"TovikBall.SlamVelocity", &s_fSlamVelocity, FLT_MIN, FLT_MAX, R, 0);
	Console::AddVar(u"TovikBall.MaxSpeed", &s_axSpeedSettings[2].m_fTovikballMaxSpeed, FLT_MIN, FLT_MAX, R, 0);
	Console::AddVar(u"TovikBall.Gummi.Speed", &s_fGummiSpeed, 0.0f, 20.0f, R, 0);
	Console::AddVar(u"TovikBall.Gummi.Acceleration", &s_fGummiAcceleration, 0.0f, 10.0f, R, 0);
	Console::AddVar(u"TovikBall.Gummi.RoT", &s_fGummiRoT, 0.0f, 10.0f, R, 0);
	Console::AddVar(u"TovikBall.Gummi.MaxShotElevation", &s_fGummiMaxShotElevation, 0.0f, 1.57f, R, 0);
	Console::AddVar(u"TovikBall.Gummi.MaxShotAngle", &s_fGummiMaxShotAngle, 0.0f, 3.14f, R, 0);
	Console::AddVar(u"TovikBall.Gummi.ShotCost", &s_fGummiShotCost, 0.0f, 1000.0f, R, 0);
	Console::AddVar(u"TovikBall.Gummi.BlastCost", &s_fGummiBlastCost, 0.0f, 1000.0f, R, 0);
	Console::AddVar(u"TovikBall.Gummi.MinLockRange", &s_fGummiMinLockRange, 0.0f, 100.0f, R, 0);
	Console::AddVar(u"WiiMoments.TovikBall.SpeedMultiplier", &s_fWiiMomentsSpeedMultiplier, 1.0f, 20.0f, R, 0);
	Console::AddVar(u"WiiMoments.TovikBall.Gravity", &s_fWiiMomentsGravity, 1.0f, 50.0f, R, 0);
	Console::AddVar(u"WiiMoments.TovikBall.MaxAcceleration", &s_fWiiMomentsMaxAcceleration, 1.0f, 100.0f, R, 0);
	Console::AddVar(u"WiiMoments.TovikBall.MinControlSpeed", &s_fWiiMomentsMinControlSpeed, 0.0f, 1.0f, R, 0);
	Console::AddVar(u"WiiMoments.TovikBall.EnableNewDynamics", &s_bWiiMomentsEnableNewDynamics, R, 0);
}

// ---- Messages --------------------------------------------------------------------------------------

void Vand_Message_Tovik_ClientUpdate::Extract_Tovik(Vand_ClientEntity_Tovik* pxTovik, f32 fServerTime) const
{
	// The resources are set before the form changes, because their setters judge the gain sound by
	// the current form. A rise that arrives together with the change from foot to ball is
	// therefore silent, and one that arrives with the change back to foot is heard.
	pxTovik->SetCalories(m_fTovikCalories);
	pxTovik->m_fHelium = m_fHelium;
	pxTovik->SetGummi(m_fGummi);
	// Held as unsigned, so the one upper bound below also turns away a negative value, which would
	// wrap to a huge number.
	const u32 eBallState = m_eBallState;
	// A form outside the five is none the client can play: it keeps its own.
	if (eBallState != u32(pxTovik->m_eBallState) && eBallState < VAND_TOVIK_NUM_BALLS)
		pxTovik->ChangeBallState(VAND_TOVIK_STATE(eBallState), false);
	pxTovik->SetTovikballToggleControl(m_iTovikballToggleControl);
	pxTovik->SetTovikballSpeedControl(m_iTovikballSpeedControl);
	pxTovik->SetTovikballCalorieControl(m_iTovikballCalorieControl);
	// The player's share comes last and so runs with the new form already in place.
	Extract_Player(pxTovik, fServerTime);
}

void Vand_ClientEntity_Tovik_CommandMessage::FillIn_TovikCommand(const Vand_ClientEntity_Tovik* pxTovik)
{
	typedef Vand_ClientEntity_Tovik T;
	FillIn_Command(pxTovik);
	// Only the unused bits of the old word survive. Each request bit is built afresh from its
	// flag, so a request that has ended goes out as zero.
	u32 uFlags = u32(m_uTovikFlags) & kuTovikUnusedBits;
	uFlags |= pxTovik->HasTovikFlag(T::kuTovikballRequested) ? kuBallToggle : 0u;
	uFlags |= pxTovik->HasTovikFlag(T::kuHeliumRequested) ? kuHeliumToggle : 0u;
	uFlags |= pxTovik->HasTovikFlag(T::kuGummiRequested) ? kuGummiToggle : 0u;
	uFlags |= pxTovik->HasTovikFlag(T::kuRequestGummiBlast) ? kuRequestGummiBlast : 0u;
	m_uTovikFlags = uFlags;
}

void Vand_ClientEntity_Tovik::MakeCommandMessageForServer()
{
	typedef Vand_ClientEntity_Tovik_CommandMessage Command;
	Kelvo_Message* pxMsg = CreateCommandMessage(Command::MSG_ID, sizeof(Command));
	if (!pxMsg)
		return;
	// The payload gets a fresh value before it is filled, because FillIn_TovikCommand reads the
	// old flag word to keep its unused bits. Without this, whatever the message memory held would
	// be sent in them.
	Command* pxCommand = pxMsg->GetPayloadToFill<Command>();
	*pxCommand = Command{};
	pxCommand->FillIn_TovikCommand(this);
	Send(pxMsg, GetGuid());
}

bool Vand_ClientEntity_Tovik::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg)
		return false;
	switch (pxMsg->GetMsgID())
	{
	case MSG_CLIENT_UPDATE:
	{
		const auto* pxData = pxMsg->GetPayload<Vand_Message_Tovik_ClientUpdate>();
		// An update with an unusable payload counts as handled and is dropped; the state from the
		// last good update stays.
		if (!pxData)
			return true;
		// Read before the update is applied, so that the answer still describes the state before
		// this message if applying it sets the flag.
		const bool bFirst = !HasPlayerFlag(kuDoneInitialUpdate);
		pxData->Extract_Tovik(this, pxMsg->SentTime);
		ApplyClientUpdate(pxData, pxMsg->SentTime, bFirst);
		return true;
	}
	case Vand_Msg_GummiHit::MSG_ID:
		// A hit that arrives in another form is swallowed without a reaction, since the reaction
		// rows belong to the gummi table.
		if (m_eBallState == VAND_TOVIK_GUMMI)
		{
			if (const auto* pxData = pxMsg->GetPayload<Vand_Msg_GummiHit>())
				PlayGummiHit(pxData->m_fHeading, pxData->m_fAmount);
		}
		return true;
	case MSG_DEACTIVATE:
		// He goes back on foot before the player's handling runs, so the deactivation never meets
		// a ball form's state.
		if (m_eBallState != VAND_TOVIK_ON_FOOT)
			ChangeBallState(VAND_TOVIK_ON_FOOT, true);
		return Vand_ClientEntity_Player::HandleMessage(pxMsg);
	default:
		return Vand_ClientEntity_Player::HandleMessage(pxMsg);
	}
}

// The reaction row by where the blow comes from, relative to the heading.
void Vand_ClientEntity_Tovik::PlayGummiHit(f32 fHeading, f32 fAmount)
{
	// fmod keeps the sign of its first argument and stays within one full turn, so a single
	// correction brings the angle into -pi to pi. A heading of 3.0 against an orientation of -3.0
	// gives 6.0, then about -0.28, which counts as ahead.
	f32 fRelative = std::fmod(fHeading - m_fOrientY, 2.0f * kfPi);
	if (fRelative < -kfPi)
		fRelative += 2.0f * kfPi;
	else if (fRelative >= kfPi)
		fRelative -= 2.0f * kfPi;
	const bool bHeavy = fAmount >= Vand_Msg_GummiHit::kfHeavy;
	u32 uRow;
	if (std::fabs(fRelative) <= kfPi / 4.0f)
		uRow = kuGummiHitAhead;
	else if (std::fabs(fRelative) >= 3.0f * kfPi / 4.0f)
		uRow = kuGummiHitBehind;
	else if (fRelative > 0.0f)
		uRow = kuGummiHitRight;
	else
		uRow = kuGummiHitLeft;
	// The four light rows start at 18, so taking 4 away cannot wrap below zero. A relative angle
	// of 1.0 lies between pi/4 and 3pi/4 and is positive: row 20 for a light blow, row 16 for a
	// heavy one.
	if (bHeavy)
		uRow -= kuHeavyHitOffset;
	if (Kelvo_AnimationController_Animation* pxController =
			PlayHeliumAnim(uRow, 0, kfTweenTime, false, nullptr, kuFormGroupHash))
	{
		// The hash and the flinch flag are set only when a clip really started. UpdateOneShotAnim
		// finds the clip by this hash and clears both when it is over, so a flag set without a
		// clip would have nothing to end it by.
		m_uHeliumOneShotAnim = pxController->m_uControllerHash;
		SetTovikFlag(kuGummiFlinching, true);
	}
}

// ---- Resources and modes ---------------------------------------------------------------------------

void Vand_ClientEntity_Tovik::PlaySoundAtCharacter(u32 uHash) const { PlaySoundAt(uHash, GetCurrentPosition()); }

void Vand_ClientEntity_Tovik::PlaySoundAt(u32 uHash, const Kelvo_Vector_3& xPosition) const
{
	// The event is looked up first, so a hash with no event behind it makes no request.
	if (Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(uHash, false))
		Kelvo_Sound_Requests::s_pxRequests->PlayEvent(uHash, xPosition, 1.0f);
}

void Vand_ClientEntity_Tovik::SetCalories(f32 fCalories)
{
	// The new value is compared with the old one, so it must be stored after the test. Going from
	// 40 to 45 in a ball form plays the sound; a repeated 45, a fall, or any change on foot is
	// silent.
	if (m_eBallState != VAND_TOVIK_ON_FOOT && fCalories > m_fTovikCalories)
		PlaySoundAtCharacter(kuResourceGainSound);
	m_fTovikCalories = fCalories;
}

void Vand_ClientEntity_Tovik::SetGummi(f32 fGummi)
{
	// The same rule as for calories: only a rise while off foot is heard, and the old value is
	// needed until the test is done.
	if (m_eBallState != VAND_TOVIK_ON_FOOT && fGummi > m_fGummi)
		PlaySoundAtCharacter(kuResourceGainSound);
	m_fGummi = fGummi;
}

void Vand_ClientEntity_Tovik::SetTovikballSpeedControl(s32 iMode)
{
	// The mode comes from the peer: it must name a row of the speed table.
	if (iMode < 0 || iMode > 3)
		return;
	// A mode out of range is dropped, not clamped, so the last good row stays in use.
	m_iTovikballSpeedControl = iMode;
}

// ---- Input -----------------------------------------------------------------------------------------

void Vand_ClientEntity_Tovik::UpdateCommandData()
{
	// An AI-driven Tovik runs no input step at all.
	const Vand_Player_ControlData* pxControl = GetControlData();
	if (!pxControl)
		return;
	const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;
	// A change of form may be asked for only when no move is running or the current one is the
	// melee idle. In the middle of any other move the three form buttons are ignored.
	const bool bFree = !pxMove || pxMove->GetHash() == Kelvo_GetHashID("Vand_Move_Melee_Idle");
	const u32 uUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
	// All three conditions must hold in the same frame: he is free, the button is set and the
	// upgrade has been earned. The flag is written either way, so a request lasts no longer than
	// its cause.
	const auto Requested = [&](u32 uButton, u32 uUpgrade) {
		return bFree && pxControl->IsSet(uButton) && (uUpgrades & uUpgrade) != 0;
	};
	SetTovikFlag(kuTovikballRequested, Requested(ControlData::kuTovikball, PlayerUpgradeFlagsUnion::kuTovikballPermitted));
	SetTovikFlag(kuHeliumRequested, Requested(ControlData::kuHelium, PlayerUpgradeFlagsUnion::kuHeliumTovikPermitted));
	SetTovikFlag(kuGummiRequested, Requested(ControlData::kuGummi, PlayerUpgradeFlagsUnion::kuGummiTovikPermitted));
	// Shooting, blasting and charging follow their buttons directly, with no test here of the
	// running move or the upgrades.
	SetTovikFlag(kuGummiShoot, pxControl->IsSet(ControlData::kuGummiShoot));
	SetTovikFlag(kuGummiBlast, pxControl->IsSet(ControlData::kuGummiBlast));
	SetTovikFlag(kuChargeRequested, pxControl->IsSet(ControlData::kuCharge));
	UpdatePlayerCommandData(s_bUseTilt && Vand_Tovik_IsBallBodied(m_eBallState));
	// These two overrides must follow the player's step, which could raise the same requests
	// again: no punch in any form but on foot, and no jump as a gummi.
	if (m_eBallState != VAND_TOVIK_ON_FOOT)
		RequestPunch(false);
	if (m_eBallState == VAND_TOVIK_GUMMI)
		SetActorFlag(kuJumpRequested, false);
}

void Vand_ClientEntity_Tovik::UpdateJumpRequest(const Vand_Player_ControlData* pxControlData)
{
	if (!Vand_Tovik_IsBallBodied(m_eBallState))
	{
		Vand_ClientEntity_Player::UpdateJumpRequest(pxControlData);
		return;
	}
	// Starts from no jump, so missing control data clears the request instead of leaving an old
	// one standing.
	bool bJump = false;
	if (pxControlData)
	{
		// The jump button is refused during a slam or a charge. The helium jump is a separate
		// button that counts only in the helium form and is not held back by those two flags.
		if (pxControlData->IsSet(ControlData::kuJump) && !HasTovikFlag(kuSlamming) && !HasTovikFlag(kuCharging))
			bJump = true;
		else if (pxControlData->IsSet(ControlData::kuHeliumJump) && m_eBallState == VAND_TOVIK_HELIUM_BALL)
			bJump = true;
	}
	SetActorFlag(kuJumpRequested, bJump);
}

// ---- The client frame ------------------------------------------------------------------------------

void Vand_ClientEntity_Tovik::Update()
{
	// Dancing replaces the whole frame: no moves, dynamics, command message or HUD update run
	// until the flag is cleared.
	if (HasPlayerFlag(kuIsInDanceMode))
	{
		UpdateDanceCommandData();
		return;
	}
	UpdateCommandData();
	// Taken once, after the input, and used for both the animations and the posing further down.
	// If the form changes in between, the two halves of the frame still agree.
	const bool bBallBodied = Vand_Tovik_IsBallBodied(m_eBallState);
	if (m_pxMovementSystem)
		m_pxMovementSystem->Update();
	if (!bBallBodied)
	{
		UpdateMotionAnims();
		UpdateAnimFlagEvents();
	}
	// Cleared before the dynamics, while the command message goes out after them, so the server
	// sees a blast request only in a frame that raises it between these two points.
	SetTovikFlag(kuRequestGummiBlast, false);
	// Exactly one dynamics step runs a frame. The bowling game with its new dynamics comes first
	// and overrides the form; after that the form decides, and on foot falls through to the
	// player's own step.
	if (s_bWiiMomentsEnableNewDynamics && Vand_Settings::s_eGameType == VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING)
		UpdateTovikBowlingDynamics();
	else if (Vand_Tovik_IsRolling(m_eBallState))
		UpdateTovikballDynamics();
	else if (m_eBallState == VAND_TOVIK_HELIUM_BALL)
		UpdateHeliumballDynamics();
	else if (m_eBallState == VAND_TOVIK_GUMMI)
		UpdateGummiDynamics();
	else
		UpdateDynamics();
	if (m_pxDynamicObject)
		m_xPrevPosition = m_pxDynamicObject->GetPosition();
	UpdateMetrics();
	UpdateThoughtBubble();
	if (!bBallBodied)
		UpdatePosing();
	if (HasActorFlag(kuHasEyelids))
		UpdateEyelids();
	if (m_uDialogueAnimHash != 0)
		UpdateDialogue();
	// Sent after the input, moves and dynamics, so the command carries the flags as this frame
	// left them.
	MakeCommandMessageForServer();
	if (m_pxHUD)
		m_pxHUD->Update();
}

void Vand_ClientEntity_Tovik::UpdateOneShotAnim()
{
	// A hash of zero means that no one-shot clip is being waited for.
	if (m_uHeliumOneShotAnim == 0)
		return;
	// The clip also counts as over when the form model is gone or no longer holds a controller
	// with this hash; otherwise the wait would have no end.
	const Kelvo_AnimationController_Animation* const* ppxController =
		m_pxHeliumBall ? m_pxHeliumBall->m_xControllerAnimationContainer.GetDataByHash(m_uHeliumOneShotAnim, true) : nullptr;
	// A leaving clip that loops or never finishes would keep the old form for good while the server
	// is already in the new one: the leaving ends with the clip's length at the latest.
	bool bOver = !ppxController || !*ppxController || (*ppxController)->IsFinished();
	if (!bOver && HasTovikFlag(kuLeavingBallState))
	{
		// The countdown runs only while he is leaving a form. With 0.5 seconds left and frames of
		// 0.1 seconds, the wait ends after about five frames even if the clip loops.
		m_fLeavingTimeLeft -= Kelvo_Timers::s_fGameTime;
		bOver = m_fLeavingTimeLeft <= 0.0f;
	}
	if (!bOver)
		return;
	// Zeroing the hash makes later calls return at once until another one-shot clip is started.
	m_uHeliumOneShotAnim = 0;
	SetTovikFlag(kuGummiFlinching, false);
}

// ---- Queries ---------------------------------------------------------------------------------------

bool Vand_ClientEntity_Tovik::CanCurrentlyUseMoves() const
{
	if (m_eBallState != VAND_TOVIK_ON_FOOT)
		return false;
	return Vand_ClientEntity_Player::CanCurrentlyUseMoves();
}

f32 Vand_ClientEntity_Tovik::GetShadowPFXScale() const
{
	switch (m_eBallState)
	{
	case VAND_TOVIK_ON_FOOT:
		return -1.0f;
	case VAND_TOVIK_GUMMI:
		return kfShadowScale;
	default:
		// The shadow widens with the slam's squash: a coefficient of 0 gives 5.0, and 0.4 gives
		// 5.0 * 1.2 = 6.0.
		return kfShadowScale * (1.0f + 0.5f * m_fSlamSquishCoefficient);
	}
}

void Vand_ClientEntity_Tovik::UpdateMotionAnims()
{
	if (m_eBallState == VAND_TOVIK_ON_FOOT)
		Vand_ClientEntity_Player::UpdateMotionAnims();
}

void Vand_ClientEntity_Tovik::UpdateRenderingPosition()
{
	// Off foot the player's placing is skipped; Render takes the place from GetRenderPosition and
	// GetRenderOrientation instead.
	if (m_eBallState == VAND_TOVIK_ON_FOOT)
		Vand_ClientEntity_Player::UpdateRenderingPosition();
}

f32 Vand_ClientEntity_Tovik::GetHeliumBoxLargestEdge() const
{
	const Kelvo_Collision_Object* pxBox = Vand_Dynamic_Extents::GetCollisionObject_ExtentsHandler(
		Vand_GetBBTypeExtentsIndex(VAND_BB_TYPE_HELIUM_TOVIK), 0, GetGuid());
	// Without a box the edge is 0, so GetFeetPos then returns the body's centre and the camera
	// height for the helium form is 0.
	if (!pxBox)
		return 0.0f;
	const Kelvo_Bounding_Box& rxBox = pxBox->m_xBoundingBox;
	return std::max(rxBox.MaxX - rxBox.MinX, std::max(rxBox.MaxY - rxBox.MinY, rxBox.MaxZ - rxBox.MinZ));
}

Kelvo_Vector_3 Vand_ClientEntity_Tovik::GetFeetPos() const
{
	if (!m_pxDynamicObject || !Vand_Tovik_IsBallBodied(m_eBallState))
		return Vand_ClientEntity_Player::GetFeetPos();
	// The drop is added because +Y points down. The helium ball's largest edge serves as its
	// diameter, so an edge of 1.5 puts the feet 0.75 below the centre; the other ball bodies use a
	// fixed offset.
	const f32 fDrop = m_eBallState == VAND_TOVIK_HELIUM_BALL ? 0.5f * GetHeliumBoxLargestEdge() : kfBallFeetOffset;
	return m_pxDynamicObject->GetPosition() + Kelvo_Vector_3(0.0f, fDrop, 0.0f);
}

f32 Vand_ClientEntity_Tovik::GetHeightForCamera() const
{
	if (Vand_Tovik_IsRolling(m_eBallState))
		return kfRollingCameraHeight;
	if (m_eBallState == VAND_TOVIK_HELIUM_BALL)
		return GetHeliumBoxLargestEdge();
	return Vand_ClientEntity_Player::GetHeightForCamera();
}

Kelvo_Animation* Vand_ClientEntity_Tovik::GetCurrentAnim() const
{
	// May return null in these two forms, when the form model has not been made; callers must
	// allow for it.
	if (m_eBallState == VAND_TOVIK_HELIUM_BALL || m_eBallState == VAND_TOVIK_GUMMI)
		return m_pxHeliumBall;
	return Vand_ClientEntity_Player::GetCurrentAnim();
}

u32 Vand_ClientEntity_Tovik::GetTargettingDamageTypes() const
{
	if (Vand_Tovik_IsRolling(m_eBallState))
		return kuTargetTovikball;
	if (m_eBallState == VAND_TOVIK_GUMMI)
		return kuTargetGummi;
	return kuTargetNormal;
}

f32 Vand_ClientEntity_Tovik::GetTargetRange() const
{
	if (Vand_Tovik_IsRolling(m_eBallState))
		return kfRollingTargetRange;
	if (m_eBallState == VAND_TOVIK_GUMMI)
		return s_fGummiMinLockRange;
	return kfDefaultTargetRange;
}

Kelvo_Vector_3 Vand_ClientEntity_Tovik::GetRenderPosition() const
{
	// The qualified call goes straight to the renderable's own place and passes by any version
	// further down the class tree; the other forms use the ordinary one.
	if (Vand_Tovik_IsBallBodied(m_eBallState))
		return Kelvo_Entity_Renderable::GetCurrentPosition();
	return GetCurrentPosition();
}

Kelvo_Matrix_3x3 Vand_ClientEntity_Tovik::GetRenderOrientation() const
{
	if (Vand_Tovik_IsBallBodied(m_eBallState))
		return Kelvo_Entity_Renderable::GetCurrentOrientation();
	return GetCurrentOrientation();
}

void Vand_ClientEntity_Tovik::TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation)
{
	if (!Vand_Tovik_IsBallBodied(m_eBallState) || !m_pxDynamicObject)
	{
		Vand_ClientEntity_Player::TeleportTo(xPosition, xOrientation);
		return;
	}
	// Gravity pulls along +Y: the centre sits a radius above the point at a Y smaller by it.
	const Kelvo_Collision_Object* pxShape = m_pxDynamicObject->m_pxCollisionObject;
	// With a radius of 0.6, a target point at Y 2.0 puts the centre at Y 1.4, so the ball rests on
	// the point instead of sinking into it. Without a shape the radius is 0 and the centre goes to
	// the point itself.
	const f32 fRadius = pxShape ? pxShape->m_fBoundingRadius : 0.0f;
	m_pxDynamicObject->SetOrientation(xOrientation);
	m_pxDynamicObject->TeleportTo(xPosition - Kelvo_Vector_3(0.0f, fRadius, 0.0f));
}

// ---- Body and drawing ------------------------------------------------------------------------------

void Vand_ClientEntity_Tovik::UseExternalControlObject(bool bUse)
{
	// Both are false while external control is being taken, whatever the form, so that case goes
	// to the player's set-up. The ball set-ups are for getting his own body back.
	const bool bBall = !bUse && Vand_Tovik_IsBallBodied(m_eBallState);
	const bool bGummi = !bUse && m_eBallState == VAND_TOVIK_GUMMI;
	if (!bBall && !bGummi)
		Vand_ClientEntity_Player::UseExternalControlObject(bUse);
	else
	{
		SetPhysicsObjectType(bBall ? KELVO_PHYSICS_OBJECT_DYNAMIC : KELVO_PHYSICS_OBJECT_ACTOR, false);
		if (m_pxDynamicObject)
		{
			// The body is fetched only after its type has been set, so the settings below go to
			// the body that is in use from now on.
			Kelvo_Physics_Object* pxBody = m_pxDynamicObject;
			// The helium and gummi forms are held upright; a rolling ball must be free to turn
			// about every axis.
			const bool bUpright = m_eBallState == VAND_TOVIK_HELIUM_BALL || bGummi;
			pxBody->SetAxisConstraint(bUpright ? Kelvo_Physics_Object::AXIS_CONSTRAINT_LOCK_Y_VERTICAL
											   : Kelvo_Physics_Object::AXIS_CONSTRAINT_NONE);
			const u32 eBox = bGummi ? VAND_BB_TYPE_GUMMI_TOVIK
								   : m_eBallState == VAND_TOVIK_HELIUM_BALL ? VAND_BB_TYPE_HELIUM_TOVIK : VAND_BB_TYPE_TOVIKBALL;
			SetCollisionObject(Vand_GetBBTypeExtentsIndex(eBox));
			if (bBall)
			{
				// A single sphere lets the ball roll evenly whatever the shape of its box.
				// Friction gives it grip on the ground, and the doubled gravity makes it fall
				// faster than an ordinary body.
				pxBody->SetCollisionProxy(COLLISION_PROXY_SPHERE);
				pxBody->SetFriction(0.5f);
				pxBody->SetGravityScale(2.0f);
			}
			else
			{
				// The gummi form is an actor body with no friction, so contact with the ground
				// doesn't slow it.
				pxBody->SetCollisionProxy(COLLISION_PROXY_SPHERESTACK);
				pxBody->SetFriction(0.0f);
			}
		}
	}
	// Applied last and on each path, so it also replaces a mass set by the player's set-up. An
	// inverse mass of 0.3 is a mass of about 3.3.
	if (m_pxDynamicObject)
		m_pxDynamicObject->SetInvMass(kfInverseMass);
}

void Vand_ClientEntity_Tovik::Render()
{
	if (m_eBallState == VAND_TOVIK_ON_FOOT)
	{
		Vand_ClientEntity_Player::Render();
		return;
	}
	UpdateShadowPFX();
	// Rolling forms are drawn by the ball object, which also gets the slam's squash; the other
	// forms use the form model, whose Update takes the place and orientation. Either object may be
	// missing, and then no body is drawn.
	if (Vand_Tovik_IsRolling(m_eBallState))
	{
		if (m_pxTovikBall)
			m_pxTovikBall->Render(GetRenderPosition(), GetRenderOrientation(), GetGuid(), m_fSlamSquishCoefficient);
	}
	else if (m_pxHeliumBall)
		m_pxHeliumBall->Update(GetRenderPosition(), GetRenderOrientation(), -1.0f, 0);
	UpdateShadowPFX();
}
