#pragma once
// The payloads of the game's own messages, as byte images (big-endian fields, sizes stated). Most of
// these messages come from level data, whose static messages carry the payload the level gives: a
// receiver reads a payload only through Kelvo_Message::GetPayload, which refuses one shorter than
// its record.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

// One word: 0x8019 cliché index, 0x801D destructible object GUID, 0x802C level index, 0x802D tutorial
// index, 0x8048 interaction, 0x8023 dialogue event.
struct Vand_MsgData_Word
{
	Kelvo_BE<u32> m_uValue;
};
static_assert(sizeof(Vand_MsgData_Word) == 4);

// 0x8026: points to add to the active player.
struct Vand_MsgData_Score
{
	Kelvo_BE<s32> m_iScore;
};
static_assert(sizeof(Vand_MsgData_Score) == 4);

// 0x8007: the respawn points of the first (GUID 2000) and second (2001) player characters.
struct Vand_MsgData_Checkpoint
{
	Kelvo_BE<u32> m_uFirstRespawnGuid;
	Kelvo_BE<u32> m_uSecondRespawnGuid;
};
static_assert(sizeof(Vand_MsgData_Checkpoint) == 8);

// 0x800D: the three ball-control modes of every Tovik (0 leaves a mode unchanged).
struct Vand_MsgData_TovikballControls
{
	Kelvo_BE<s32> m_iToggleControl;
	Kelvo_BE<s32> m_iSpeedControl;
	Kelvo_BE<s32> m_iCalorieControl;
};
static_assert(sizeof(Vand_MsgData_TovikballControls) == 12);

// 0x8015: the upgrade flags and the four power levels (each taken only when 1 or 2).
struct Vand_MsgData_Upgrades
{
	Kelvo_BE<u32> m_uFlags;
	Kelvo_BE<u32> m_uHaldaMobLevel;
	Kelvo_BE<u32> m_uJorvSlingshotLevel;
	Kelvo_BE<u32> m_uJorvGlideLevel;
	Kelvo_BE<u32> m_uWennSaxaphoneStunLevel;
};
static_assert(sizeof(Vand_MsgData_Upgrades) == 20);

// 0x801F: helium to add and the helium maximum, both in percent.
struct Vand_MsgData_Helium
{
	Kelvo_BE<f32> m_fAdd;
	Kelvo_BE<f32> m_fMaximum;
};
static_assert(sizeof(Vand_MsgData_Helium) == 8);

// 0x8025: a camera shake for every player.
struct Vand_MsgData_StartCameraShake
{
	Kelvo_BE<f32> m_fAmplitude;
	Kelvo_BE<f32> m_fFrequency;
	Kelvo_BE<f32> m_fDuration;
	Kelvo_BE<f32> m_fMaxDist;
	Kelvo_BE<u32> m_uSourceGuid;
};
static_assert(sizeof(Vand_MsgData_StartCameraShake) == 20);

// 0x802B: a HUD trigger's widget.
struct Vand_MsgData_SetupHUDTrigger
{
	Kelvo_BE<u32> m_uTriggerGUID;
	Kelvo_BE<s32> m_iWidgetStyle;
};
static_assert(sizeof(Vand_MsgData_SetupHUDTrigger) == 8);

// 0x802F: a tutorial text.
struct Vand_MsgData_DisplayTutorialText
{
	Kelvo_BE<u32> m_uTextHashID;
	Kelvo_BE<u32> m_uFlags;
};
static_assert(sizeof(Vand_MsgData_DisplayTutorialText) == 8);
