#pragma once
// Second-order spherical-harmonic irradiance in three colour channels: per channel the constant term
// (coefficient 0) and the linear terms along x, y and z (1 to 3). The lighting solutions and the
// global-illumination lookups hand their results over in this form.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_SphericalHarmonics_Order2_RGB
{
	static constexpr u32 kuCoefficients = 12;

	union
	{
		struct
		{
			f32 m_afRedCoefficients[4];
			f32 m_afGreenCoefficients[4];
			f32 m_afBlueCoefficients[4];
		};
		f32 m_afCoefficient[kuCoefficients];
	};

	Kelvo_SphericalHarmonics_Order2_RGB() { Clear(); }
	void Clear()
	{
		for (f32& rf : m_afCoefficient)
			rf = 0.0f;
	}
	// this += fScale x rxOther.
	void AddScaled(const Kelvo_SphericalHarmonics_Order2_RGB& rxOther, f32 fScale)
	{
		for (u32 k = 0; k < kuCoefficients; ++k)
			m_afCoefficient[k] += fScale * rxOther.m_afCoefficient[k];
	}
	f32* Channel(u32 uChannel) { return m_afCoefficient + 4 * uChannel; }
};
