#pragma once
// A 2D quad in screen pixels: four corners with texture coordinates, one colour (or four), a texture
// and a translucency mode. The renderer keeps one shared scratch quad (Kelvo_Render::Overlay) that
// the console, debug text, fonts, menus and the HUD fill and draw.
#include "Kelvo/Independent/Rendering/Kelvo_Render_States.h"

class Kelvo_Overlay_Quad
{
public:
	f32 X[4] = {}, Y[4] = {}, U[4] = {}, V[4] = {};
	union
	{
		u32 Colour; // ARGB
		u32 GouraudColour[4] = {};
	};
	int TextureIndex = -1; // -1 none, -2 bound by the caller outside the render-state cache
	KELVO_TRANSLUCENCY_MODE TranslucencyMode = KELVO_TRANSLUCENCY_OFF;
	KELVO_TEXTUREOP_ID m_eTextureOp = KELVO_TEXTUREOP_SINGLE_PASS;
	bool m_bGouraudShaded = false;
	bool m_bNonRotated = false;

	// Corners (x, y), (x + w, y), (x + w, y + h), (x, y + h); the quad is marked non-rotated.
	void SetRectXY(f32 fX, f32 fY, f32 fWidth, f32 fHeight);
	// Draws the quad; with bReset the texture operation and both flags go back to their defaults
	// afterwards, else they stay for the next draw of the same quad. Answers the platform's result.
	bool Render(bool bReset);
	// The platform's draw. Binding a texture comes with the texture registry; until then no texture
	// map is loaded, and a quad without one draws nothing.
	bool Platform_Render();
};
