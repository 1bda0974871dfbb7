#pragma once
// The first character's client update (message 90, 172 bytes): the player's 144 bytes, then the
// server's calories, helium, gummi, form and the three ball-control modes.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"

class Vand_ClientEntity_Tovik;
class Vand_ServerEntity_Tovik;

struct Vand_Message_Tovik_ClientUpdate : Vand_Message_Player_ClientUpdate
{
	// The tail from the server half, then the player's part.
	void FillIn_Tovik(const Vand_ServerEntity_Tovik* pxTovik);
	// Calories, helium and gummi; the form when it differs from the client's; the three modes; then the
	// player's part.
	void Extract_Tovik(Vand_ClientEntity_Tovik* pxTovik, f32 fServerTime) const;

	Kelvo_BE<f32> m_fTovikCalories;
	Kelvo_BE<f32> m_fHelium;
	Kelvo_BE<f32> m_fGummi;
	Kelvo_BE<u32> m_eBallState; // VAND_TOVIK_STATE; any value may arrive
	Kelvo_BE<s32> m_iTovikballToggleControl;
	Kelvo_BE<s32> m_iTovikballSpeedControl;
	Kelvo_BE<s32> m_iTovikballCalorieControl;
};
static_assert(sizeof(Vand_Message_Tovik_ClientUpdate) == 172);
