#pragma once
// The plain collision box of shapes, skins, cutscene actors, the dynamic-extents lookup and the
// game. Setting the box widens its flat axes by 0.001 and computes the radius from the centre to
// the maximum corner.
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"

class Kelvo_Collision_Box : public Kelvo_Collision_Object
{
public:
	Kelvo_Collision_Box(f32 fMinX, f32 fMaxX, f32 fMinY, f32 fMaxY, f32 fMinZ, f32 fMaxZ);
	explicit Kelvo_Collision_Box(const Kelvo_Bounding_Box& xBox);
	~Kelvo_Collision_Box() override = default;

	void ChangeBB(const Kelvo_Bounding_Box& xBox);
};
