#pragma once
// Decals: textured marks laid over the world's surfaces as triangle strips, drawn right after the
// world's modules. The system owns the decal handler; the console keeps the drawable buffers in a
// chain that it owns. Nothing here makes decals (the game's templates hook adds none); every reset,
// and every saved-game load, empties the handler and the chain.
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_Handler.h"

class Kelvo_Decal_System
{
public:
	// The game's templates, then an empty chain.
	static void Initialise();
	// The handler's buffer destroyed, every buffer of the chain freed.
	static void Reset();
	static void Shutdown();
	// With the renderer's decal switch on.
	static void Render();

	// The game's hook (the game defines it).
	static void Project_SetupTemplates();
	static void Platform_Initialise();
	static void Platform_Reset();
	static void Platform_Shutdown();

	static Kelvo_Decal_Handler s_xHandler;
};
