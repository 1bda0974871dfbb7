// The fade on the console: the renderer's shared overlay quad in the fade's colour, blended normally
// and untextured, over the whole screen with a quarter of its width to spare on either side. The
// overlay is given in screen pixels, so the screen's rectangle (-0.25, 0, 1.5, 1) is scaled by the
// viewport's size.
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_FullScreenSFX_System.h"

void Kelvo_FullScreenSFX_System::Platform_RenderFade(u32 uColour)
{
	Kelvo_Render::Platform_AllowFullScreenRendering();
	const f32 W = f32(Kelvo_Viewport::Width), H = f32(Kelvo_Viewport::Height);
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.Colour = uColour;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_NORMAL;
	rxQuad.TextureIndex = -1;
	rxQuad.SetRectXY(-0.25f * W, 0.0f, 1.5f * W, H);
	rxQuad.Render(true);
}
