// The render front end's platform half: the GX layer's start-up and frame, the frame-start states,
// overlay quads and debug lines drawn directly into the command stream, and the statistics overlay in
// the ROM font.
#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_DisplayLimits.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_ShapeRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"

namespace
{
// Turns the front end's frame, line and quad calls into GX commands. Render state goes partly
// through Kelvo_Render::CurrentStates and partly straight to GX, so a draw here sets up what it
// depends on instead of trusting the previous one. Overlay quads also read
// Kelvo_GX::s_cTexturesLoaded, which the texture binds write, to choose their combiner stages. The
// three switches below are handed to the console at start-up and read at the end of each frame,
// where the statistics are drawn before the flush.
bool dvs_bShowFPS = false;
bool dvs_bShowDebugInfo = false;
bool dvs_bShowQAInfo = false;

// The overlay's lines: 16 pixels apart from line 6 (y = 96), at x = 32.
constexpr s32 kiFirstStatisticsLine = 6;
constexpr s16 kiStatisticsX = 32;
constexpr s16 kiStatisticsLineHeight = 16;
constexpr u32 kuStatisticsLineChars = 200;

constexpr int kiOverlayAlphaTestReference = 10;

// ARGB as the graphics processor's RGBA.
u32 ToRGBA(u32 uARGB) { return (uARGB << 8) | (uARGB >> 24); }

// Holds the line cursor for one overlay pass. The blocks share one printer, so a block that is
// switched off leaves no gap: the first line printed is at y = 96 and the next at 112, whichever
// blocks they come from.
class StatisticsPrinter
{
public:
	template <typename... T> void Line(const char* szFormat, const T&... rxArgs)
	{
		char acText[kuStatisticsLineChars];
		Kelvo_PrintfToBfr(acText, szFormat, kuStatisticsLineChars, true, rxArgs...);
		Kelvo_Wii_ROMFont::RenderString(kiStatisticsX, static_cast<s16>(kiStatisticsLineHeight * m_iLine), 0, acText);
		++m_iLine;
	}

private:
	s32 m_iLine = kiFirstStatisticsLine;
};

// Sums the whole array, including entries 1 and 2, which PrintDebugInfo does not list, so the
// total can exceed the sum of the figures beside it.
u32 TotalTriangles()
{
	u32 uTotal = 0;
	for (int iCount : Kelvo_Render::s_aiNumberOfTrianglesRendered)
		uTotal += static_cast<u32>(iCount);
	return uTotal;
}

// A missing list with EQ gives 0 without looking at the other list; a missing list without EQ just
// adds nothing.
int PlayingSounds()
{
	if (!Kelvo_Sound_System::s_pxPlayingSoundHandleListWithEQ)
		return 0;
	const Kelvo_Handle_List* pxWithout = Kelvo_Sound_System::s_pxPlayingSoundHandleListWithoutEQ;
	return Kelvo_Sound_System::s_pxPlayingSoundHandleListWithEQ->GetNumberInUse() + (pxWithout ? pxWithout->GetNumberInUse() : 0);
}

void PrintDebugInfo(StatisticsPrinter& rxPrinter)
{
	const int* aiTris = Kelvo_Render::s_aiNumberOfTrianglesRendered;
	rxPrinter.Line("Tris: %5u Env %5u Hier %4u Skin %4u", TotalTriangles(), u32(aiTris[0]), u32(aiTris[3]), u32(aiTris[4]));
	rxPrinter.Line("          Objects %2u Glass %2u Water %2u Shapes %2u PFX %2u Other %3u", u32(aiTris[5]),
				   u32(aiTris[6]), u32(aiTris[7]), u32(aiTris[8]), u32(aiTris[9]), u32(aiTris[10]));
	rxPrinter.Line("Hiers %2u Skins %2u Shapes %2u PFX %3u", Kelvo_Render::s_uNumHierarchiesRendered,
				   Kelvo_Render::s_uNumSmoothSkinsRendered, Kelvo_Render::s_uNumShapesRendered,
				   Kelvo_Render::s_uNumParticlesRendered);
	// MEM1's free bytes come from the heap's own figures, MEM2's from total size less allocated
	// bytes. Both are cut to whole KB, so 1535 free bytes print as 1.
	const Kelvo_Mallinfo xHeap = Kelvo_Malloc::mallinfo();
	rxPrinter.Line("MEM1: %iKB FREE, %i blks. MEM2: %iKB FREE, %i allocs\n", static_cast<int>(xHeap.fordblks) / 1024,
				   static_cast<int>(xHeap.ordblks),
				   static_cast<int>(Kelvo_Wii_MEM2::GetTotalSize() - Kelvo_Wii_MEM2::GetAllocatedBytes()) / 1024,
				   static_cast<int>(Kelvo_Wii_MEM2::GetNumAllocations()));
	rxPrinter.Line("Playing sounds: %2i", PlayingSounds());
}

void PrintQAInfo(StatisticsPrinter& rxPrinter)
{
	const Kelvo_Vector_3& rxPosition = Kelvo_Camera::GetPosition();
	rxPrinter.Line("Cam Pos: (%3.1f, %3.1f, %3.1f)", rxPosition.x, rxPosition.y, rxPosition.z);
	rxPrinter.Line("Updating Entities: %d", Kelvo_Entity_System::GetNumEntitiesUpdating());
	rxPrinter.Line("Renderable Entities: %d", Kelvo_Entity_System::GetNumRenderableEntities());
}

// The overlay draws over whatever the frame drew last, which may have left a camera's viewport and
// scissor, a view matrix, or face culling in place (a level's meshes cull the faces that run the way
// the overlay's glyph quads do): it takes the whole screen, the 2D view and no culling itself.
void SetUpStatisticsView()
{
	const GXRenderModeObj& rxMode = Kelvo_GX::s_xRenderModeObj;
	GXSetViewport(0.0f, 0.0f, rxMode.fbWidth, rxMode.efbHeight, 0.0f, 1.0f);
	Kelvo_Render::Platform_AllowFullScreenRendering();
	Kelvo_GX::Set3DProjection(false, true);
	// Set through the state cache and also directly, so that culling is off in the hardware
	// whatever the cache does with a mode it already holds.
	Kelvo_Render::CurrentStates.RequestCullMode(KELVO_CULLMODE_NONE);
	GXSetCullMode(GX_CULL_NONE);
}

void RenderStatistics()
{
	// With every switch off this leaves before any viewport, scissor or projection is changed.
	if (!dvs_bShowFPS && !dvs_bShowDebugInfo && !dvs_bShowQAInfo)
		return;
	SetUpStatisticsView();
	Kelvo_Wii_ROMFont::SetSize(16, 0);
	StatisticsPrinter xPrinter;
	// Half of the one printed decimal is added first: 29.97 is passed as 30.02 and reads 30.0.
	if (dvs_bShowFPS)
		xPrinter.Line("FPS: %3.1f", Kelvo_Timers::s_fSmoothedFrameRate + 0.05f);
	if (dvs_bShowDebugInfo)
		PrintDebugInfo(xPrinter);
	if (dvs_bShowQAInfo)
		PrintQAInfo(xPrinter);
}
} // namespace

