/*
 * Keeps the static world's geometry in static fields, frees it and draws it. Drawing starts with
 * RenderSetup, which fixes the lighting channels, depth and cull states and the vertex
 * description. ForEachDrawnModule then picks the meshes for each active camera, and each mesh sets
 * its lighting and arrays before its strips are drawn. The loader fills the static fields, and
 * Shutdown empties them again, so the pointers and counts must change together.
 */
#include "Kelvo/Wii/Rendering/Kelvo_GX_Environment.h"

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Animation/Kelvo_TextureAnimationOutput.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

u32 Kelvo_GX_Environment::s_uNumberOfMeshes = 0;
Kelvo_GX_Env_Mesh* Kelvo_GX_Environment::s_pxMeshStorage = nullptr;
u8* Kelvo_GX_Environment::s_pxAllPositions = nullptr;
u8* Kelvo_GX_Environment::s_psAllTexCoords = nullptr;
u8* Kelvo_GX_Environment::s_pcAllColours = nullptr;
u16* Kelvo_GX_Environment::s_pusAllPosMaps = nullptr;
u8* Kelvo_GX_Environment::s_pucAllNormals = nullptr;
u16* Kelvo_GX_Environment::s_pusAllCmpIndices = nullptr;
u32 Kelvo_GX_Environment::s_uNormalTableEntries = 0;
u8* Kelvo_GX_Environment::s_pxNormalTable = nullptr;
u32 Kelvo_GX_Environment::s_uExportFlags = 0;
u8* Kelvo_GX_Environment::s_pDisplayListMem = nullptr;
u32 Kelvo_GX_Environment::s_uDisplayListMaxSize = 0;
bool Kelvo_GX_Environment::s_bInitialised = false;
int Kelvo_GX_Environment::s_iAttenuationMap = -1;
Kelvo_Vector_3 Kelvo_GX_Environment::s_xMeshPos(0.0f, 0.0f, 0.0f);
const u8* Kelvo_GX_Environment::s_pucNormalIndices = nullptr;
const u16* Kelvo_GX_Environment::s_pusPositionMap = nullptr;
bool dbg_bUseDisplayLists = true;

namespace
{
// Takes the pointer by reference so that the static field itself ends up null and a later Shutdown
// cannot free the block twice.
template <class T> void FreeMem2(T*& rp)
{
	if (rp)
		Kelvo_Wii_MEM2::Free(rp);
	rp = nullptr;
}
template <class T> void FreeHeap(T*& rp)
{
	delete[] rp;
	rp = nullptr;
}
} // namespace

void Kelvo_GX_Environment::Reset()
{
	if (s_bInitialised)
		Shutdown();
}

// Each block goes back to where it came from: FreeMem2 for the second bank, FreeHeap for arrays
// made with new[]. Moving an array to the other bank means changing its line here too.
void Kelvo_GX_Environment::Shutdown()
{
	if (!s_bInitialised)
		return;
	FreeMem2(s_pxNormalTable);
	FreeMem2(s_pxAllPositions);
	FreeMem2(s_psAllTexCoords);
	FreeMem2(s_pcAllColours);
	FreeHeap(s_pusAllPosMaps);
	FreeHeap(s_pucAllNormals);
	FreeHeap(s_pusAllCmpIndices);
	FreeHeap(s_pxMeshStorage);
	FreeMem2(s_pDisplayListMem);
	s_uNumberOfMeshes = 0;
	s_uNormalTableEntries = 0;
	s_uDisplayListMaxSize = 0;
	s_pucNormalIndices = nullptr;
	s_pusPositionMap = nullptr;
	s_bInitialised = false;
}

