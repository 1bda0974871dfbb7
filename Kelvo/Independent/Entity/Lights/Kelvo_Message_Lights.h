#pragma once
// The payloads of the lights' messages, as big-endian records: the destructible light's client update
// (message 90), which the advanced light also sends with its on/off state in bit 7 of byte 121, and
// the advanced light's creation message (108), which carries every setting.
#include "Kelvo/Independent/Core/Maths/Kelvo_BE_Maths.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Message_PhysicalObject.h"

struct Kelvo_Message_DestructibleLight_ClientUpdate : Kelvo_MsgData_PhysicsObject_ClientUpdate
{
	// m_ucDestLightFlags.
	static constexpr u8 kucHasCorona = 0x80;
	static constexpr u8 kucUseBoundingBox = 0x40;
	static constexpr u8 kucCoronaDontFadeWithDistance = 0x20;
	static constexpr u8 kucDontLightEnv = 0x10;
	// m_aucPadding[0]: the advanced light's on/off state.
	static constexpr u8 kucAdvancedLightActive = 0x80;

	Kelvo_BE<f32> m_fRange;
	Kelvo_BE<f32> m_fR;
	Kelvo_BE<f32> m_fG;
	Kelvo_BE<f32> m_fB;
	Kelvo_BE<f32> m_fBrightness;
	Kelvo_BE_Bounding_Box m_xBoundingBox;
	Kelvo_BE<f32> m_fCoronaRadius;
	Kelvo_BE<u32> m_uCoronaTexture;
	u8 m_ucDestLightFlags;
	u8 m_aucPadding[3];
};
static_assert(sizeof(Kelvo_Message_DestructibleLight_ClientUpdate) == 124);

// The 28 float settings of an advanced light, in their stored order (also the array m_afFloat).
struct Kelvo_AdvancedLight_Settings
{
	static constexpr u32 kuCount = 28;

	union
	{
		struct
		{
			f32 m_fMinTimeOff, m_fMaxTimeOff, m_fMinTimeOn, m_fMaxTimeOn;
			f32 m_fEndColourR, m_fEndColourG, m_fEndColourB;
			f32 m_fStartColourR, m_fStartColourG, m_fStartColourB;
			f32 m_fMaxFadeDownDuration, m_fMinFadeDownDuration, m_fMaxFadeUpDuration, m_fMinFadeUpDuration;
			f32 m_fMinStartColourTime, m_fMaxStartColourTime, m_fMinEndColourTime, m_fMaxEndColourTime;
			f32 m_fStartRadius, m_fEndRadius;
			f32 m_fMaxRadiusDownDuration, m_fMinRadiusDownDuration, m_fMaxRadiusUpDuration, m_fMinRadiusUpDuration;
			f32 m_fMinStartRadiusTime, m_fMaxStartRadiusTime, m_fMinEndRadiusTime, m_fMaxEndRadiusTime;
		};
		f32 m_afFloat[kuCount];
	};
};
static_assert(sizeof(Kelvo_AdvancedLight_Settings) == 4 * Kelvo_AdvancedLight_Settings::kuCount);

struct Kelvo_Message_AdvancedLight_Create
{
	Kelvo_Message_DestructibleLight_ClientUpdate m_xClientUpdate;
	Kelvo_BE<f32> m_afSettings[Kelvo_AdvancedLight_Settings::kuCount];
	Kelvo_BE<u32> m_uMasterEntity;
	Kelvo_BE_Vector_3 m_xOffsetFromMaster;
	Kelvo_BE<u32> m_uMasterMarker;
	Kelvo_BE<u32> m_uFlags;
};
static_assert(sizeof(Kelvo_Message_AdvancedLight_Create) == 260);
