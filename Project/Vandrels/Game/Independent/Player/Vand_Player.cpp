#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

Kelvo_Hashed_List<Vand_Player> Vand_Player::s_xList(Vand_Player::kuHashSize);

namespace
{
typedef Vand_Player_ControlData Data;

struct BitSource
{
	u32 m_uMask;
	u32 m_uControl;
};

// The general layout's buttons: the hand power's first, then the rest.
const BitSource kaxGeneralBits[] = {
	{Data::kuHoZToggle, Vand_Player::CONTROL_HOZ_TOGGLE},
	{Data::kuHoZObjectPickup, Vand_Player::CONTROL_HOZ_OBJECT_PICKUP},
	{Data::kuHoZObjectDrop, Vand_Player::CONTROL_HOZ_OBJECT_DROP},
	{Data::kuHoZFlick, Vand_Player::CONTROL_HOZ_FLICK},
	{Data::kuHoZLightning, Vand_Player::CONTROL_HOZ_LIGHTNING},
	{Data::kuTogglePlayer, Vand_Player::CONTROL_TOGGLE_PLAYER},
	{Data::kuJorvGlide, Vand_Player::CONTROL_GLIDE},
	{Data::kuSlingshot, Vand_Player::CONTROL_SLINGSHOT},
	{Data::kuJorvGrapple, Vand_Player::CONTROL_GRAPPLE},
	{Data::kuTovikball, Vand_Player::CONTROL_TOVIKBALL},
	{Data::kuCharge, Vand_Player::CONTROL_CHARGE},
	{Data::kuHelium, Vand_Player::CONTROL_HELIUM},
	{Data::kuGummi, Vand_Player::CONTROL_GUMMI},
	{Data::kuGummiShoot, Vand_Player::CONTROL_GUMMI_SHOOT},
	{Data::kuGummiBlast, Vand_Player::CONTROL_GUMMI_BLAST},
	{Data::kuHeliumJump, Vand_Player::CONTROL_HELIUM_JUMP},
	{Data::kuMob, Vand_Player::CONTROL_MOB},
	{Data::kuMobOrder, Vand_Player::CONTROL_MOB_ORDER},
	{Data::kuSaxStun, Vand_Player::CONTROL_SAX_STUN},
	{Data::kuJump, Vand_Player::CONTROL_JUMP},
	{Data::kuPunch, Vand_Player::CONTROL_PUNCH},
	{Data::kuPunch3, Vand_Player::CONTROL_PUNCH3},
	{Data::kuRadialAttack, Vand_Player::CONTROL_RADIAL_ATTACK},
	{Data::kuGoBerserk, Vand_Player::CONTROL_GO_BERSERK},
	{Data::kuUse, Vand_Player::CONTROL_USE},
	{Data::kuTillowUse, Vand_Player::CONTROL_TILLOW_USE},
};

const Kelvo_Vector_2 kxZero(0.0f, 0.0f);
} // namespace

Vand_Player::Vand_Player(u32 uGuid) : Kelvo_Entity_Player(uGuid, false)
{
	m_xControlMap.CreateMappings(kuNumControls);
	Kelvo_ControlManager::AddDefaultControls(&m_xControlMap);
	s_xList.Add(this);
}

Vand_Player::~Vand_Player()
{
	Kelvo_ControlManager::RemoveDefaultControls(&m_xControlMap);
	s_xList.Remove(this);
}

void Vand_Player::SetLocalPlayerIndex(u32 uIndex)
{
	m_sLocalPlayerIdx = s16(uIndex);
	Platform_InitialiseDefaultMappings();
	// The new map starts from the keys as they are, as the control manager's maps do at every switch:
	// a button still held from the menu that started the level (Play, Continue) or from the second
	// player's drop-in is no press until it is let go and pressed again. Without this the A that
	// chose Play made Tovik jump in the level's first frame, and the camera looked at the floor.
	m_xControlMap.ResetValues();
	m_xControlMap.Update();
	m_xControlMap.Update();
}

Vand_Player* Vand_Player::FindPlayer(u32 uGuid)
{
	return s_xList.Find(uGuid, [](const Vand_Player& rx) { return !rx.IsReadyToBeDestroyed(); });
}

// Rebuilt from nothing but the direction of the frame before.
void Vand_Player::UpdateControlData()
{
	const Kelvo_Vector_2 xDirectionLastFrame = m_xControlData.m_xDirection;
	const VAND_GAMETYPES eType = Vand_Settings::s_eGameType;
	// One remote passes between the players of the wings and bowling mini-games.
	if (eType == VAND_GAMETYPE_WIIMOMENT_JORVWINGS || eType == VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING)
		m_xControlMap.m_uControllerIndex = u32(Vand_Score_System::s_iCurrentHotSeatPlayer);
	m_xControlData.Clear();
	SetBit(m_xControlData.m_uControlFlags, Data::kuPause, CONTROL_PAUSE);
	SetBit(m_xControlData.m_uExtraControlFlags, Data::kuObjectives, CONTROL_OBJECTIVES);
	if (UsesGameControls())
		ReadGameControls(xDirectionLastFrame);
	else
		ReadMenuControls();
	Platform_UpdateControlData();
	if (m_sLocalPlayerIdx == 0 && !FindPlayer(Vand_Game_Core::kuFirstLocalPlayerGuid + 1) && IsControlOn(CONTROL_DROP_IN))
		Vand_Game_Core::RequestDropIn();
}

