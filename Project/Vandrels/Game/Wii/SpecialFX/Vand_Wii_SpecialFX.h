#pragma once
// The game's tagged meshes: animated models drawn in codes rather than lit colours. Every pixel of a
// model gets red = its texture's red (a palette index, read nearest), green = its vertex tag (0 while
// the model glows) and blue = the vertex blue (0x0F with the tag's flag, 0x04 without) plus the
// model's line identifier AND 7 times 16; the outline pass turns the codes into the picture.
//
// Hierarchy meshes draw from display lists built at load by the game's builder (one list per strip
// in the second memory bank, each vertex's tag colour written in the list), or vertex by vertex while
// "Wii.UseDisplayLists" is off; smooth skins are skinned on the processor and sent vertex by vertex,
// each vertex coloured by its skin element's tag. The eight strip descriptors are filled once by
// Initialize and patched (konst 1's blue, a stage count) just before each dispatch.
//
// Main thread only, inside the frame.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/TevDescriptor.h"

class Kelvo_GX_Hierarchy;
class Kelvo_GX_SmoothSkin;

class Vand_Wii_SpecialFX
{
public:
	// Material flags read by the tagged renders.
	static constexpr u32 kuMaterialNotDrawn = 0x80000;
	static constexpr u32 kuMaterialAlphaTested = 0x2;
	// Material project flag: an environment material drawn again filtered in palette colours.
	static constexpr u32 kuMaterialFiltered = 0x100;
	// Material project flag: a hierarchy strip drawn in the second translucent pass only.
	static constexpr u32 kuMaterialSecondPassOnly = 0x800;
	// Strip flag: an environment strip drawn again filtered and darkened.
	static constexpr u32 kuStripDarkened = 0x1;

	// What a model draws as: its tagged render, a translucent pass, or nothing.
	enum ModelRender
	{
		MODEL_TAGGED,
		MODEL_TRANSLUCENT_FIRST_PASS,
		MODEL_TRANSLUCENT_SECOND_PASS,
		MODEL_NOT_DRAWN,
	};

	// Installs the display-list builder, fills the eight strip descriptors and registers
	// "Wii.UseDisplayLists".
	static void Initialize();
	static void SetDynamicID(u32 uID) { s_uCurrentDynamicID = uID; }
	static void SetRenderWithGlow(bool bGlow) { s_bRenderWithGlow = bGlow; }
	// 0xRRGGBBAA: red 0, green the tag's low byte, blue 0x0F with the flag and 0x04 without, alpha 0.
	static constexpr u32 GetEncodedTagColour(int iTag, bool bFlag)
	{
		return (u32(iTag) & 0xFF) << 16 | (bFlag ? 0x0F00u : 0x0400u);
	}
	// The choice for a model of alpha fAlpha (tagged only at exactly 1 with an opaque skin) that fades
	// or not, from the translucent pass counter, the early flag of the outline pass and
	// "Rendering.DisableTranslucentObjects": in a replay after the first, a model draws only when it
	// fades exactly while the outline pass replays; the first pass in the first replay, the second in
	// the later ones.
	static ModelRender ChooseModelRender(f32 fAlpha, bool bOpaqueSkin, bool bFades);

