#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"

#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

void Kelvo_SpecialFX_System::Initialise()
{
	Kelvo_Fog::Initialise();
	Project_Initialise();
}

void Kelvo_SpecialFX_System::Reset() { Kelvo_Fog::Reset(); }

void Kelvo_SpecialFX_System::Shutdown()
{
	Project_Shutdown();
	Kelvo_Fog::Shutdown();
}

void Kelvo_SpecialFX_System::Update() {}

void Kelvo_SpecialFX_System::Render()
{
	if (Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_FOG] && Kelvo_Fog::s_bFogIsEnabled)
		Kelvo_Fog::Platform_Render();
}
