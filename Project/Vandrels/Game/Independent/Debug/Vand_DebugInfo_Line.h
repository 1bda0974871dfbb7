#pragma once
// A line from start to end shown in the debug overlay.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo.h"

class Vand_DebugInfo_Line : public Vand_DebugInfo
{
public:
	// A new line, or the line of the ID refreshed; null while the overlay is off or when the ID is
	// another kind's.
	static Vand_DebugInfo_Line* Create(const Kelvo_Vector_3& xStartPos, const Kelvo_Vector_3& xEndPos,
									   const Kelvo_RGBA& xColour, f32 fRenderTime, u32 uID);

	void Render() override;

	Kelvo_Vector_3 m_xStartPos;
	Kelvo_Vector_3 m_xEndPos;

private:
	Vand_DebugInfo_Line(const Kelvo_Vector_3& xStartPos, const Kelvo_Vector_3& xEndPos, const Kelvo_RGBA& xColour,
						f32 fRenderTime, u32 uID);
};
