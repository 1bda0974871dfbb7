#pragma once
// A colour as four floats from 0 to 1: red, green, blue and alpha.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_RGBA
{
public:
	f32 m_fR = 0.0f;
	f32 m_fG = 0.0f;
	f32 m_fB = 0.0f;
	f32 m_fA = 0.0f;

	Kelvo_RGBA() = default;
	constexpr Kelvo_RGBA(f32 fR, f32 fG, f32 fB, f32 fA) : m_fR(fR), m_fG(fG), m_fB(fB), m_fA(fA) {}

	// From a 0xRRGGBBAA word, each byte divided by 255.
	static constexpr Kelvo_RGBA FromUIntRGBA(u32 uRGBA)
	{
		return Kelvo_RGBA(f32(uRGBA >> 24) / 255.0f, f32((uRGBA >> 16) & 0xFF) / 255.0f, f32((uRGBA >> 8) & 0xFF) / 255.0f,
						  f32(uRGBA & 0xFF) / 255.0f);
	}
};
