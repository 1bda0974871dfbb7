#pragma once
// A shape of the level: a named mesh that shape instances draw, with the collision data that gives
// objects their physics extents. This holds what the collision lookups read; the SHAP and SHPD
// readers, the render data and the ownership of the meshes come with the renderer's shapes.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_CollisionMesh;
class Kelvo_Collision_Box;

class Kelvo_Shape
{
public:
	// Bit 0: the dynamics collision box serves for physics when there is no dynamics mesh.
	static constexpr u32 kuFlagUseDynamicsBox = 1;
	// Bit 1: objects showing the shape take no part in collisions.
	static constexpr u32 kuFlagNoCollision = 2;
	// Bit 2: instances never draw the shape (line of sight still meets it).
	static constexpr u32 kuFlagHidden = 4;

	u32 m_uFlags = 0;
	const Kelvo_CollisionMesh* m_pxLOSCollisionData = nullptr;
	const Kelvo_CollisionMesh* m_pxDynamicsCollisionMesh = nullptr;
	const Kelvo_Collision_Box* m_pxDynamicsCollisionData = nullptr;
};
