#pragma once
// Beam data as the engine reads it: the 120-byte payload of message 112 (near point, far point, the
// 92-byte template, the decay rate that replaces the template's when above 0), big-endian.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Tool_BeamTemplate
{
	f32 m_fInitialRadius = 0.1f, m_fEndRadius = 0.1f;
	f32 m_fNearSpeed = 0.0f, m_fFarSpeed = 0.0f;
	f32 m_fDecayRate = 1.0f;
	u32 m_uTileHash = 0;
	s32 m_iTileHandle = -1;
	f32 m_aafColours[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}; // initial near, far, end near, far
};

class Tool_BeamWriter
{
public:
	static std::vector<u8> Message112(const f32 (&afNear)[3], const f32 (&afFar)[3], const Tool_BeamTemplate& rxTemplate, f32 fDecayRate);
};
