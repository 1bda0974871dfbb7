/*
 * Sets the shared overlay quad's rectangle, colour, texture and blending, then draws it; the
 * settings remain, so the quad's next user must set its own.
 */
#include "Kelvo/Independent/Debugging/Kelvo_DebugRectangle.h"

#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

void Kelvo_DrawDebugRectangle(f32 fX, f32 fY, f32 fWidth, f32 fHeight, u32 uColour, KELVO_TRANSLUCENCY_MODE eMode)
{
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.SetRectXY(fX, fY, fWidth, fHeight);
	rxQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
	rxQuad.Colour = uColour;
	rxQuad.TextureIndex = -1;
	rxQuad.TranslucencyMode = eMode;
	rxQuad.Render(true);
}
