#pragma once
// A 2D quad in screen pixels: four corners running clockwise from the top left (y grows downwards)
// with texture coordinates, one colour (or four), a texture and a translucency mode: the renderer's
// one flat primitive. The renderer keeps one shared scratch quad (Kelvo_Render::Overlay) that the
// console, debug text, fonts, menus and the HUD fill and draw. Its drawing is the platform's
// (Platform_Render), which uses the single colour: the four corner colours are not used on this
// platform.
#include "Kelvo/Independent/Rendering/Kelvo_Render_States.h"

class Kelvo_Overlay_Quad
{
public:
	static constexpr int kiBoundByCaller = -2;

	// Corners (x, y), (x + w, y), (x + w, y + h), (x, y + h), an axis-aligned rectangle (mirrored for a
	// negative size).
	void SetRectXY(f32 x, f32 y, f32 w, f32 h);
	void SetRectUV(f32 u, f32 v, f32 w, f32 h);
	// A w x h rectangle centred on (x, y), turned clockwise on screen by fAngle radians; the texture
	// coordinates are kept.
	void SetRotatedRectXY(f32 x, f32 y, f32 w, f32 h, f32 fAngle);
	// Draws the quad; with bReset its texture op and both flags go back to their defaults afterwards
	// (a shadow pass draws without, then the same quad again). The platform's answer: drawn or not.
	bool Render(bool bReset);
	bool Platform_Render();

	// The persistent white texture quads without a texture draw with: registered on the first draw
	// of the run (-1 until then), in reset group 1.
	static int s_iWhiteTexture;
	// Its index, registered and loaded on the first call; for any renderer that needs a plain white map.
	static int GetWhiteTexture();

	f32 X[4] = {}, Y[4] = {}, U[4] = {}, V[4] = {};
	union
	{
		u32 Colour; // ARGB
		u32 GouraudColour[4] = {};
	};
	int TextureIndex = -1; // -1 none (white), -2 bound by the caller outside the render-state cache
	KELVO_TRANSLUCENCY_MODE TranslucencyMode = KELVO_TRANSLUCENCY_OFF;
	KELVO_TEXTUREOP_ID m_eTextureOp = KELVO_TEXTUREOP_SINGLE_PASS;
	bool m_bGouraudShaded = false;
	bool m_bNonRotated = false;
};
