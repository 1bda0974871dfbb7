#pragma once
// A box shown in the debug overlay: a box in its own frame, turned by a rotation and placed at a
// position.
#include "Kelvo/Independent/Core/Kelvo_OrientedVolume.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo.h"

class Vand_DebugInfo_Box : public Vand_DebugInfo
{
public:
	// A new box, or the box of the ID refreshed; null while the overlay is off or when the ID is
	// another kind's.
	static Vand_DebugInfo_Box* Create(const Kelvo_OrientedVolume& xOBB, const Kelvo_Vector_3& xPosition,
									  const Kelvo_RGBA& xColour, f32 fRenderTime, u32 uID);
	// The same without rotation.
	static Vand_DebugInfo_Box* Create(const Kelvo_Bounding_Box& xBox, const Kelvo_Vector_3& xPosition,
									  const Kelvo_RGBA& xColour, f32 fRenderTime, u32 uID);

	void Render() override;

	Kelvo_OrientedVolume m_xOBB;
	Kelvo_Vector_3 m_xPosition;

private:
	Vand_DebugInfo_Box(const Kelvo_OrientedVolume& xOBB, const Kelvo_Vector_3& xPosition, const Kelvo_RGBA& xColour,
					   f32 fRenderTime, u32 uID);
};
