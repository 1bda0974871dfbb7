#pragma once
// A local player: one person holding a remote (GUIDs 1000 and 1001, local indices 0 and 1). Each owns
// a control map of 75 numbered controls over its remote and nunchuk, registered with the control
// manager, and once per frame (Update, between the message layer's begin and end of client-to-server
// updates) turns the controls' values into its control data: menu controls while the game is paused,
// game controls otherwise (the general layout, or the food, wings and hot-seat mini-games' own), and
// only pause and objectives while the developer console is down.
//
// The players are filed in a hashed list of two buckets (bucket = GUID & 1); walks of it hold its
// iteration count, so a player deleted meanwhile is only marked until the walk ends.
#include "Kelvo/Independent/Entity/Kelvo_Entity_Player.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"

class Vand_Player : public virtual Kelvo_Entity_Player
{
public:
	static constexpr u32 kuHashSize = 2;
	static constexpr u32 kuNumControls = 75;
	static constexpr u32 kuNumSuperfoodItems = 24; // 12 foods for the right hand, then the left's

	// The controls, by number.
	enum CONTROL : u32
	{
		CONTROL_TARGET_DIRECTION_Y = 0,
		CONTROL_TARGET_DIRECTION_X = 1,
		CONTROL_TILT_Y = 3,
		CONTROL_TILT_X = 4,
		CONTROL_LOOK_HORIZONTAL = 5,
		CONTROL_LOOK_VERTICAL = 6,
		CONTROL_TARGET = 7,
		CONTROL_LOOK_SWITCH = 8, // no default mapping: moves the looks onto the sticks
		CONTROL_USE = 9,
		CONTROL_SLINGSHOT = 10,
		CONTROL_JUMP = 11,
		CONTROL_PUNCH = 12,
		CONTROL_PUNCH3 = 13,
		CONTROL_RADIAL_ATTACK = 14,
		CONTROL_GO_BERSERK = 15,
		CONTROL_TOGGLE_PLAYER = 16,
		CONTROL_PAUSE = 17,
		CONTROL_MENU_UP = 19,
		CONTROL_MENU_DOWN = 20,
		CONTROL_MENU_OK = 21, // also skips cutscenes
		CONTROL_DROP_IN = 22, // no default mapping
		CONTROL_GLIDE = 23,
		CONTROL_GRAPPLE = 24,
		CONTROL_TOVIKBALL = 25,
		CONTROL_CHARGE = 26,
		CONTROL_HELIUM = 27,
		CONTROL_HELIUM_JUMP = 28,
		CONTROL_GUMMI = 29,
		CONTROL_GUMMI_SHOOT = 30,
		CONTROL_GUMMI_BLAST = 31,
		CONTROL_HOZ_TOGGLE = 32,
		CONTROL_HOZ_DIRECTION_Y = 33,
		CONTROL_HOZ_DIRECTION_X = 34,
		CONTROL_HOZ_LOOK_HORIZONTAL = 35,
		CONTROL_HOZ_OBJECT_PICKUP = 36,
		CONTROL_HOZ_OBJECT_DROP = 37,
		CONTROL_HOZ_FLICK = 39,
		CONTROL_HOZ_LIGHTNING = 40,
		CONTROL_SAX_STUN = 41,
		CONTROL_MOB = 42,
		CONTROL_MOB_ORDER = 43,
		CONTROL_TILLOW_USE = 44,
		CONTROL_SUPERFOOD_FIRST_ITEM = 45, // 45 to 68: the food mini-game's items, right hand first
		CONTROL_WINGS_TILT_Y = 69,
		CONTROL_WINGS_TILT_X = 70,
		CONTROL_WINGS_CHARGE = 71,
		CONTROL_HUD_GO_BACK = 72,
		CONTROL_DEBUG_VARIABLES = 73, // button 1 held 2 s: the engine's debug-variable menu opens
		CONTROL_OBJECTIVES = 74,
	};

	// The network player with the GUID, with its control map made, registered and filed in the list.
	explicit Vand_Player(u32 uGuid);
	~Vand_Player() override;

	void Render() override { Platform_Render(); }
	void SetCamera() override {}
	void MakeCommandMessageForServer() override {}
	void Update() override { UpdateControlData(); }

	// Once, right after construction: the index and the default mappings on that index's remote.
	void SetLocalPlayerIndex(u32 uIndex);
	int GetLocalPlayerIndex() const { return m_sLocalPlayerIdx; }
	// This frame's control data, rebuilt from the control map.
	void UpdateControlData();
	const Vand_Player_ControlData& GetControlData() const { return m_xControlData; }
	// Whether the control's value is not 0.0; 0.0 for a control beyond the map.
	bool IsControlOn(u32 uControl) const { return m_xControlMap.GetValue(uControl) != 0.0f; }

	void Platform_InitialiseDefaultMappings();
	void Platform_UpdateControlData();
	void Platform_Render() {}

	// The player with the GUID in its bucket, passing over players marked destroyed; null when none.
	static Vand_Player* FindPlayer(u32 uGuid);

	Kelvo_ControlMap m_xControlMap;
	s16 m_sLocalPlayerIdx = -1;
	Vand_Player_ControlData m_xControlData;
	// The gummi-blast mapping this player's control 31 was last made with.
	bool m_bWasUsingGummiBlast = false;

	static Kelvo_Hashed_List<Vand_Player> s_xList;

private:
	bool UsesGameControls() const;
	void ReadMenuControls();
	void ReadGameControls(const Kelvo_Vector_2& rxDirectionLastFrame);
	void ReadSuperfoodControls();
	void ReadWingsControls();
	void ReadGeneralControls(const Kelvo_Vector_2& rxDirectionLastFrame);
	void SetBit(u32& ruWord, u32 uMask, u32 uControl) const;
	Kelvo_Vector_2 ReadVector(u32 uControlX, u32 uControlY) const;
	f32 Value(u32 uControl) const { return m_xControlMap.GetValue(uControl); }
};
