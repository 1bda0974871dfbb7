#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"

bool Kelvo_GX_Environment::s_bInitialised = false;

void Kelvo_GX_Environment::Reset()
{
	if (s_bInitialised)
		Shutdown();
}

void Kelvo_GX_Environment::Shutdown() { s_bInitialised = false; }

void Kelvo_GX_Environment::Render() {}