// The game's controls while it runs (a cutscene with the camera leaves them only to the mini-games
// that force them) and while a HUD interruption shows, though that counts as a pause.
bool Vand_Player::UsesGameControls() const
{
	if (Vand_Game_Core::s_bRequestInterrupt)
		return true;
	const bool bCutsceneAllows = !Kelvo_Render::s_bCutsceneHasCameraControl ||
								 (Vand_Settings::IsMiniGame() && Vand_Game_Core::IsForcingEnableControls());
	return !Vand_Game_Core::IsPaused() && bCutsceneAllows && !Kelvo_CommandConsole::IsConsoleDown();
}

void Vand_Player::ReadMenuControls()
{
	u32& ruFlags = m_xControlData.m_uControlFlags;
	SetBit(ruFlags, Data::kuMenuUp, CONTROL_MENU_UP);
	SetBit(ruFlags, Data::kuMenuDown, CONTROL_MENU_DOWN);
	SetBit(ruFlags, Data::kuMenuOK, CONTROL_MENU_OK);
}

void Vand_Player::ReadGameControls(const Kelvo_Vector_2& rxDirectionLastFrame)
{
	switch (Vand_Settings::s_eGameType)
	{
	case VAND_GAMETYPE_WIIMOMENT_SUPERFOOD:
		ReadSuperfoodControls();
		break;
	case VAND_GAMETYPE_WIIMOMENT_JORVWINGS:
		ReadWingsControls();
		break;
	default:
		ReadGeneralControls(rxDirectionLastFrame);
		break;
	}
}

// Each item pressed is reported as the player's food action; two items on one key both are.
void Vand_Player::ReadSuperfoodControls()
{
	const u32 uFirst = m_sLocalPlayerIdx == 0 ? VAND_INTERACTION_PLAYER_0_SUPERFOOD_DISCARD_RH
											  : VAND_INTERACTION_PLAYER_1_SUPERFOOD_DISCARD_RH;
	for (u32 i = 0; i < kuNumSuperfoodItems; ++i)
	{
		if (IsControlOn(CONTROL_SUPERFOOD_FIRST_ITEM + i))
			Vand_ServerEntity_InteractionTrigger::ClientTrigger(VAND_INTERACTION(uFirst + i));
	}
	m_xControlData.m_xTargetDirection = ReadVector(CONTROL_TARGET_DIRECTION_X, CONTROL_TARGET_DIRECTION_Y);
}

void Vand_Player::ReadWingsControls()
{
	m_xControlData.m_xTiltDirection = ReadVector(CONTROL_WINGS_TILT_X, CONTROL_WINGS_TILT_Y);
	SetBit(m_xControlData.m_uControlFlags, Data::kuCharge, CONTROL_WINGS_CHARGE);
}

// Control 8 moves the looks onto the sticks, whose directions then read zero.
void Vand_Player::ReadGeneralControls(const Kelvo_Vector_2& rxDirectionLastFrame)
{
	Data& rxData = m_xControlData;
	const bool bLookSwitch = IsControlOn(CONTROL_LOOK_SWITCH);
	for (const BitSource& rxBit : kaxGeneralBits)
		SetBit(rxData.m_uControlFlags, rxBit.m_uMask, rxBit.m_uControl);
	rxData.m_xHoZDirection = bLookSwitch ? kxZero : ReadVector(CONTROL_HOZ_DIRECTION_X, CONTROL_HOZ_DIRECTION_Y);
	rxData.m_fHoZLookHorizontal = Value(bLookSwitch ? CONTROL_HOZ_DIRECTION_X : CONTROL_HOZ_LOOK_HORIZONTAL);
	rxData.m_fLookVertical = Value(bLookSwitch ? CONTROL_TARGET_DIRECTION_Y : CONTROL_LOOK_VERTICAL);
	rxData.m_fLookHorizontal = Value(bLookSwitch ? CONTROL_TARGET_DIRECTION_X : CONTROL_LOOK_HORIZONTAL);
	SetBit(rxData.m_uControlFlags, Data::kuTarget, CONTROL_TARGET);
	rxData.m_xTargetDirection = bLookSwitch ? kxZero : ReadVector(CONTROL_TARGET_DIRECTION_X, CONTROL_TARGET_DIRECTION_Y);
	rxData.m_xDirection = rxData.m_xTargetDirection;
	rxData.m_xDirectionLastFrame = rxDirectionLastFrame;
	rxData.m_xTiltDirection = ReadVector(CONTROL_TILT_X, CONTROL_TILT_Y);
	SetBit(rxData.m_uControlFlags, Data::kuHUDGoBack, CONTROL_HUD_GO_BACK);
}

void Vand_Player::SetBit(u32& ruWord, u32 uMask, u32 uControl) const
{
	if (IsControlOn(uControl))
		ruWord |= uMask;
}

Kelvo_Vector_2 Vand_Player::ReadVector(u32 uControlX, u32 uControlY) const
{
	return Kelvo_Vector_2(Value(uControlX), Value(uControlY));
}
