// The console's corona drawing: one camera-facing square a corona and camera, tinted by its colour at
// an intensity of 64 when its direction faces away from the camera, up to 255 when it points straight
// at it, blended as a glow over the scene without writing depth.
#include <cmath>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

namespace
{
// Rounding first and clamping before the cast keeps the result a valid byte: 254.5 rounds to 255,
// and a negative product gives 0 instead of an out-of-range conversion to unsigned.
u32 ColourByte(f32 f)
{
	const f32 fRounded = std::round(f); // halves away from zero
	return fRounded <= 0.0f ? 0u : fRounded >= 255.0f ? 255u : u32(fRounded);
}

// The channels are fractions and the intensity carries the scale up to 255, so a red of 0.5 at
// intensity 255 gives 127.5 and is stored as 128 in the top byte. The low byte, alpha, stays at
// full.
u32 PackedColour(const Kelvo_Corona& rxCorona, f32 fIntensity)
{
	return ColourByte(fIntensity * rxCorona.m_fRed) << 24 | ColourByte(fIntensity * rxCorona.m_fGreen) << 16 |
		   ColourByte(fIntensity * rxCorona.m_fBlue) << 8 | 0xFFu;
}

// 64 facing away, 64 + 191 k as the direction turns to the camera (k the cosine between them).
f32 Intensity(const Kelvo_Corona& rxCorona)
{
	Kelvo_Vector_3 t = Kelvo_Camera::GetPosition() - rxCorona.m_xPosition;
	const f32 fLength = std::sqrt(t * t);
	// With the camera exactly on the corona t stays zero, so k is 0 and the intensity falls to 64
	// rather than dividing by zero.
	if (fLength != 0.0f)
		t = t * (1.0f / fLength);
	// k is a cosine only while m_xDirection has unit length; a longer one lifts the intensity past
	// 255, where ColourByte clamps each channel. At k = 0.5 the result is 159.5.
	const f32 k = rxCorona.m_xDirection * t;
	return k < 0.0f ? 64.0f : 64.0f + 191.0f * k;
}

void Vertex(const Kelvo_Vector_3& p, u32 uColour, f32 s, f32 t)
{
	GXPosition3f32(p.x, p.y, p.z);
	GXColor1u32(uColour);
	GXTexCoord2f32(s, t);
}

void DrawSquare(const Kelvo_Corona& rxCorona)
{
	// Both the axes here and the position in Intensity come from the current camera, so the camera
	// index has to be set before this is called.
	const Kelvo_Matrix_3x3& rxOrientation = Kelvo_Camera::GetCurrentCamera().Orientation;
	// r and u are half edges, so the square measures two radii across.
	const Kelvo_Vector_3 r = rxOrientation.GetColumn1() * rxCorona.m_fRadius;
	const Kelvo_Vector_3 u = rxOrientation.GetColumn2() * rxCorona.m_fRadius;
	const Kelvo_Vector_3& p = rxCorona.m_xPosition;
	const u32 uColour = PackedColour(rxCorona, Intensity(rxCorona));
	GXBegin(GX_TRIANGLEFAN, GX_VTXFMT3, 4);
	Vertex(p - r + u, uColour, 0.0f, 1.0f);
	Vertex(p + r + u, uColour, 1.0f, 1.0f);
	Vertex(p + r - u, uColour, 1.0f, 0.0f);
	Vertex(p - r - u, uColour, 0.0f, 0.0f);
	GXEnd();
	Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER] += 2;
	Kelvo_Render::s_iNumTriPassesRendered += 2;
}
} // namespace

void Kelvo_Corona_System::Platform_Initialise() {}
void Kelvo_Corona_System::Platform_Shutdown() {}

// Sets the state that all the coronas share. Platform_RenderCorona changes only the texture and
// the camera, so this has to run before the first corona.
void Kelvo_Corona_System::Platform_RenderStart()
{
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.SetTextureOpMode(KELVO_TEXTUREOP_SINGLE_PASS);
	rxStates.RequestCullMode(KELVO_CULLMODE_NONE);
	rxStates.RequestZBufferEnabled(true);
	rxStates.RequestZBufferWriteEnabled(false);
	rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_GLOWING);
	if (rxStates.AlphaTest || rxStates.m_iAlphaTestRef != 10)
		rxStates.RequestAlphaTest(false, 10);
	GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetNumChans(1);
	GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
	GXSetTexCoordGen2(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
	GXSetNumTexGens(1);
	GXSetNumTevStages(1);
	GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
}

void Kelvo_Corona_System::Platform_RenderCorona(const Kelvo_Corona& rxCorona, u8 ucCameraMask)
{
	// The request comes before the test because the count of loaded textures is read for its
	// outcome; a corona without a texture is not drawn at all.
	Kelvo_Render::CurrentStates.RequestTextureIndex(0, rxCorona.m_iTextureIndex);
	if (rxCorona.m_iTextureIndex == Kelvo_Render_States::kiNotTracked || Kelvo_GX::s_cTexturesLoaded == 0)
		return;
	for (u32 c = 0; c < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
	{
		// Bit c stands for camera slot c, so a mask of 5 draws for slots 0 and 2.
		if (!(ucCameraMask & (1u << c)))
			continue;
		Kelvo_Camera::SetCameraIndex(c);
		Kelvo_Render::Platform_ApplyCameraSettings();
		DrawSquare(rxCorona);
	}
}

void Kelvo_Corona_System::Platform_RenderEnd() { Kelvo_Render::CurrentStates.RequestZBufferWriteEnabled(true); }