void Kelvo_Render::Platform_Initialise()
{
	s_bCutsceneHasCameraControl = false;
	// Back to the no-texture index, so no index from an earlier start is taken for the white
	// texture.
	Kelvo_Overlay_Quad::s_iWhiteTexture = -1;
	Kelvo_GX::Initialise();
	// The console gets the addresses of the switches, which therefore have to be objects of static
	// lifetime; a changed value shows at the next RenderStatistics.
	Kelvo_CommandConsole::AddVar(u"Wii.ShowFPS", &dvs_bShowFPS, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Kelvo_CommandConsole::AddVar(u"Wii.ShowDebugInfo", &dvs_bShowDebugInfo, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Kelvo_CommandConsole::AddVar(u"Wii.ShowQAInfo", &dvs_bShowQAInfo, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

// Skins are destroyed here, so a pointer from Kelvo_GX_SmoothSkinRenderer::GetSkin must not be
// kept across a reset.
void Kelvo_Render::Platform_Reset()
{
	__Kelvo_OutputToDebugger("Calling Kelvo_Render::Reset\n");
	Kelvo_GX_ShapeRenderer::Reset();
	Kelvo_GX_HierarchyRenderer::Reset();
	Kelvo_GX_SmoothSkinRenderer::Reset();
}

void Kelvo_Render::Platform_EarlyShutdown() {}
void Kelvo_Render::Platform_LateShutdown() { Kelvo_GX::Shutdown(); }

void Kelvo_Render::Platform_BeginFrame()
{
	Kelvo_GX::BeginFrame();
	// The frame's starting point is opaque drawing with depth compared and written and no culling,
	// so nothing from the last frame's final draws, the statistics view included, carries over in
	// these states.
	CurrentStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_OFF);
	CurrentStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
	CurrentStates.RequestZBufferWriteEnabled(true);
	CurrentStates.RequestCullMode(KELVO_CULLMODE_NONE);
	GXSetCullMode(GX_CULL_NONE);
}

void Kelvo_Render::Platform_EndFrame()
{
	// Has to come before the flush, so that the overlay's commands go out with the frame they
	// describe.
	RenderStatistics();
	Kelvo_GX::FlushFrame();
	Kelvo_GX::EndFrame();
}

// Draws one line in the vertex colour alone, with no texture and no lighting. The states it
// requests are not put back, so whatever draws next must request its own.
void Kelvo_Render::Platform_RenderLine(const Kelvo_Vector_3& rxStart, const Kelvo_Vector_3& rxEnd, u32 uColour)
{
	GXSetNumChans(1);
	GXSetNumTexGens(1);
	GXSetNumTevStages(1);
	GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP_NULL, GX_COLOR0A0);
	GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
	GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	Kelvo_GX::Set3DProjection(true, false);
	GXClearVtxDesc();
	// Position and colour are both sent inline, so each vertex below must write exactly these two,
	// in this order.
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	CurrentStates.RequestZBufferCompareMode(KELVO_ZBUFFERCMP_LESSEQUAL);
	CurrentStates.RequestZBufferEnabled(true);
	CurrentStates.RequestZBufferWriteEnabled(true);
	CurrentStates.RequestTextureIndex(0, Kelvo_Render_States::kiNoTexture);
	CurrentStates.RequestTranslucencyMode(KELVO_TRANSLUCENCY_NORMAL);
	CurrentStates.RequestAlphaTest(false, 10);
	CurrentStates.RequestCullMode(KELVO_CULLMODE_NONE);
	GXBegin(GX_LINES, GX_VTXFMT3, 2);
	GXPosition3f32(rxStart.x, rxStart.y, rxStart.z);
	// The colour's alpha moves from the top byte to the bottom one: 0x80FF4020 becomes 0xFF402080.
	GXColor1u32(ToRGBA(uColour));
	GXPosition3f32(rxEnd.x, rxEnd.y, rxEnd.z);
	GXColor1u32(ToRGBA(uColour));
	GXEnd();
}

void Kelvo_Render::Platform_ApplyCameraSettings() { Kelvo_GX::SetViewingArea(); }

// Only the scissor is opened; the viewport stays as it was, which is why SetUpStatisticsView sets
// that itself.
void Kelvo_Render::Platform_AllowFullScreenRendering()
{
	GXSetScissor(0, 0, static_cast<u32>(Kelvo_Viewport::Width), static_cast<u32>(Kelvo_Viewport::Height));
}

void Kelvo_Render::Platform_ClearZBuffer() { Kelvo_GX::ClearZBuffer(); }
void Kelvo_Render::Platform_FlushDisplay() { Kelvo_GX::FlushFrame(); }

// The quad's texture on map 0: -2 leaves what the caller bound; no texture, or one that loaded no map,
// draws with the white texture. Depth is off while the quad draws and back on afterwards, also when
// nothing could be drawn.
bool Kelvo_Overlay_Quad::Platform_Render()
{
	// Called for its effect on s_iWhiteTexture, the fallback read further down; the result is not
	// needed.
	GetWhiteTexture();
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	Kelvo_GX::SetZBufferMode(false, KELVO_ZBUFFERCMP_ALWAYS, false);
	Kelvo_GX::Set3DProjection(false, false);
	GXSetNumChans(1);
	GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	if (TextureIndex != -1)
		rxStates.RequestTextureIndex(0, TextureIndex);
	// The count is read after the request above, so it shows whether that texture reached a map.
	// Index -1 is tested by itself because no request was made for it and the count may still be
	// that of an earlier bind.
	if (TextureIndex == -1 || Kelvo_GX::s_cTexturesLoaded == 0)
		rxStates.RequestTextureIndex(0, s_iWhiteTexture);
	GXClearVtxDesc();
	GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
	GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
	GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
	// Table 0 is set back to straight RGBA because stage 0 samples its texture through it and both
	// stages take the vertex colour through it. Table 1 is left alone: the texture bind has set
	// it.
	GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
	GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
	GXSetNumTexGens(1);
	GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
	// Taken after the fallback: still 0 means that not even the white texture was bound, so the
	// quad is skipped and the function returns false.
	const u8 ucMaps = Kelvo_GX::s_cTexturesLoaded;
	if (ucMaps != 0)
	{
		// One stage for each map: a single map is modulated by the vertex colour, while two maps
		// split the work into colour first and alpha second.
		GXSetNumTevStages(ucMaps);
		GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
		if (ucMaps == 1)
			GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
		else
		{
			// The colour from the texture, the alpha from the alpha map's channel that swap table 1 routes.
			GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
			// Zero is enough here, since stage 1 works out the alpha without reading this result.
			GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
			GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0);
			GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP1);
			GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
			// Alpha map times vertex alpha: 0.5 and 0.5 give 0.25. The colour of stage 0 passes
			// through unchanged.
			GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
			for (GXTevStageID eStage : {GX_TEVSTAGE0, GX_TEVSTAGE1})
			{
				GXSetTevColorOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
				GXSetTevAlphaOp(eStage, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
			}
		}
		rxStates.RequestTranslucencyMode(TranslucencyMode);
		rxStates.RequestCullMode(KELVO_CULLMODE_NONE);
		// Modes other than normal translucency turn the test off explicitly, so one left on by an
		// earlier draw cannot drop this quad's pixels.
		rxStates.RequestAlphaTest(TranslucencyMode == KELVO_TRANSLUCENCY_NORMAL, kiOverlayAlphaTestReference);
		const u32 uRGBA = ToRGBA(Colour);
		GXBegin(GX_QUADS, GX_VTXFMT2, 4);
		// The corners must run round the quad's edge, as GX_QUADS expects, and each sends
		// position, colour and texture coordinate in the order GX reads them.
		for (int i = 0; i < 4; ++i)
		{
			GXPosition2f32(X[i], Y[i]);
			GXColor1u32(uRGBA);
			GXTexCoord2f32(U[i], V[i]);
		}
		GXEnd();
	}
	// Fixed values, the same as at the start of a frame, not the depth mode the caller had.
	Kelvo_GX::SetZBufferMode(true, KELVO_ZBUFFERCMP_LESSEQUAL, true);
	return ucMaps != 0;
}

// Uses the same viewport size as the full-screen scissor, read anew at each call.
Kelvo_Bounding_Rectangle Kelvo_DisplayLimits::Platform_GetBoundingRectangle()
{
	return Kelvo_Bounding_Rectangle{0.0f, 0.0f, static_cast<f32>(Kelvo_Viewport::Width), static_cast<f32>(Kelvo_Viewport::Height)};
}
