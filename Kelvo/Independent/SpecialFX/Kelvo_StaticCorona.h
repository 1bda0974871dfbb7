#pragma once
// A corona placed in the level (read from the CRNA chunk). At load it is mirrored into a dynamic
// corona, which is what gets drawn, every frame until the next reset; a record without texture has
// none.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_StaticCorona
{
public:
	// The flag word as stored on disc (bit 31 the most significant).
	static constexpr u32 kuUseDirectionEffect = 1u << 31;
	static constexpr u32 kuDontFadeWithDistance = 1u << 30;
	static constexpr u32 kuDontFadeNear = 1u << 29;
	static constexpr u32 kuUseModuleLinking = 1u << 28;
	static constexpr u32 kuNotAllocated = 1u << 0;

	// Mirrors the record into its dynamic corona, making one when it has none; a record without
	// texture destroys its dynamic corona instead.
	void UpdateCorona();
	bool HasFlag(u32 uFlag) const { return (m_uFlags & uFlag) != 0; }

	f32 m_fRed = 1.0f, m_fGreen = 1.0f, m_fBlue = 1.0f;
	f32 m_fRadius = 0.5f;
	s32 m_iTextureID = -1; // global texture index after loading; -1 none
	Kelvo_Vector_3 m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xDirection = Kelvo_Vector_3(0.0f, 0.0f, 1.0f);
	u32 m_uFlags = kuUseDirectionEffect | kuNotAllocated;
	s32 m_iCoronaHandle = -1; // its dynamic corona
};
