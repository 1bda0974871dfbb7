#pragma once
// The server half of the first playable character. This holds what a level transition carries (its
// calories and gummi), its form with the rules a form change keeps for its resources, the three
// ball-control modes that level data set for every Tovik, and the registry of its entities. The
// character itself (the form's collision box, the dialogue its forms start) comes with the
// characters.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

enum VAND_TOVIK_STATE : u32
{
	VAND_TOVIK_ON_FOOT = 0,
	VAND_TOVIK_FAT_BALL = 1,
	VAND_TOVIK_GUMMI = 2,
	VAND_TOVIK_HELIUM_BALL = 3,
	VAND_TOVIK_FIRE_BALL = 4,
	VAND_TOVIK_NUM_BALLS = 5,
};

class Vand_ServerEntity_Tovik : public Vand_ServerEntity_Player
{
public:
	static constexpr u16 CLASSIFICATION = CLASSIFICATION_TOVIK;
	static constexpr u32 kuHashSize = 4;

	VAND_TOVIK_STATE m_eBallState = VAND_TOVIK_ON_FOOT;
	f32 m_fTovikCalories = 0.0f;
	f32 m_fGummi = 0.0f;
	f32 m_fHelium = 0.0f; // 1.0 is a full tank
	s32 m_iTovikballToggleControl;
	s32 m_iTovikballSpeedControl = 2;
	s32 m_iTovikballCalorieControl = 1;

	// The toggle mode is 1 while the upgrades permit the ball, else 3.
	// With GUID 999 a new GUID is drawn.
	explicit Vand_ServerEntity_Tovik(u32 uGuid = NO_GUID);
	~Vand_ServerEntity_Tovik() override;

	// Changes the form. With bCheckResources the fat ball is refused without calories and the gummi
	// form without gummi; leaving the helium ball empties the helium.
	void ChangeBallState(VAND_TOVIK_STATE eBallState, bool bCheckResources);

	// Every Tovik takes the mode; a mode of 0 changes nothing.
	static void SetTovikballToggleControlForAllToviks(s32 iMode);
	static void SetTovikballSpeedControlForAllToviks(s32 iMode);
	static void SetTovikballCalorieControlForAllToviks(s32 iMode);
	// Registers the class's console variables, removed at the next reset; it has none yet.
	static void AddConsoleCommands() {}

	static Kelvo_Hashed_List<Vand_ServerEntity_Tovik> s_xList;
};
