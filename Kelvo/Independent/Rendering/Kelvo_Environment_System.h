#pragma once
// Every environment that the loaded files name, in a tree keyed by the hash of the name, and the
// current one, on which the module system and the start-position reader work. The first environment
// obtained while none is current becomes current; every EMOD chunk makes its environment current.
// Reset (before every level) and Shutdown release them all. Its platform hooks forward to the
// environment geometry. Loading thread (the chunks) and main thread, never at once.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"

class Kelvo_Environment_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once per drawn frame, after the cameras' module updates: the geometry's update, then the current
	// environment's region masks cleared.
	static void Update();
	// The environment of the name (an empty name for null), made when there is none; null while the
	// tree is being walked (no environment can be added then).
	static Kelvo_Environment* CreateEnvironment(const char* szName);

	static void Platform_Initialise();
	static void Platform_Reset();
	static void Platform_Shutdown();
	static void Platform_Update();

	static Kelvo_TemplateHashTree<Kelvo_Environment> s_xEnvironmentTree;
	static Kelvo_Environment* s_pxCurrentEnvironment;

private:
	static void DestroyAll();
};
