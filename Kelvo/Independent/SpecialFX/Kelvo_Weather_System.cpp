/*
 * Drives the fog's lifecycle and picks the sun's draws by flag bits. Initialise clears only the
 * flags, leaving position, colour and glare sizes as they were; Shutdown takes the platform down
 * before the fog, the reverse of the start-up order.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Weather_System.h"

#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"

u32 Kelvo_Weather_System::s_uSunFlags = 0;
Kelvo_Vector_3 Kelvo_Weather_System::s_xSunPos = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
f32 Kelvo_Weather_System::s_fSunColourR = 0.0f;
f32 Kelvo_Weather_System::s_fSunColourG = 0.0f;
f32 Kelvo_Weather_System::s_fSunColourB = 0.0f;
f32 Kelvo_Weather_System::s_fHorizonGlareSizeDown = 0.0f;
f32 Kelvo_Weather_System::s_fHorizonGlareSizeUp = 0.0f;

void Kelvo_Weather_System::Initialise()
{
	s_uSunFlags = 0;
	Kelvo_Fog::Reset();
	Platform_Reset();
	Kelvo_Fog::Initialise();
	Platform_Initialise();
}

void Kelvo_Weather_System::Reset()
{
	Kelvo_Fog::Reset();
	Platform_Reset();
}

void Kelvo_Weather_System::Shutdown()
{
	Platform_Shutdown();
	Kelvo_Fog::Shutdown();
}

void Kelvo_Weather_System::Render()
{
	// The bits are tested independently: flags of 5 draw the horizon glare, then the sun glare,
	// and no lens flare.
	if (s_uSunFlags & kuHorizonGlare)
		Platform_RenderHorizonGlare();
	if (s_uSunFlags & kuSunGlare)
		Platform_RenderSunGlare();
	if (s_uSunFlags & kuLensFlare)
		Platform_RenderLensFlare();
}
