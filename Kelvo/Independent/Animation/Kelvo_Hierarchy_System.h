#pragma once
// The static service that draws animated models. This holds its lifecycle, which runs the game's
// hooks and then the platform's, its current skin (set by the rest-pose pass and, per model, by the
// render path) and the game's skin allocation hook, through which every skin is made.
class Kelvo_Hierarchy_Skin;

class Kelvo_Hierarchy_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();

	static Kelvo_Hierarchy_Skin* s_pxSkin;

	// The game's hooks (the game defines them).
	static Kelvo_Hierarchy_Skin* Project_AllocateSkin();
	static void Project_Initialise();
	static void Project_Reset();
	static void Project_Shutdown();

	// The platform's hooks.
	static void Platform_Initialise();
	static void Platform_Reset();
	static void Platform_Shutdown();
};
