// The HOME-button menu's end of the frame: the opening and closing steps of the menu's state, the menu
// drawn by its library, and the prohibited icon with its fades.
#include "Host/GX/GX.h"
#include "Host/MTX/mtx.h"
#include "Host/OS/OSTime.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

namespace
{
constexpr u32 kuTicksPerMillisecond = OS_BUS_CLOCK / 4000;
constexpr u32 kuFadeMilliseconds = 250;
constexpr u32 kuShownMilliseconds = 1000;
constexpr f32 kfAlphaScale = 255.9f;

// Alpha of a fade t milliseconds from its start (fading in) or from its end (fading out).
u8 FadeAlpha(u32 uMilliseconds) { return static_cast<u8>(kfAlphaScale * static_cast<f32>(uMilliseconds) / kuFadeMilliseconds); }

// The library and the icon bind textures to map 0 outside the render-state cache: the next request of
// stage 0 binds again.
void ForgetStage0() { Kelvo_Render::CurrentStates.RequestTextureIndex(0, Kelvo_Render_States::kiNotTracked); }
} // namespace

void Kelvo_Wii_HomeButtonMenu::Render()
{
	if (!(m_uState & STATE_FORBIDDEN))
	{
		switch (m_uState & STATE_MASK)
		{
		case STATE_OPENING:
			m_uState = STATE_OPEN;
			break;
		case STATE_CLOSING:
			m_uState = STATE_CLOSED;
			break;
		case STATE_OPEN:
			RenderMenu();
			break;
		default:
			break;
		}
		return;
	}
	if (m_uBanIconMode != BAN_ICON_HIDDEN)
		RenderBanIcon();
}

// Fading in for 250 ms, shown for 1000 ms, fading out for 250 ms; each phase starts its own clock.
void Kelvo_Wii_HomeButtonMenu::RenderBanIcon()
{
	const OSTick xNow = OSGetTick();
	const u32 uMilliseconds = (xNow - m_xBanIconTime) / kuTicksPerMillisecond;
	u8 ucAlpha = 255;
	if (m_uBanIconMode == BAN_ICON_FADING_IN)
	{
		ucAlpha = uMilliseconds >= kuFadeMilliseconds ? 255 : FadeAlpha(uMilliseconds);
		if (uMilliseconds >= kuFadeMilliseconds)
		{
			m_uBanIconMode = BAN_ICON_SHOWN;
			m_xBanIconTime = xNow;
		}
	}
	else if (m_uBanIconMode == BAN_ICON_SHOWN && uMilliseconds >= kuShownMilliseconds)
	{
		m_uBanIconMode = BAN_ICON_FADING_OUT;
		m_xBanIconTime = xNow;
	}
	else if (m_uBanIconMode == BAN_ICON_FADING_OUT)
	{
		ucAlpha = uMilliseconds >= kuFadeMilliseconds ? 0 : FadeAlpha(kuFadeMilliseconds - uMilliseconds);
		if (uMilliseconds >= kuFadeMilliseconds)
			m_uBanIconMode = BAN_ICON_HIDDEN;
	}
	DrawBanIcon(ucAlpha);
}

// The 640 x 480 picture with the origin at its centre and y up, near 0 and far 500.
void Kelvo_Wii_HomeButtonMenu::SetScreenSpace()
{
	GXSetViewport(0.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f);
	GXSetScissor(0, 0, 640, 480);
	Mtx44 xOrtho;
	MTXOrtho(xOrtho, 240.0f, -240.0f, -320.0f, 320.0f, 0.0f, 500.0f);
	GXSetProjection(xOrtho, GX_ORTHOGRAPHIC);
}

// The state the library draws in, then the engine's vertex formats again. The position matrix goes
// back to slot 0 afterwards, where the engine keeps its view: left on the identity, every later frame
// would draw its 3D scene untransformed.
void Kelvo_Wii_HomeButtonMenu::RenderMenu()
{
	GXClearVtxDesc();
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_POS, GX_POS_XY, GX_F32, 0);
	GXSetVtxAttrFmt(GX_VTXFMT4, GX_VA_CLR0, GX_CLR_RGB, GX_RGB8, 0);
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	GXSetNumChans(1);
	GXSetNumTexGens(0);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
	GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
	GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
	GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
	GXSetCurrentMtx(GX_IDENTITY);
	SetScreenSpace();
	HBMUpdateSound();
	HBMDraw();
	Kelvo_GX::RestoreVertexFormats(GX_VTXFMT4);
	GXSetCurrentMtx(GX_PNMTX0);
	ForgetStage0();
}

// The icon's first texture as a 28 x 28 square near the lower right corner, its alpha times ucAlpha.
// Nothing is drawn when the icon did not load.
void Kelvo_Wii_HomeButtonMenu::DrawBanIcon(u8 ucAlpha)
{
	GXTexObj xIcon;
	if (!m_xIconTpl || !TPLGetGXTexObjFromPalette(&m_xIconPalette, &xIcon, 0))
		return;
	GXClearVtxDesc();
	GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_POS, GX_POS_XY, GX_S16, 0);
	GXSetVtxAttrFmt(GX_VTXFMT5, GX_VA_TEX0, GX_TEX_ST, GX_S16, 0);
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetNumChans(1);
	GXSetNumTexGens(1);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
	GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_KONST, GX_CA_ZERO);
	GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
	GXSetTevKColor(GX_KCOLOR0, GXColor{255, 255, 255, ucAlpha});
	GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
	GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
	GXSetZMode(GX_FALSE, GX_LEQUAL, GX_FALSE);
	GXLoadTexObj(&xIcon, GX_TEXMAP0);
	GXSetCurrentMtx(GX_IDENTITY);
	SetScreenSpace();
	GXBegin(GX_QUADS, GX_VTXFMT5, 4);
	GXPosition2s16(300, -220);
	GXTexCoord2s16(0, 1);
	GXPosition2s16(300, -192);
	GXTexCoord2s16(0, 0);
	GXPosition2s16(272, -192);
	GXTexCoord2s16(1, 0);
	GXPosition2s16(272, -220);
	GXTexCoord2s16(1, 1);
	GXEnd();
	GXSetCurrentMtx(GX_PNMTX0);
	ForgetStage0();
}
