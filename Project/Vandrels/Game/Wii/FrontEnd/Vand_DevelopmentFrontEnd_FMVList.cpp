// The development front end's movie list: its name slots, which nothing on this platform fills, and
// the page shown while it would be built.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/FrontEnd/Vand_DevelopmentFrontEnd.h"

namespace
{
constexpr u32 kuNumFMVSlots = 1024;
Kelvo_String* g_apxFMVNames[kuNumFMVSlots] = {};
u32 g_uNumFMVs = 0;
} // namespace

// True as long as the count is zero, so clearing the list makes a build wanted again.
bool Vand_DevelopmentFrontEnd::Platform_NeedToBuildFMVList() { return g_uNumFMVs == 0; }

bool Vand_DevelopmentFrontEnd::Platform_UpdateBuildFMVList() { return false; }

void Vand_DevelopmentFrontEnd::Platform_RenderBuildFMVList()
{
	const f32 fWidth = f32(Kelvo_Viewport::Width);
	Kelvo_Render::BeginFrame();
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.SetRectXY(0.0f, 0.0f, fWidth, f32(Kelvo_Viewport::Height));
	// Opaque black over the whole viewport with blending off, so nothing of an earlier frame shows
	// behind the text.
	rxQuad.Colour = 0xFF000000;
	rxQuad.TextureIndex = -1;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_OFF;
	rxQuad.Render(true);
	Kelvo_Font_System::SetFont(0);
	// The text size follows the viewport width: at 640 wide it is 0.0008 * 640 = 0.512.
	Kelvo_Font_System::Print(0.05f, 0.35f, 0.0008f * fWidth, 0xFFB0B0B0, KELVO_FONT_NORMALISED_COORDS,
							 "BUILDING LIST OF FMVS");
	Kelvo_Render::Platform_FlushDisplay();
	Kelvo_Render::EndFrame();
}

void Vand_DevelopmentFrontEnd::Platform_ClearFMVList()
{
	// Taken by reference so that the null is stored in the array itself; deleting an empty slot's
	// null does nothing, and a second clear frees no name twice.
	for (Kelvo_String*& rpxName : g_apxFMVNames)
	{
		delete rpxName;
		rpxName = nullptr;
	}
	g_uNumFMVs = 0;
}