void Kelvo_GX_Environment::RenderSetup()
{
	GXLightObj xLight0{};
	GXInitLightColor(&xLight0, GXColor{0, 0, 0, 0});
	GXInitLightPos(&xLight0, 0.0f, 0.0f, 0.0f);
	GXInitLightDir(&xLight0, 1.0f, 0.0f, 0.0f);
	GXInitLightDistAttn(&xLight0, 1.0f, 0.05f, GX_DA_OFF);
	GXLoadLightObjImm(&xLight0, GX_LIGHT0);
	// Channel 0: the vertex colour (light 0 is black). Channel 1: lights 1-3's diffuse terms, one per
	// colour component, over a grey ambient.
	GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_VTX, GX_SRC_REG, GX_LIGHT0, GX_DF_NONE, GX_AF_NONE);
	GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 0, 0});
	// The vertex colour enters as the ambient term, so with black added by light 0 and a white
	// material it comes out unchanged.
	GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 255, 255});
	GXSetChanCtrl(GX_COLOR1, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT1 | GX_LIGHT2 | GX_LIGHT3, GX_DF_SIGN, GX_AF_NONE);
	// GX_DF_SIGN keeps the sign of the diffuse term, so a light behind a surface takes away from
	// this ambient 64 instead of adding nothing.
	GXSetChanAmbColor(GX_COLOR1A1, GXColor{64, 64, 64, 64});
	GXSetChanMatColor(GX_COLOR1A1, GXColor{255, 255, 255, 255});
	GXSetChanCtrl(GX_ALPHA0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXSetChanCtrl(GX_ALPHA1, GX_FALSE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	GXSetNumChans(2);

	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	rxStates.RequestCullMode(KELVO_CULLMODE_CCW);
	rxStates.RequestZBufferEnabled(true);
	rxStates.RequestZBufferWriteEnabled(true);
	rxStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
	// Format 0's colours are set at every draw: a library drawing between loads (the HOME-button menu)
	// sets format 0 for itself. Colours are kept as 8-bit R, G, B, whatever the file held.
	GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGB, GX_RGB8, 0);
	// Starts from an empty description, so attributes enabled by other drawing cannot remain. The
	// index widths below must match the bytes in the display lists: 2 + 1 + 2 + 2 = 7 with
	// normals, 6 without.
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
	if (Kelvo_GX::s_bWireFrame)
	{
		// Position and colour, both by index, as the strips are then sent one vertex at a time.
		rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_NORMAL);
		GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
		GXSetNumChans(1);
		GXSetNumTexGens(0);
		GXSetNumTevStages(1);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
		GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
		// Leaves before normals and texture coordinates are described, so a wireframe vertex has
		// just two indices.
		return;
	}
	rxStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
	if (HasNormals())
		GXSetVtxDesc(GX_VA_NRM, GX_INDEX8);
	GXSetVtxDesc(GX_VA_CLR0, GX_INDEX16);
	GXSetVtxDesc(GX_VA_TEX0, GX_INDEX16);
	GXSetNumTexGens(1);
}

void Kelvo_GX_Environment::ForEachDrawnModule(const Kelvo_Module_Handler& rxHandler, void (*pfnModule)(u32 uModule))
{
	if (!rxHandler.HasLists())
		return;
	for (s32 c = 0; c < Kelvo_Camera::GetNumberOfCameras(); ++c)
	{
		if (!Kelvo_Camera::IsCameraActive(u32(c)))
			continue;
		// The camera is selected before its bit is read, as the render list test below depends on
		// that bit.
		Kelvo_Camera::SetCameraIndex(u32(c));
		Kelvo_Render::ApplyCameraSettings();
		const u8 ucBit = Kelvo_Camera::s_ucCameraIndexBitFlag;
		// A module without a mesh of its own draws nothing.
		for (s32 m = 0; m < rxHandler.NumberOfModules; ++m)
			if ((rxHandler.RenderList[m] & ucBit) && u32(m) < s_uNumberOfMeshes)
				pfnModule(u32(m));
	}
}

void Kelvo_GX_Environment::Render()
{
	RenderSetup();
	// The lambda captures nothing, which lets it convert to the plain function pointer that
	// ForEachDrawnModule takes.
	ForEachDrawnModule(Kelvo_Module_System::s_xHandler, [](u32 m) {
		const Kelvo_GX_Env_Mesh& rxMesh = s_pxMeshStorage[m];
		const u32 p = rxMesh.SetupLighting();
		rxMesh.SetupArrays(m);
		for (u32 s = 0; s < rxMesh.m_uNumberOfStrips; ++s)
		{
			const Kelvo_GX_Env_Tristrip& rxStrip = rxMesh.m_pxStrips[s];
			const s32 iMaterial = s32(rxStrip.m_iMaterialID);
			const Kelvo_Material* pxMaterial = Kelvo_Material_System::GetMaterial(iMaterial);
			// No material gives flags 0. An animated material is asked for its flags at every
			// draw, while others use their stored ones.
			const u32 uFlags = !pxMaterial				? 0
							   : pxMaterial->m_uAnimHash ? Kelvo_Material_System::GetAnimatedMaterialFlags(pxMaterial)
														  : pxMaterial->m_uMaterialFlags;
			Kelvo_Render::CurrentStates.RequestTextureIndex(0, Kelvo_Material_System::GetTextureID(iMaterial, 0));
			Kelvo_TextureAnimationOutput xAnimation;
			const bool bAnimated = Kelvo_Material_System::GetTextureAnimationState(iMaterial, nullptr, &xAnimation) != 0;
			Kelvo_GX::InitialiseTevStages(uFlags, 3 * p, 2 * p, bAnimated ? &xAnimation : nullptr);
			rxStrip.Render(true);
		}
	});
}
