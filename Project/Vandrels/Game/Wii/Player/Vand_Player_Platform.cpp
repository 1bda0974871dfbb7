// The local player's default mappings on the Wii remote and nunchuk, and the experimental switch that
// moves the gummi blast from the remote's shake to the A button.
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Wii/Input/Kelvo_Wii_Controller.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"

namespace
{
typedef Kelvo_ControlMapping M;

enum MappingKind : u8
{
	KEY,  // a key with its hold type and scale
	AXIS, // a positive and a negative key as one axis: scale 1, no smoothing
	HOLD, // a key that must be held for a minimum time, at full value once held, while held
	TAP,  // one short tap, reported on release
};

struct DefaultMapping
{
	u8 m_ucControl;
	MappingKind m_eKind;
	u8 m_ucKey;
	u8 m_ucNegativeKey; // an axis's negative key
	M::KeyHoldType m_eHoldType;
	f32 m_fScale;
	f32 m_fDuration; // a hold's minimum or a tap's longest press, seconds
};

constexpr DefaultMapping Key(u8 ucControl, u8 ucKey, M::KeyHoldType eHoldType = M::ON_DEBOUNCED_PRESS)
{
	return {ucControl, KEY, ucKey, 0, eHoldType, 1.0f, 0.0f};
}
constexpr DefaultMapping Axis(u8 ucControl, u8 ucPositive, u8 ucNegative)
{
	return {ucControl, AXIS, ucPositive, ucNegative, M::ON_PRESS, 1.0f, 0.0f};
}
constexpr DefaultMapping Hold(u8 ucControl, u8 ucKey, f32 fMinimum, f32 fScale)
{
	return {ucControl, HOLD, ucKey, 0, M::ON_PRESS, fScale, fMinimum};
}

typedef Vand_Player P;
constexpr u8 kucRemoteShake = KELVO_WII_KEY_REMOTE_SHAKE;
constexpr u8 kucA = KELVO_WII_KEY_A;

// Every control's mappings, a control's several mappings in the order they are added. The gummi
// blast (control 31) is added apart: its key depends on the experimental switch.
const DefaultMapping kaxDefaultMappings[] = {
	Axis(P::CONTROL_TARGET_DIRECTION_Y, KELVO_WII_KEY_STICK_Y_POS, KELVO_WII_KEY_STICK_Y_NEG),
	Axis(P::CONTROL_TARGET_DIRECTION_X, KELVO_WII_KEY_STICK_X_POS, KELVO_WII_KEY_STICK_X_NEG),
	Axis(P::CONTROL_TILT_Y, KELVO_WII_KEY_NUNCHUCK_TILT_Z_POS, KELVO_WII_KEY_NUNCHUCK_TILT_Z_NEG),
	Axis(P::CONTROL_TILT_X, KELVO_WII_KEY_NUNCHUCK_TILT_X_POS, KELVO_WII_KEY_NUNCHUCK_TILT_X_NEG),
	Hold(P::CONTROL_LOOK_HORIZONTAL, KELVO_WII_KEY_LEFT, 0.0f, -1.0f),
	Hold(P::CONTROL_LOOK_HORIZONTAL, KELVO_WII_KEY_RIGHT, 0.0f, 1.0f),
	Hold(P::CONTROL_LOOK_VERTICAL, KELVO_WII_KEY_UP, 0.0f, -1.0f),
	Hold(P::CONTROL_LOOK_VERTICAL, KELVO_WII_KEY_DOWN, 0.0f, 1.0f),
	Key(P::CONTROL_TARGET, KELVO_WII_KEY_Z, M::ON_PRESS),
	Key(P::CONTROL_USE, KELVO_WII_KEY_A),
	Key(P::CONTROL_SLINGSHOT, KELVO_WII_KEY_B),
	Key(P::CONTROL_JUMP, KELVO_WII_KEY_A),
	Key(P::CONTROL_PUNCH, KELVO_WII_KEY_B),
	Key(P::CONTROL_PUNCH3, KELVO_WII_KEY_B),
	Key(P::CONTROL_RADIAL_ATTACK, KELVO_WII_KEY_REMOTE_FLICK),
	Key(P::CONTROL_GO_BERSERK, KELVO_WII_KEY_BOTH_SHAKE),
	Key(P::CONTROL_TOGGLE_PLAYER, KELVO_WII_KEY_PLUS),
	Key(P::CONTROL_PAUSE, KELVO_WII_KEY_2),
	Key(P::CONTROL_MENU_UP, KELVO_WII_KEY_UP),
	Key(P::CONTROL_MENU_DOWN, KELVO_WII_KEY_DOWN),
	Key(P::CONTROL_MENU_OK, KELVO_WII_KEY_A),
	Hold(P::CONTROL_GLIDE, KELVO_WII_KEY_A, 0.1f, 1.0f),
	Key(P::CONTROL_GRAPPLE, KELVO_WII_KEY_NUNCHUCK_SHAKE),
	Key(P::CONTROL_TOVIKBALL, KELVO_WII_KEY_C),
	Key(P::CONTROL_CHARGE, KELVO_WII_KEY_REMOTE_FLICK),
	Key(P::CONTROL_CHARGE, KELVO_WII_KEY_B),
	Key(P::CONTROL_HELIUM, KELVO_WII_KEY_C),
	Key(P::CONTROL_HELIUM_JUMP, KELVO_WII_KEY_A),
	Key(P::CONTROL_HELIUM_JUMP, KELVO_WII_KEY_NUNCHUCK_SHAKE),
	Key(P::CONTROL_GUMMI, KELVO_WII_KEY_NUNCHUCK_SHAKE),
	Key(P::CONTROL_GUMMI_SHOOT, KELVO_WII_KEY_B),
	Key(P::CONTROL_HOZ_TOGGLE, KELVO_WII_KEY_A),
	Axis(P::CONTROL_HOZ_DIRECTION_Y, KELVO_WII_KEY_STICK_Y_POS, KELVO_WII_KEY_STICK_Y_NEG),
	Axis(P::CONTROL_HOZ_DIRECTION_X, KELVO_WII_KEY_STICK_X_POS, KELVO_WII_KEY_STICK_X_NEG),
	Hold(P::CONTROL_HOZ_LOOK_HORIZONTAL, KELVO_WII_KEY_LEFT, 0.0f, -1.0f),
	Hold(P::CONTROL_HOZ_LOOK_HORIZONTAL, KELVO_WII_KEY_RIGHT, 0.0f, 1.0f),
	Key(P::CONTROL_HOZ_OBJECT_PICKUP, KELVO_WII_KEY_B),
	Key(P::CONTROL_HOZ_OBJECT_DROP, KELVO_WII_KEY_B, M::ON_RELEASE),
	Key(P::CONTROL_HOZ_FLICK, KELVO_WII_KEY_REMOTE_FLICK),
	Key(P::CONTROL_HOZ_LIGHTNING, KELVO_WII_KEY_NUNCHUCK_FLICK),
	Key(P::CONTROL_SAX_STUN, KELVO_WII_KEY_REMOTE_SHAKE),
	Key(P::CONTROL_MOB, KELVO_WII_KEY_REMOTE_SHAKE),
	Key(P::CONTROL_MOB_ORDER, KELVO_WII_KEY_REMOTE_SHAKE),
	Key(P::CONTROL_TILLOW_USE, KELVO_WII_KEY_A),
	Axis(P::CONTROL_WINGS_TILT_Y, KELVO_WII_KEY_REMOTE_TILT_Z_POS, KELVO_WII_KEY_REMOTE_TILT_Z_NEG),
	Axis(P::CONTROL_WINGS_TILT_X, KELVO_WII_KEY_REMOTE_TILT_X_POS, KELVO_WII_KEY_REMOTE_TILT_X_NEG),
	Key(P::CONTROL_WINGS_CHARGE, KELVO_WII_KEY_NUNCHUCK_FLICK),
	Key(P::CONTROL_WINGS_CHARGE, KELVO_WII_KEY_A),
	Key(P::CONTROL_HUD_GO_BACK, KELVO_WII_KEY_B),
	Hold(P::CONTROL_DEBUG_VARIABLES, KELVO_WII_KEY_1, 2.0f, 1.0f),
	{P::CONTROL_OBJECTIVES, TAP, KELVO_WII_KEY_1, 0, M::ON_DEBOUNCED_RELEASE, 1.0f, 3.0f},
};

// The food mini-game's items: discard, water, donut, sushi, ice cream, bread, spaghetti, sweets,
// sprouts, cauliflower, burp, chocolate rabbit; the right hand's twelve, then the left's. Keys as the
// input layer numbers them (30 to 39 are the remote's and the nunchuk's gestures); the spaghetti
// takes two keys, a circle either way; keys 12 to 23 are never set on this platform.
const u8 kaucSuperfoodKeys[Vand_Player::kuNumSuperfoodItems][2] = {
	{1, 0xFF},	{32, 0xFF}, {14, 0xFF}, {14, 0xFF}, {34, 0xFF}, {30, 0xFF},
	{36, 37},	{27, 0xFF}, {27, 0xFF}, {34, 0xFF}, {0, 0xFF},	{27, 0xFF},
	{3, 0xFF},	{33, 0xFF}, {20, 0xFF}, {20, 0xFF}, {35, 0xFF}, {31, 0xFF},
	{38, 39},	{28, 0xFF}, {28, 0xFF}, {35, 0xFF}, {2, 0xFF},	{28, 0xFF},
};

// "WiiControls.Experimental.UseGummiBlast": the gummi blast on the A button instead of the shake.
bool dbg_bUseGummiBlast = false;

void AddMapping(Kelvo_ControlMap& rxMap, const DefaultMapping& rx)
{
	switch (rx.m_eKind)
	{
	case KEY:
		rxMap.AddKeyMapping(rx.m_ucControl, rx.m_ucKey, rx.m_eHoldType, rx.m_fScale);
		break;
	case AXIS:
		rxMap.AddAxisMapping(rx.m_ucControl, rx.m_ucKey, rx.m_ucNegativeKey, rx.m_fScale, 0.0f, -1.0f,
							 KELVO_CONTROLMAPPING_AXIS_MASK_ALL);
		break;
	case HOLD:
		rxMap.AddHoldKeyMapping(rx.m_ucControl, rx.m_ucKey, rx.m_fDuration, rx.m_fScale,
								Kelvo_ControlMapping_HoldKey::NO_RAMPING, rx.m_eHoldType);
		break;
	case TAP:
		rxMap.AddTapKeyMapping(rx.m_ucControl, rx.m_ucKey, rx.m_fDuration, rx.m_fScale);
		break;
	}
}

void AddGummiBlast(Kelvo_ControlMap& rxMap, bool bOnA)
{
	rxMap.AddKeyMapping(P::CONTROL_GUMMI_BLAST, bOnA ? kucA : kucRemoteShake, M::ON_DEBOUNCED_PRESS, 1.0f);
}
} // namespace

