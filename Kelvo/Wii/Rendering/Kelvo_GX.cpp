// The graphics layer's start-up, shutdown and vertex formats; the frame is in Kelvo_GX_Frame.cpp,
// projections and depth in Kelvo_GX_Projection.cpp, lights in Kelvo_GX_Lights.cpp.
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

#include "Host/GX/GX.h"
#include "Host/OS/OS.h"
#include "Host/SC/sc.h"
#include "Host/VI/vi.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_Memory.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Debugging/Kelvo_Wii_Profiling.h"
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"

GXRenderModeObj Kelvo_GX::s_xRenderModeObj;
void* Kelvo_GX::s_pvFrameBuffer1 = nullptr;
void* Kelvo_GX::s_pvFrameBuffer2 = nullptr;
void* Kelvo_GX::s_pvCurrentBuffer = nullptr;
void* Kelvo_GX::s_pvDefaultFifo = nullptr;
GXFifoObj* Kelvo_GX::pxDefaultFifoObj = nullptr;
bool Kelvo_GX::s_bThreeD = false;
bool Kelvo_GX::s_bWireFrame = false;
bool Kelvo_GX::s_bFirstFrame = true;
volatile bool Kelvo_GX::s_bResetHasBeenPressed = false;
bool Kelvo_GX::s_bFatalError = false;
u8 Kelvo_GX::s_cTexturesLoaded = 0;
f32 Kelvo_GX::s_fCurrentZOffset = 0.0f;
Mtx Kelvo_GX::s_xViewMatrix;
Mtx44 Kelvo_GX::s_xProjMatrix;
void (*Kelvo_GX::s_pfnVertexFormatSetupCB)() = nullptr;
volatile u32 Kelvo_GX::s_uFramesQueued = 0;
volatile u32 Kelvo_GX::s_uFramesRendered = 0;
volatile u32 Kelvo_GX::s_uFramesShown = 0;
u32 Kelvo_GX::s_auDrawSyncTokenBuffer[s_uDrawSyncTokenBufferMAX];
volatile u16 Kelvo_GX::s_uDrawSyncTokenCPUCnt = 0;
volatile u16 Kelvo_GX::s_uDrawSyncTokenGPUCnt = 0;
bool Kelvo_GX::s_bSyncEndOfFrame = false;

Kelvo_Mutex g_xRenderingMutex;
alignas(32) u8 g_axScreenshotWorkingBuffer[Kelvo_GX::kuScreenshotWorkingBufferSize];

namespace
{
// Both display buffers are sized for the 640 x 528 lines of the largest (PAL) mode, whichever mode
// was chosen.
constexpr u32 kuDisplayBufferLines = 528;

struct AttrFormat
{
	GXAttr m_eAttr;
	GXCompCnt m_eCount;
	GXCompType m_eType;
	u8 m_ucFrac;
};

struct VertexFormat
{
	GXVtxFmt m_eFormat;
	AttrFormat m_axAttrs[6];
	u32 m_uNumAttrs;
};

constexpr AttrFormat kxPosF32{GX_VA_POS, GX_POS_XYZ, GX_F32, 0};
constexpr AttrFormat kxNrmF32{GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0};
constexpr AttrFormat kxClr0RGBA8{GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0};
constexpr AttrFormat kxTex0S16{GX_VA_TEX0, GX_TEX_ST, GX_S16, 10};
constexpr AttrFormat kxTex0F32{GX_VA_TEX0, GX_TEX_ST, GX_F32, 0};

// The engine's formats; 5 and 7 are left to the game's hook.
const VertexFormat kaxVertexFormats[] = {
	{GX_VTXFMT0, {kxPosF32, kxNrmF32, {GX_VA_CLR0, GX_CLR_RGB, GX_RGB565, 0}, kxTex0S16}, 4},
	{GX_VTXFMT1,
	 {{GX_VA_POS, GX_POS_XYZ, GX_S16, 10}, {GX_VA_NRM, GX_NRM_XYZ, GX_S16, 14}, kxClr0RGBA8, kxTex0S16},
	 4},
	{GX_VTXFMT2, {{GX_VA_POS, GX_POS_XY, GX_F32, 0}, kxClr0RGBA8, kxTex0F32}, 3},
	{GX_VTXFMT3, {kxPosF32, kxNrmF32, kxClr0RGBA8, kxTex0F32}, 4},
	{GX_VTXFMT4,
	 {kxPosF32, kxNrmF32, kxClr0RGBA8, {GX_VA_CLR1, GX_CLR_RGBA, GX_RGBA8, 0}, kxTex0S16,
	  {GX_VA_TEX1, GX_TEX_ST, GX_F32, 0}},
	 6},
	{GX_VTXFMT6, {{GX_VA_POS, GX_POS_XYZ, GX_S16, 10}, kxClr0RGBA8, kxTex0S16}, 3},
};
} // namespace

