#pragma once
// The platform half of the game's look (Vand_SpecialFX's Platform_ members, in
// Vand_Platform_SpecialFX.cpp, and the screen passes, in Vand_Platform_SpecialFX_Screen.cpp): its
// state, which the tagged and translucent renders read and the tests look into.
#include "Host/GX/GXStruct.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

// The texture index of "gradientgb.tpl" (texel (x, y) = (0, x, y)), through which the environment's
// vertex colours become its tags; -1 until registered.
extern int g_iGradientGBTexture;
// Set only while the outline pass replays the translucent list.
extern bool s_bEarlyTranslucentObjectRender;
// "Rendering.ForceFadeOutFlag": every translucent model fades (on by default).
extern bool s_bForceFadeOutFlag;
// "Rendering.DisableTranslucentObjects": translucent models are not drawn (off by default).
extern bool s_bDisableTranslucentObjects;

// The screen passes' console variables (registered in this order by Vand_RegisterScreenVariables,
// with the two above between the mask threshold and the blur).
extern bool s_bDebugRenderLines;		// the green/blue copy shown, the rest of the pass skipped
extern bool s_bDisableFilteredTextures; // no filtered environment
extern bool s_bDisableSecondPass;		// no ink lines
extern bool s_bDepthFadeLines;			// lines fade out with view distance (on)
extern bool s_bMaskLines;				// no line where the mask test passes (on)
extern bool s_bShowOutlineMask;			// the mask instead of the lines
extern unsigned int s_uMaskThreshold;	// 0..255, 128
extern f32 s_fGlowBlurAmount;			// 1..500 texels of 640, 2; read at start-up only
extern f32 s_fGlowIntensity;			// 0..5, 2; each of the seven taps weighs a seventh
extern bool s_bShowGlowMask;			// the glow texture drawn after the composite

// The screen buffers (32-byte aligned, null before start-up and after shutdown) and their textures:
// the red copy (palette indices, read through palette slot 0), the green/blue copy (read as RGB5A3;
// allocated four bytes a texel though the copy fills two), the depth copy (read as IA8), the
// depth-fade table (I8, 256 x 256), the halved glow copy (IA8, 320 x 240, linear) and the palette.
extern u8* g_pcRBuffer;
extern u32* g_puRGBABuffer;
extern u16* g_pusZBuffer;
extern u8* g_pucZMappingBuffer;
extern u8* g_pucGlowBuffer;
extern u16* g_pusVandrelsPaletteBuffer;
extern GXTexObj g_xRTexObj, g_xRGBATexObj, g_xZTexObj, g_xZMappingTexObj, g_xGlowTexObj;
// The pixel, its right neighbour, its lower neighbour; the blur taps (0-5 along S, 6-11 along T).
extern f32 g_xMtxUnit[3][4], g_xTexMtx1[3][4], g_xTexMtx2[3][4];
extern f32 g_xTexBlurs[12][3][4];

// Told the name of each screen pass as it begins and nullptr after the last (the benchmarks time
// them); null by default.
extern void (*g_pfnScreenPassObserver)(const char* szPass);
// The glow mask, the ink lines and the glow composite are drawn only where their taps can reach glow or
// a change of texel (elsewhere the mask is black, and the lines and the composite leave the picture as
// it is); set, they are drawn over the whole screen, the reference the parts give bit for bit (for
// tests). Clear by default.
extern bool g_bScreenPassesWhole;

// Start-up of the screen passes: the buffers, texture objects, palette, depth-fade table, matrices
// (the blur from "Rendering.GlowBlurAmount" as it is now) and the five screen descriptors.
void Vand_InitialiseScreenPasses();
void Vand_RegisterScreenVariables();
// The depth-fade table's texel for a 16-bit depth: 0 near, 255 from a view distance of 150 on.
u8 Vand_DepthFade(u16 usZ);
// Palette entry i as RGB565.
u16 Vand_PaletteEntry565(u32 uEntry);
// Indirect matrix 0 as the depth fade reads it: the depth texel's two bytes halved into coordinates.
void Vand_LoadDepthFadeMatrix();