void Vand_Player::Platform_InitialiseDefaultMappings()
{
	// The second player's registration finds the name taken, and both share the one switch.
	Kelvo_CommandConsole::AddVar(u"WiiControls.Experimental.UseGummiBlast", &dbg_bUseGummiBlast,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	m_xControlMap.m_uControllerIndex = u32(m_sLocalPlayerIdx);
	for (const DefaultMapping& rxMapping : kaxDefaultMappings)
		AddMapping(m_xControlMap, rxMapping);
	for (u32 i = 0; i < kuNumSuperfoodItems; ++i)
	{
		for (u8 ucKey : kaucSuperfoodKeys[i])
		{
			if (ucKey != 0xFF)
				m_xControlMap.AddKeyMapping(CONTROL_SUPERFOOD_FIRST_ITEM + i, ucKey, M::ON_DEBOUNCED_PRESS, 1.0f);
		}
	}
	AddGummiBlast(m_xControlMap, dbg_bUseGummiBlast);
	m_bWasUsingGummiBlast = dbg_bUseGummiBlast;
}

// Each player remembers the key its own gummi blast was made with, so that both players follow the
// switch.
void Vand_Player::Platform_UpdateControlData()
{
	if (dbg_bUseGummiBlast == m_bWasUsingGummiBlast)
		return;
	m_bWasUsingGummiBlast = dbg_bUseGummiBlast;
	m_xControlMap.DeleteMapping(CONTROL_GUMMI_BLAST);
	AddGummiBlast(m_xControlMap, dbg_bUseGummiBlast);
}
