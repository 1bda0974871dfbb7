#pragma once
// A box that may be turned: an axis-aligned box in world coordinates and a rotation about the box's
// own centre. Volume triggers, camera volumes, the conveyor's fields, guard zones and the game's
// debug boxes use it. A quaternion whose w is exactly 1 counts as no rotation (its x, y, z are then
// ignored); otherwise it is expected to be of unit length. Plain record: the default constructor
// leaves both fields unset.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

class Kelvo_OrientedVolume
{
public:
	Kelvo_Bounding_Box m_xBox;
	Kelvo_Quat m_xOrient;

	// True when the point lies inside, faces included.
	bool Contains(const Kelvo_Vector_3& xPoint) const;
	// The shortest vector that moves the point into the volume, zero inside: the box's own push in
	// its frame, turned into world space. Its length is the point's distance from the volume.
	void CalcMinVectorIntoVolume(const Kelvo_Vector_3& xPoint, Kelvo_Vector_3& xOut) const;

private:
	bool IsTurned() const { return m_xOrient.w != 1.0f; }
	// The point in the box's own frame: its offset from the centre turned back by the conjugate.
	Kelvo_Vector_3 ToBoxFrame(const Kelvo_Vector_3& xPoint) const;
};
