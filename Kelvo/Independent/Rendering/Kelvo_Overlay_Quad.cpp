#include "Kelvo/Independent/Rendering/Kelvo_Overlay_Quad.h"

void Kelvo_Overlay_Quad::SetRectXY(f32 fX, f32 fY, f32 fWidth, f32 fHeight)
{
	X[0] = X[3] = fX;
	X[1] = X[2] = fX + fWidth;
	Y[0] = Y[1] = fY;
	Y[2] = Y[3] = fY + fHeight;
	m_bNonRotated = true;
}

bool Kelvo_Overlay_Quad::Render(bool bReset)
{
	const bool bResult = Platform_Render();
	if (bReset)
	{
		m_eTextureOp = KELVO_TEXTUREOP_SINGLE_PASS;
		m_bGouraudShaded = false;
		m_bNonRotated = false;
	}
	return bResult;
}