	// Dispatches the opaque strip descriptor of the model (glow) and texture (alpha map bound) with the
	// model's line identifier in konst 1's blue; translucency off.
	static void SetupEntityTevStages();
	// The model's mesh (the hierarchy system's current skin) for the cameras of the mask with the
	// texture given (-1: each material's texture 0).
	static void RenderTaggedHierarchy(u32 uCamVisFlags, int iTextureIndex);
	static void RenderTaggedSmoothSkin(u32 uCamVisFlags, int iTextureIndex);
	// One strip of the skin's indices from the skinned workspace, each vertex's tag its element's.
	static void RenderTaggedSkinStrip(const Kelvo_GX_SmoothSkin* pxSkin);
	// The two translucent passes of the model's mesh for the cameras of the mask: pass 0 the first
	// (clearing, then tagging, under the alpha-tested coverage), pass 1 the second (the palette colours
	// blended with fAlpha; nothing at an alpha of 0 or below or NaN); any other pass draws nothing.
	static void RenderTranslucentSmoothSkin(u32 uCamVisFlags, int iTextureIndex, u32 uPass, f32 fAlpha);
	static void RenderTranslucentSkinStrip_FirstPass(const Kelvo_GX_SmoothSkin* pxSkin);
	static void RenderTranslucentSkinStrip_SecondPass(const Kelvo_GX_SmoothSkin* pxSkin, f32 fAlpha);
	static void RenderTranslucentHierarchy(u32 uCamVisFlags, u32 uPass, f32 fAlpha, int iTextureIndex);
	static void RenderTranslucentHierarchyStrip_FirstPass(const Kelvo_GX_Hierarchy* pxMesh, int iTextureIndex);
	static void RenderTranslucentHierarchyStrip_SecondPass(const Kelvo_GX_Hierarchy* pxMesh, f32 fAlpha, int iTextureIndex);
	// The second pass's alpha as a byte: 255 times the alpha, held to 0..255 (NaN gives 0).
	static u8 TranslucentAlphaByte(f32 fAlpha);

	// The filtered environment over the colourised frame, every active camera's drawn modules.
	static void RenderFilteredEnvironment();
	static void RenderFilteredModule(u32 uModule);

	// The display lists of a hierarchy mesh, one per strip, back to back in one block of the second
	// memory bank: the draw command (format 6 for export flags 6, else 1), the vertex count, each
	// vertex's position index, normal index (not with flags 6), tag colour and texture-coordinate
	// index, zero padding up to and past the next 32-byte boundary. No block for no strips.
	static void CreateHierarchyDisplayList(Kelvo_GX_Hierarchy* pxMesh, void** ppBlock, u32* puSize);
	// The bytes of a strip's list of n vertices.
	static u32 HierarchyListSize(const Kelvo_GX_Hierarchy& rxMesh, u32 n);
	// A hierarchy vertex's tag colour: from its own colour with export flags 6, else tag 0 without flag.
	static u32 HierarchyVertexColour(const Kelvo_GX_Hierarchy& rxMesh, u32 uVertex);

	static u32 s_uCurrentDynamicID;
	static bool s_bRenderWithGlow;
	static GXTlutObj g_xVandrelsPaletteTlutObj;

	static TevDescriptor s_TevDesc_RenderStrip;
	static TevDescriptor s_TevDesc_RenderStrip_AlphaTex;
	static TevDescriptor s_TevDesc_RenderStrip_Glow;
	static TevDescriptor s_TevDesc_RenderStrip_GlowAlphaTex;
	static TevDescriptor s_TevDesc_RenderStrip_Translucent1a;
	static TevDescriptor s_TevDesc_RenderStrip_Translucent1b;
	static TevDescriptor s_TevDesc_RenderStrip_Translucent1b_AlphaTex;
	static TevDescriptor s_TevDesc_RenderStrip_Translucent2;

private:
	static constexpr s32 kiNoMaterialYet = -2;

	static void SetupHierarchyForRender(const Kelvo_GX_Hierarchy* pxMesh);
	static void SetupHierarchyMatrix(u32 uBone);
	// Strip uStrip from its list or vertex by vertex; the cursor ends at the strip's end either way.
	static void PushHierarchyDataToGPU(const Kelvo_GX_Hierarchy* pxMesh, u32 uStrip, u32& ruCursor);
	// Colour channel 0 from the vertex colour, alpha channel 0 from its register, no lighting.
	static void SetupUnlitChannels();
	// Unlit channels, the skin's vertices posed for the cameras and its vertex description and arrays set.
	static void SetupSmoothSkinForRender(const Kelvo_GX_SmoothSkin* pxSkin, u32 uCamVisFlags);
	// Binds a model strip's texture (iTextureIndex, or the material's texture 0 for -1) nearest.
	static void BindModelTexture(s32 iMaterial, int iTextureIndex);
	// The same through the game palette, filtered.
	static void BindPaletteTexture(s32 iMaterial, int iTextureIndex);
};
