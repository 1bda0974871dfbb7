#pragma once
// The box of one bone's section in the bone's own frame, with its flags: valid (bit 31) and left out
// of line-of-sight tests (bit 30). A new record is the empty box with no flags.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

struct Kelvo_Hierarchy_SectionBoundingBox
{
	static constexpr u32 m_uValid = 0x80000000;
	static constexpr u32 m_uIgnoreForLOS = 0x40000000;

	Kelvo_Bounding_Box m_xBB{1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
	u32 m_uFlags = 0;

	bool IsValid() const { return (m_uFlags & m_uValid) != 0; }
	bool IsIgnoredForLOS() const { return (m_uFlags & m_uIgnoreForLOS) != 0; }
};