void Kelvo_GX::Initialise()
{
	ChooseVideoMode();
	AllocateDisplayBuffers();
	CreateFifo();
	GXSetDrawSyncCallback(DrawSyncCallback);
	GXSetDrawDoneCallback(DrawDoneCallback);
	SetUpDisplayCopy();
	ShowFirstBuffer();
	GXSetCopyClear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
	InitVertexFormats();
	VIFlush();
	VISetPreRetraceCallback(RetraceCallback);
	SetRenderStateDefaults();
	Kelvo_Wii_Profiling::Initialise();
	Kelvo_Wii_HomeButtonMenu::Initialise();
	Kelvo_CommandConsole::AddVar(u"Wii.SyncEOF", &s_bSyncEndOfFrame, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

void Kelvo_GX::Shutdown()
{
	Kelvo_Wii_HomeButtonMenu::Shutdown();
	Kelvo_Wii_Profiling::Shutdown();
	// The graphics library lets go of the FIFO before its memory goes back to the heap.
	GXSetCPUFifo(nullptr);
	GXSetGPFifo(nullptr);
	Kelvo_Malloc::free(pxDefaultFifoObj);
	Kelvo_Malloc::free(s_pvDefaultFifo);
	pxDefaultFifoObj = nullptr;
	s_pvDefaultFifo = nullptr;
}

// Progressive scan only when the setting asks for it and the cable carries it.
void Kelvo_GX::ChooseVideoMode()
{
	const bool bProgressive = SCGetProgressiveMode() == SC_PROGRESSIVE_MODE_ON && VIGetDTVStatus() == 1;
	GXAdjustForOverscan(bProgressive ? &GXNtsc480Prog : &GXNtsc480IntDf, &s_xRenderModeObj, 0, 0);
	VIInit();
}

void Kelvo_GX::AllocateDisplayBuffers()
{
	const u32 uSize = ((s_xRenderModeObj.fbWidth + 15u) & ~15u) * kuDisplayBufferLines * 2u;
	s_pvFrameBuffer1 = Kelvo_Wii_MEM2::Allocate(uSize, true);
	s_pvFrameBuffer2 = Kelvo_Wii_MEM2::Allocate(uSize, true);
	s_pvCurrentBuffer = s_pvFrameBuffer1;
	VIConfigure(&s_xRenderModeObj);
}

// GX starts on a small temporary FIFO, then moves to the large one.
void Kelvo_GX::CreateFifo()
{
	s_pvDefaultFifo = Kelvo_AllocateAlign(kuFifoSize, 32);
	DCInvalidateRange(s_pvDefaultFifo, kuFifoSize);
	void* pvTemporary = Kelvo_AllocateAlign(kuTemporaryFifoSize, 32);
	GXInit(pvTemporary, kuTemporaryFifoSize);
	pxDefaultFifoObj = static_cast<GXFifoObj*>(Kelvo_AllocateAlign(sizeof(GXFifoObj), 32));
	GXInitFifoBase(pxDefaultFifoObj, s_pvDefaultFifo, kuFifoSize);
	GXInitFifoPtrs(pxDefaultFifoObj, s_pvDefaultFifo, s_pvDefaultFifo);
	GXSetCPUFifo(pxDefaultFifoObj);
	GXSetGPFifo(pxDefaultFifoObj);
	Kelvo_Malloc::free(pvTemporary);
}

void Kelvo_GX::SetUpDisplayCopy()
{
	const GXRenderModeObj& rxMode = s_xRenderModeObj;
	GXSetViewport(0.0f, 0.0f, rxMode.fbWidth, rxMode.efbHeight, 0.0f, 1.0f);
	GXSetScissor(0, 0, rxMode.fbWidth, rxMode.efbHeight);
	GXSetDispCopySrc(0, 0, rxMode.fbWidth, rxMode.efbHeight);
	const u32 uLines = GXSetDispCopyYScale(GXGetYScaleFactor(rxMode.efbHeight, rxMode.xfbHeight));
	GXSetDispCopyDst(rxMode.fbWidth, static_cast<u16>(uLines));
	GXSetCopyFilter(rxMode.aa, rxMode.sample_pattern, GX_TRUE, rxMode.vfilter);
	GXSetPixelFmt(rxMode.aa ? GX_PF_RGB565_Z16 : GX_PF_RGB8_Z24, GX_ZC_LINEAR);
}

// The cleared frame goes to buffer 1, which is shown (black) while buffer 2 takes the first frame.
void Kelvo_GX::ShowFirstBuffer()
{
	GXSetDispCopyGamma(GX_GM_1_0);
	GXCopyDisp(s_pvFrameBuffer1, GX_TRUE);
	VISetNextFrameBuffer(s_pvFrameBuffer1);
	s_pvCurrentBuffer = s_pvFrameBuffer2;
	VIFlush();
	VIWaitForRetrace();
	// The non-interlaced (double-strike) modes take a second retrace to settle.
	if (s_xRenderModeObj.viTVmode & 1)
		VIWaitForRetrace();
	VISetBlack(TRUE);
}

// The alpha-test reference is stored after the test is set, so the first test reaches the hardware
// with the reference the cache held (0 at start) and 10 only with the next change.
void Kelvo_GX::SetRenderStateDefaults() { Kelvo_Render::CurrentStates.SetStartingStates(); }

void Kelvo_GX::InitVertexFormats()
{
	RestoreVertexFormats(GX_VTXFMT7);
	if (s_pfnVertexFormatSetupCB)
		s_pfnVertexFormatSetupCB();
}

void Kelvo_GX::RestoreVertexFormats(u32 uLast)
{
	for (const VertexFormat& rxFormat : kaxVertexFormats)
	{
		if (u32(rxFormat.m_eFormat) > uLast)
			continue;
		for (u32 a = 0; a < rxFormat.m_uNumAttrs; ++a)
		{
			const AttrFormat& rxAttr = rxFormat.m_axAttrs[a];
			GXSetVtxAttrFmt(rxFormat.m_eFormat, rxAttr.m_eAttr, rxAttr.m_eCount, rxAttr.m_eType, rxAttr.m_ucFrac);
		}
	}
}
