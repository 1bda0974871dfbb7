#pragma once
// A line set whose lines are drawn once, at the end of the frame they were added in.
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender_LineSet.h"

class Kelvo_DebugLineRender_OneShotLineSet : public Kelvo_DebugLineRender_LineSet
{
public:
	explicit Kelvo_DebugLineRender_OneShotLineSet(u32 uMaxLines) : Kelvo_DebugLineRender_LineSet(uMaxLines) {}

	void Update(f32) override {}
	// Draws every line through the renderer's line drawing, then empties the set.
	void Render() override;
	bool IsFinished() const override { return false; }
};
