/*
 * Lays out a quad's four corners and texture coordinates and passes it to the platform to draw.
 * Both rectangle setters go round the corners in the same order, so the texture corners match the
 * quad's.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Overlay_Quad.h"

#include <cmath>

#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

int Kelvo_Overlay_Quad::s_iWhiteTexture = -1;

int Kelvo_Overlay_Quad::GetWhiteTexture()
{
	// The texture is requested on first use, and its index is kept for later calls.
	if (s_iWhiteTexture == -1)
	{
		s_iWhiteTexture = Kelvo_Texture_Management::AddTextureWithResetGroup(
			"white_pixel.tpl", Kelvo_Texture_Management::kuPersistentResetGroup, nullptr);
		Kelvo_Texture_Management::LoadTextures();
	}
	return s_iWhiteTexture;
}

void Kelvo_Overlay_Quad::SetRectXY(f32 x, f32 y, f32 w, f32 h)
{
	X[0] = x, Y[0] = y;
	X[1] = x + w, Y[1] = y;
	X[2] = x + w, Y[2] = y + h;
	X[3] = x, Y[3] = y + h;
	m_bNonRotated = true;
}

void Kelvo_Overlay_Quad::SetRectUV(f32 u, f32 v, f32 w, f32 h)
{
	U[0] = u, V[0] = v;
	U[1] = u + w, V[1] = v;
	U[2] = u + w, V[2] = v + h;
	U[3] = u, V[3] = v + h;
}

void Kelvo_Overlay_Quad::SetRotatedRectXY(f32 x, f32 y, f32 w, f32 h, f32 fAngle)
{
	const f32 s = std::sin(fAngle), c = std::cos(fAngle);
	// Here x and y are the centre, not a corner as in SetRectXY: a width of 10 spans -5 to 5
	// before the turn by fAngle, in radians.
	const f32 fLeft = -w / 2, fRight = w - w / 2, fTop = -h / 2, fBottom = h - h / 2;
	const f32 afDX[4] = {fLeft, fRight, fRight, fLeft}, afDY[4] = {fTop, fTop, fBottom, fBottom};
	for (int i = 0; i < 4; ++i)
	{
		X[i] = x + c * afDX[i] - s * afDY[i];
		Y[i] = y + s * afDX[i] + c * afDY[i];
	}
	m_bNonRotated = false;
}

bool Kelvo_Overlay_Quad::Render(bool bReset)
{
	const bool bDrawn = Platform_Render();
	// The reset must follow the draw, which would otherwise lose these settings; the corners are
	// kept.
	if (bReset)
	{
		m_eTextureOp = KELVO_TEXTUREOP_SINGLE_PASS;
		m_bGouraudShaded = false;
		m_bNonRotated = false;
	}
	return bDrawn;
}
