#pragma once
// The drawable geometry of the level's static world on the graphics processor: one mesh per module,
// each a set of triangle strips with one material each, read from the level's environment-mesh
// resource and drawn for every active camera that sees the mesh's module.
class Kelvo_GX_Environment
{
public:
	static void Update() {}
	static void Reset();
	static void Shutdown();
	static void Render();

	static bool s_bInitialised;
};
