#pragma once
// The kinds both halves of an actor share: character, allegiance and its reactions, bounding box.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum VAND_CHARACTER_TYPE : u32
{
	VAND_CHARACTER_TYPE_GENERIC_ACTOR = 0,
	VAND_CHARACTER_TYPE_TOVIK = 1,
	VAND_CHARACTER_TYPE_JORV = 2,
	VAND_CHARACTER_TYPE_WENN = 3,
	VAND_CHARACTER_TYPE_HALDA = 4,
	VAND_CHARACTER_TYPE_WHITE_RABBIT = 5,
	VAND_CHARACTER_TYPE_TILLOW = 6,
	NUM_VAND_CHARACTER_TYPES = 7,
};

enum VAND_ALLEGIANCE : u32
{
	VAND_ALLEGIANCE_PLAYER = 0,
	VAND_ALLEGIANCE_FRIENDLY = 1,
	VAND_ALLEGIANCE_CIVILIAN = 2,
	VAND_ALLEGIANCE_ENEMY_TYPE_1 = 3,
	VAND_ALLEGIANCE_ENEMY_TYPE_2 = 4,
	NUM_VAND_ALLEGIANCES = 5,
};

enum VAND_ALLEGIANCE_REACTION : u32
{
	VAND_ALLEGIANCE_REACTION_PEACEFUL = 0,
	VAND_ALLEGIANCE_REACTION_NEUTRAL = 1,
	VAND_ALLEGIANCE_REACTION_HOSTILE = 2,
	NUM_VAND_ALLEGIANCE_REACTIONS = 3,
};

enum VAND_BB_TYPE : u32
{
	VAND_BB_TYPE_FAT_ADULT = 0,
	VAND_BB_TYPE_SLIM_ADULT = 1,
	VAND_BB_TYPE_KID = 2,
	VAND_BB_TYPE_TOVIKBALL = 3,
	VAND_BB_TYPE_TILLOW = 4,
	VAND_BB_TYPE_GRUMBOL = 5,
	VAND_BB_TYPE_HELIUM_TOVIK = 6,
	VAND_BB_TYPE_DORVENNA = 7,
	VAND_BB_TYPE_GUMMI_TOVIK = 8,
	VAND_BB_TYPE_DOLPHIN = 9,
	NUM_VAND_BB_TYPES = 10,
};

// The dynamic-extents index of a bounding-box type; 0 for a value outside the enumeration.
inline int Vand_GetBBTypeExtentsIndex(u32 eType)
{
	constexpr int kaiBBTypeExtents[NUM_VAND_BB_TYPES] = {3, 4, 5, 1, 6, 0, 8, 9, 10, 11};
	return eType < NUM_VAND_BB_TYPES ? kaiBBTypeExtents[eType] : 0;
}

// Jorv's slingshot, the player's and the companion's: away, being drawn, out and idle, shooting, being
// put away, and settling back into the idle (which the player's Jorv never enters).
enum SLINGSHOT_STATE : u32
{
	SLINGSHOT_AWAY = 0,
	SLINGSHOT_DRAW = 1,
	SLINGSHOT_IDLE = 2,
	SLINGSHOT_FIRE = 3,
	SLINGSHOT_CONCEAL = 4,
	SLINGSHOT_TOIDLE = 5,
	SLINGSHOT_NUM = 6
};
