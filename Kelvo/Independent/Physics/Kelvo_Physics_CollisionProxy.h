#pragma once
// The shape a body stands as in collision tests: its box, one sphere, a stack of spheres along its
// longest axis, or the triangles of its collision mesh. The body keeps the choice; the physics-object
// handle sets it.
enum COLLISION_PROXY
{
	COLLISION_PROXY_OBB = 0,
	COLLISION_PROXY_SPHERE = 1,
	COLLISION_PROXY_SPHERESTACK = 2,
	COLLISION_PROXY_POLYGONAL = 3,
	NUM_COLLISION_PROXIES = 4
};
