#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_DepthOfField_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_FullScreenSFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"

void Kelvo_SpecialFX_System::Initialise()
{
	Kelvo_Fog::Initialise();
	Kelvo_PFX_System::Initialise();
	Kelvo_PerlinNoise_System::Initialise();
	Project_Initialise();
}

// The particle system goes last: the other effect systems may still hold its effects.
void Kelvo_SpecialFX_System::Reset()
{
	Kelvo_Fog::Reset();
	Kelvo_Beam_System::Reset();
	Kelvo_DepthOfField_System::Reset();
	Kelvo_FullScreenSFX_System::Reset();
	Kelvo_PFX_System::Reset();
}

void Kelvo_SpecialFX_System::Shutdown()
{
	Project_Shutdown();
	Kelvo_Fog::Shutdown();
	Kelvo_PFX_System::Shutdown();
}

void Kelvo_SpecialFX_System::Update() { Kelvo_PFX_System::Update(); }

void Kelvo_SpecialFX_System::RenderProjectEffects() { Kelvo_PFX_System::Render(KELVO_PFX_RENDER_PROJECT); }

void Kelvo_SpecialFX_System::RenderSkyboxEffects()
{
	Kelvo_PFX_System::Render(KELVO_PFX_RENDER_SKYBOX);
	Kelvo_PFX_System::RenderHeatHaze();
}

void Kelvo_SpecialFX_System::Render()
{
	if (Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_FOG] && Kelvo_Fog::s_bFogIsEnabled)
		Kelvo_Fog::Platform_Render();
	Kelvo_PFX_System::Render(KELVO_PFX_RENDER_NORMAL);
	Kelvo_PFX_System::RenderHeatHaze();
}

void Kelvo_SpecialFX_System::Render2DEffects()
{
	if (Kelvo_Cutscene_System::ShouldRenderWidescreenBars())
		Kelvo_Cutscene_System::RenderWidescreenBars();
	Kelvo_Cutscene_System::TraverseCurrentCutscenes(Kelvo_Cutscene_System::RenderSubtitles_Callback, true);
	Kelvo_Dialogue_System::RenderSubtitles();
}
