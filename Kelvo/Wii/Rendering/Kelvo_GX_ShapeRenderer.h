#pragma once
// The platform's shape mesh renderer. Least form: no meshes are loaded yet, so a level reset has
// nothing to free.
class Kelvo_GX_ShapeRenderer
{
public:
	static void Reset();
};
