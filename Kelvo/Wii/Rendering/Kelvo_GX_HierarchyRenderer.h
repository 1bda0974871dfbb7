#pragma once
// The platform's hierarchy mesh renderer. Least form: no meshes are loaded yet, so a level reset has
// nothing to free.
class Kelvo_GX_HierarchyRenderer
{
public:
	static void Reset();
};
