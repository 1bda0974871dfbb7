#pragma once
// A set of debug lines of fixed capacity; a full set stores nothing more. Derived sets say how their
// lines age and are drawn.
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender_SingleLine.h"

class Kelvo_Bounding_Box;
class Kelvo_Matrix_3x3;

class Kelvo_DebugLineRender_LineSet
{
public:
	u32 m_uNumLines = 0;
	u32 m_uMaxLines;
	Kelvo_DebugLineRender_SingleLine* m_pxSingleLines;
	Kelvo_DebugLineRender_LineSet* m_pxNextLineSet = nullptr;

	explicit Kelvo_DebugLineRender_LineSet(u32 uMaxLines);
	virtual ~Kelvo_DebugLineRender_LineSet();
	Kelvo_DebugLineRender_LineSet(const Kelvo_DebugLineRender_LineSet&) = delete;
	Kelvo_DebugLineRender_LineSet& operator=(const Kelvo_DebugLineRender_LineSet&) = delete;

	virtual void Reset() { m_uNumLines = 0; }
	virtual void Update(f32 fTime) = 0;
	virtual void Render() = 0;
	virtual bool IsFinished() const = 0;

	// False, storing nothing, when the set is full.
	bool AddLine(const Kelvo_Vector_3& xStart, const Kelvo_Vector_3& xEnd, u32 uARGB);
	// The box's 12 edges turned by the orientation and moved to the position; the number stored.
	u32 AddBoundingBox(const Kelvo_Bounding_Box& xBox, const Kelvo_Vector_3& xPosition,
					   const Kelvo_Matrix_3x3& xOrientation, u32 uARGB);
};
