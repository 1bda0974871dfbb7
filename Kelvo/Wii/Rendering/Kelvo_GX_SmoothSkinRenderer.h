#pragma once
// The platform's smooth-skin mesh renderer. Least form: no meshes are loaded yet, so a level reset has
// nothing to free.
class Kelvo_GX_SmoothSkinRenderer
{
public:
	static void Reset();
};
