#pragma once
// One local player's controls for one frame, rebuilt from the player's control map every frame
// (Vand_Player::UpdateControlData): sticks and tilts as vectors in -1..1, buttons as bits. It is the
// one interface between input and the game: the player's character reads it to move and raise
// requests, and the in-game frame reads its pause and objectives bits. Host-native memory, never
// written to a file or a message.
//
// The button bits are numbered from the most significant bit of their word (bit 0 is 0x80000000), so
// each is an explicit mask here.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"

struct Vand_Player_ControlData
{
	// m_uControlFlags, bit 0 first.
	static constexpr u32 kuJump = 0x80000000u >> 0;
	static constexpr u32 kuHeliumJump = 0x80000000u >> 1;
	static constexpr u32 kuPunch = 0x80000000u >> 2;
	static constexpr u32 kuPunch3 = 0x80000000u >> 3;
	static constexpr u32 kuRadialAttack = 0x80000000u >> 4;
	static constexpr u32 kuUse = 0x80000000u >> 5;
	static constexpr u32 kuTillowUse = 0x80000000u >> 6;
	static constexpr u32 kuTogglePlayer = 0x80000000u >> 7;
	static constexpr u32 kuTovikball = 0x80000000u >> 8;
	static constexpr u32 kuHelium = 0x80000000u >> 9;
	static constexpr u32 kuGummi = 0x80000000u >> 10;
	static constexpr u32 kuCharge = 0x80000000u >> 11;
	static constexpr u32 kuGummiShoot = 0x80000000u >> 12;
	static constexpr u32 kuGummiBlast = 0x80000000u >> 13;
	static constexpr u32 kuJorvGlide = 0x80000000u >> 14;
	static constexpr u32 kuTarget = 0x80000000u >> 15;
	static constexpr u32 kuSlingshot = 0x80000000u >> 16;
	static constexpr u32 kuMob = 0x80000000u >> 17;
	static constexpr u32 kuMobOrder = 0x80000000u >> 18;
	static constexpr u32 kuHoZToggle = 0x80000000u >> 19;
	static constexpr u32 kuHoZObjectPickup = 0x80000000u >> 20;
	static constexpr u32 kuHoZObjectDrop = 0x80000000u >> 21;
	static constexpr u32 kuMenuUp = 0x80000000u >> 22;
	static constexpr u32 kuMenuDown = 0x80000000u >> 23;
	static constexpr u32 kuMenuOK = 0x80000000u >> 24;
	static constexpr u32 kuJorvGrapple = 0x80000000u >> 25;
	static constexpr u32 kuPause = 0x80000000u >> 26;
	static constexpr u32 kuSaxStun = 0x80000000u >> 27;
	static constexpr u32 kuHoZFlick = 0x80000000u >> 28;
	static constexpr u32 kuHoZLightning = 0x80000000u >> 29;
	static constexpr u32 kuGoBerserk = 0x80000000u >> 30;
	static constexpr u32 kuHUDGoBack = 0x80000000u >> 31;
	// m_uExtraControlFlags: the most significant bit; the other 31 are spare.
	static constexpr u32 kuObjectives = 0x80000000u;

	bool IsSet(u32 uMask) const { return (m_uControlFlags & uMask) != 0; }
	bool IsObjectivesSet() const { return (m_uExtraControlFlags & kuObjectives) != 0; }
	// Every float 0.0, both flag words 0.
	void Clear() { *this = Vand_Player_ControlData(); }

	f32 m_fLookVertical = 0.0f;
	f32 m_fLookHorizontal = 0.0f;
	Kelvo_Vector_2 m_xTargetDirection{0.0f, 0.0f};
	Kelvo_Vector_2 m_xDirection{0.0f, 0.0f};
	Kelvo_Vector_2 m_xDirectionLastFrame{0.0f, 0.0f}; // m_xDirection of the frame before
	Kelvo_Vector_2 m_xTiltDirection{0.0f, 0.0f};
	Kelvo_Vector_2 m_xHoZDirection{0.0f, 0.0f}; // the hand power's stick
	f32 m_fHoZLookHorizontal = 0.0f;
	u32 m_uControlFlags = 0;
	u32 m_uExtraControlFlags = 0;
};
static_assert(sizeof(Vand_Player_ControlData) == 60, "the control data record is 60 bytes");
