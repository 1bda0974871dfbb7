#pragma once
// Clips for the moves' tests: still bones over a skeleton of iBones bones plus a movement bone that
// walks 2 units forward (+Z) in the clip's second, one that turns 90 degrees about Y (to the left,
// from +Z to +X) in its second, or one that moves by any displacement over the clip.
#include <string>

#include "Tools/Lib/Tool_HierarchyWriter.h"

class Tool_MoveClips
{
public:
	static constexpr f32 kfWalkDistance = 2.0f;
	static constexpr f32 kfTurnDegrees = 90.0f;

	static Tool_HierarchyWriter::Anim Walk(const std::string& xName, s32 iBones);
	static Tool_HierarchyWriter::Anim Turn(const std::string& xName, s32 iBones);
	// The movement bone goes in a straight line from the origin to xDisplacement over fDuration.
	static Tool_HierarchyWriter::Anim Shift(const std::string& xName, s32 iBones, const Kelvo_Vector_3& xDisplacement,
											f32 fDuration = 1.0f);
};
