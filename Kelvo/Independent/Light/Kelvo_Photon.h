#pragma once
// A photon: a point light as the renderer sees it. Its constructor leaves every field unset.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Photon
{
public:
	// m_uFlags, counted from the most significant bit.
	static constexpr u32 kuActive = 0x80000000u;
	static constexpr u32 kuUseCuboidalRanges = 0x40000000u;
	static constexpr u32 kuHasCorona = 0x20000000u;
	static constexpr u32 kuUseBoundingBox = 0x10000000u;
	static constexpr u32 kuIsShadowVolume = 0x08000000u;
	static constexpr u32 kuIsStatic = 0x04000000u;
	static constexpr u32 kuDontLightEnv = 0x02000000u;
	static constexpr u32 kuUsingCustomLightVolume = 0x01000000u;
	static constexpr u32 kuIsDirectional = 0x00800000u;

	Kelvo_Vector_3 m_xPosition;
	f32 m_fRange; // radius of influence; 0 or less lights nothing
	f32 m_fR, m_fG, m_fB;
	s32 m_iHandle; // of a dynamic photon; -1 none
	Kelvo_Bounding_Box m_xBoundingBox;
	u32 m_uFlags;

	bool IsStatic() const { return (m_uFlags & kuIsStatic) != 0; }
};
