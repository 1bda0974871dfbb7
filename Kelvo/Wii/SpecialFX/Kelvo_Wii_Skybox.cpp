/*
 * Draws the sky as a textured cube of six faces centred on each active camera. DoRenderSetup has
 * to run first: it resolves the face textures and writes the turned corners into a shared array,
 * which the graphics hardware later reads by index. Render then sets the states once and, for each
 * active camera, applies its settings and draws the faces that have a texture. The cube is pushed
 * to the far end of the depth range and writes no depth, so its small size does not matter. At the
 * end Render restores the matrix slot and depth offset that it changed.
 */
#include "Kelvo/Wii/SpecialFX/Kelvo_Wii_Skybox.h"

#include <cmath>

#include "Host/GX/GX.h"
#include "Host/MTX/mtx.h"
#include "Host/OS/OSCache.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

// A negative index means that the face has no texture, and DrawFaces leaves it out.
int Kelvo_Wii_Skybox::s_aiSkyBoxTextureIndex[Kelvo_Skybox::kuNumberOfFaces] = {-1, -1, -1, -1, -1, -1};
// The hardware fetches the corners straight from this memory, so its layout must match the 12 byte
// stride given to GXSetArray, and changes must be flushed from the cache.
Kelvo_BE<f32> Kelvo_Wii_Skybox::s_axVertices[8][3];

namespace
{
// The unit cube's corners, indexed by the faces below.
constexpr f32 kaafCorners[8][3] = {{-1, 1, 1},	 {-1, 1, -1}, {1, 1, -1},	{1, 1, 1},
								   {-1, -1, -1}, {1, -1, -1}, {1, -1, 1},	{-1, -1, 1}};
// Each face slot's corners in drawing order.
constexpr u8 kaaucFaces[Kelvo_Skybox::kuNumberOfFaces][4] = {
	{0, 1, 2, 3}, // top
	{1, 4, 5, 2}, // side -z
	{2, 5, 6, 3}, // side +x
	{3, 6, 7, 0}, // side +z
	{0, 7, 4, 1}, // side -x
	{4, 7, 6, 5}, // underside
};
constexpr f32 kaafTexCoords[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};

// The slot whose name a face shows: the back and right faces may show their opposites' textures.
u32 NameSlot(u32 uFace)
{
	if (uFace == 2 && Kelvo_Skybox::s_bBackTextureIsFrontUpsideDown)
		return 1;
	if (uFace == 4 && Kelvo_Skybox::s_bRightTextureIsLeftUpsideDown)
		return 3;
	return uFace;
}

void SetUpStates()
{
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestCullMode(KELVO_CULLMODE_NONE);
	rxStates.RequestZBufferEnabled(true);
	rxStates.RequestZBufferWriteEnabled(false);
	rxStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
	rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
	// The offset of 1 moves the cube's depth to the far end; one unit from the camera it would
	// otherwise pass the depth test in front of scenery already drawn.
	GXSetZScaleOffset(1.0f, 1.0f);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_INDEX8);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	GXSetArray(GX_VA_POS, Kelvo_Wii_Skybox::s_axVertices, 12);
	// The corners may have been rewritten since the last drawing, so vertices cached from the old
	// contents are dropped.
	GXInvalidateVtxCache();
	GXSetNumChans(1);
	GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXSetNumTexGens(1);
	GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
	GXSetCurrentMtx(GX_PNMTX1);
}

void DrawFaces()
{
	const Kelvo_Vector_3& p = Kelvo_Camera::GetPosition();
	for (u32 uFace = 0; uFace < Kelvo_Skybox::kuNumberOfFaces; ++uFace)
	{
		const int iTexture = Kelvo_Wii_Skybox::s_aiSkyBoxTextureIndex[uFace];
		Kelvo_Render::CurrentStates.RequestTextureIndex(0, iTexture < 0 ? Kelvo_Render_States::kiNotTracked : iTexture);
		if (iTexture < 0 || Kelvo_GX::s_cTexturesLoaded == 0)
			continue;
		// The cube is moved to the camera before the view is applied, which cancels the view's
		// translation and leaves only its rotation. The sky therefore turns with the camera but
		// never comes nearer.
		Mtx xAtCamera, xModelView;
		MTXTrans(xAtCamera, p.x, p.y, p.z);
		MTXConcat(Kelvo_GX::s_xViewMatrix, xAtCamera, xModelView);
		GXLoadPosMtxImm(xModelView, GX_PNMTX1);
		GXBegin(GX_TRIANGLEFAN, GX_VTXFMT3, 4);
		for (u32 v = 0; v < 4; ++v)
		{
			GXPosition1x8(kaaucFaces[uFace][v]);
			// White leaves the texture's colours unchanged under GX_MODULATE.
			GXColor1u32(0xFFFFFFFFu);
			GXTexCoord2f32(kaafTexCoords[v][0], kaafTexCoords[v][1]);
		}
		GXEnd();
	}
}
} // namespace

void Kelvo_Skybox::Platform_Initialise() {}
void Kelvo_Skybox::Platform_Reset() {}
void Kelvo_Skybox::Platform_Shutdown() {}
void Kelvo_Skybox::Platform_DoRenderSetup() { Kelvo_Wii_Skybox::DoRenderSetup(); }
void Kelvo_Skybox::Platform_Render() { Kelvo_Wii_Skybox::Render(); }
bool Kelvo_Skybox::Platform_ShouldChangeFogForSkyboxObjects() { return true; }

void Kelvo_Wii_Skybox::DoRenderSetup()
{
	for (u32 uFace = 0; uFace < Kelvo_Skybox::kuNumberOfFaces; ++uFace)
		s_aiSkyBoxTextureIndex[uFace] = Kelvo_Texture_Management::AddTextureWithResetGroup(
			Kelvo_Skybox::s_axTextureName[NameSlot(uFace)].Buffer, Kelvo_Texture_Management::s_uCurResetGroup, nullptr);
	// Called once all six names have been added, so that one load serves every face.
	Kelvo_Texture_Management::LoadTextures();
	const f32 a = Kelvo_Skybox::s_fOrientationAroundYAxis, c = std::cos(a), s = std::sin(a);
	for (u32 i = 0; i < 8; ++i)
	{
		// Turns the corner around the y axis, leaving its height alone: at a quarter turn (1, 1,
		// 1) goes to (1, 1, -1).
		const f32 x = kaafCorners[i][0], y = kaafCorners[i][1], z = kaafCorners[i][2];
		s_axVertices[i][0] = x * c + z * s;
		s_axVertices[i][1] = y;
		s_axVertices[i][2] = z * c - x * s;
	}
	// Writes the corners out of the processor's cache to main memory, where the graphics hardware
	// reads them; without it stale corners could be drawn.
	DCFlushRange(s_axVertices, sizeof(s_axVertices));
}

void Kelvo_Wii_Skybox::Render()
{
	SetUpStates();
	for (u32 c = 0; s32(c) < Kelvo_Camera::GetNumberOfCameras() && c < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
	{
		if (!Kelvo_Camera::IsCameraActive(c))
			continue;
		// The camera has to be selected and applied before DrawFaces, which reads its position and
		// the view matrix.
		Kelvo_Camera::SetCameraIndex(c);
		Kelvo_Render::Platform_ApplyCameraSettings();
		DrawFaces();
	}
	GXSetCurrentMtx(GX_PNMTX0);
	GXSetZScaleOffset(1.0f, 0.0f);
}
