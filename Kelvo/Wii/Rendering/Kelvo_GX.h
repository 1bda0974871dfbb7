#pragma once
// The graphics layer between the renderer and the console's graphics processor and video interface:
// the video mode, the two display buffers and the command FIFO, the callbacks that pace the display,
// the frame bracket with the recursive rendering lock, the copy to the display and the buffer swap
// (which restarts the console after the reset button), the 2D and 3D projections of the current
// camera, the engine's vertex formats and the hardware lights of an object.
//
// Pacing: the GPU counts frames rendered (draw-done callback) and the video interface frames shown
// (pre-retrace callback); SwapBuffers yields until every queued frame has been rendered and shown, so
// at most one frame is in flight. The callbacks run in interrupt context: they touch only the counters,
// the draw-sync ring and the video interface.
#include "Host/GX/GXStruct.h"
#include "Host/MTX/mtx.h"
#include "Kelvo/Independent/Core/Kelvo_Mutex.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render_States.h"

class Kelvo_Bounding_Box;
class Kelvo_Matrix_3x3;
class Kelvo_TextureAnimationOutput;
class Kelvo_Vector_3;

class Kelvo_GX
{
public:
	static constexpr u32 kuFifoSize = 0x480000;
	static constexpr u32 kuTemporaryFifoSize = 0x10000;
	static constexpr u32 kuScreenshotWorkingBufferSize = 8192;
	static constexpr u16 kusTokenFrameStart = 0xFFFE;
	static constexpr u16 kusTokenFrameEnd = 0xFFFF;
	// Profiler tokens: start of GPU profile n is 65468 + n, its stop 65403 + n (n = 0..63).
	static constexpr u32 kuTokenProfileStart = 65468;
	static constexpr u32 kuTokenProfileStop = 65403;
	static constexpr u32 kuNumProfileSlots = 64;

	static void Initialise();
	static void Shutdown();

	static void BeginFrame();
	static void EndFrame();
	// Swaps nothing: waits until no frame is in flight, queues this one's draw-sync tokens and counts it
	// queued, unblanks the display after the first frame and restarts after the reset button. The
	// display buffers change places in CopyBuffer and RetraceCallback.
	static void SwapBuffers();
	// Copies the frame into the display buffer drawn next (s_pvCurrentBuffer), which then names the
	// other buffer.
	static void CopyBuffer();
	static void FlushFrame();

	// Moves later drawing in front of everything drawn so far this frame (the depth buffer is kept).
	static void ClearZBuffer();
	// Viewport, scissor and 3D projection for the current camera's viewing area.
	static void SetViewingArea();
	static void Set3DProjection(bool bThreeD, bool bForce);
	// GREATER leaves the hardware depth mode as it is.
	static void SetZBufferMode(bool bEnable, KELVO_ZBUFFERCMP_ID eCompare, bool bUpdate);
	// Position matrix 0 = the view matrix times the model matrix (rotation rows those of xOri,
	// translation xPos); normal matrix 0 = the transpose of its inverse.
	static void LoadModelMatrix(const Kelvo_Matrix_3x3& xOri, const Kelvo_Vector_3& xPos);
	static void InitVertexFormats();
	// Sets the engine's attribute formats of vertex formats 0 to uLast again, after a library that draws
	// with formats of its own (the HOME-button menu); the game's hook is not called.
	static void RestoreVertexFormats(u32 uLast);
	// Hardware lights 0-4 and both channel pairs for one object; either output may be null.
	static void SetUpEntityLights(const Kelvo_Bounding_Box& rxBox, Kelvo_Vector_3* pxLightDirection, GXColor* pxLightColour);
	// Its second half: the lights from the photon system's local list as the query left it.
	static void SetUpEntityLightsFromLocalPhotons(const Kelvo_Bounding_Box& rxBox, Kelvo_Vector_3* pxLightDirection,
												  GXColor* pxLightColour);
	// The same channels with no photon in them: colour channel 0 gives the ambient alone.
	static void SetUpEntityAmbientOnly();

	// Material flag 0x2 (alpha-tested) and the alpha reference the models' draws test against.
	static constexpr u32 kuMaterialAlphaTested = 0x2;
	static constexpr int kiModelAlphaReference = 10;
	// The default combiner stages of a material from stage uFirstStage on, for the maps the last texture
	// bind loaded (s_cTexturesLoaded) and material flag bits 0 and 1 (bit 0 wins); texture coordinate
	// 0 from texture 0 through texture matrix 0, which holds pxAnim's offset when given; uTexGenIndex
	// + 1 coordinate generators.
	static void InitialiseTevStages(unsigned int uMaterialFlags, unsigned int uFirstStage, unsigned int uTexGenIndex,
									const Kelvo_TextureAnimationOutput* pxAnim);

	static void DrawDoneCallback();
	static void DrawSyncCallback(u16 usToken);
	static void RetraceCallback(u32 uRetraceCount);
	// Queues a GPU timing token in the draw-sync ring (the profiler's).
	static void AddDrawSyncCallback(u32 uToken);

	static GXRenderModeObj s_xRenderModeObj;
	static void* s_pvFrameBuffer1;
	static void* s_pvFrameBuffer2;
	// The display buffer the next frame is copied into (not the one on screen, which is the other).
	static void* s_pvCurrentBuffer;
	static void* s_pvDefaultFifo;
	static GXFifoObj* pxDefaultFifoObj;
	static bool s_bThreeD;
	static bool s_bWireFrame;
	static bool s_bFirstFrame;
	// Set by the reset button's callback; the next buffer swap restarts the program unless a fatal
	// error is on screen.
	static volatile bool s_bResetHasBeenPressed;
	static bool s_bFatalError;
	static u8 s_cTexturesLoaded;
	static f32 s_fCurrentZOffset;
	static Mtx s_xViewMatrix;
	static Mtx44 s_xProjMatrix;
	// The game's hook run after the engine's vertex formats are set.
	static void (*s_pfnVertexFormatSetupCB)();
	static volatile u32 s_uFramesQueued;
	static volatile u32 s_uFramesRendered;
	static volatile u32 s_uFramesShown;
	static constexpr u32 s_uDrawSyncTokenBufferMAX = 256;
	static u32 s_auDrawSyncTokenBuffer[s_uDrawSyncTokenBufferMAX];
	static volatile u16 s_uDrawSyncTokenCPUCnt;
	static volatile u16 s_uDrawSyncTokenGPUCnt;
	static bool s_bSyncEndOfFrame; // "Wii.SyncEOF"

private:
	static void ChooseVideoMode();
	static void AllocateDisplayBuffers();
	static void CreateFifo();
	static void SetUpDisplayCopy();
	static void ShowFirstBuffer();
	static void SetRenderStateDefaults();
	static void LoadViewMatrix(const Mtx xView);
	static void SetProjection2D();
	static void SetProjection3D();
	static void RestartIfResetPressed();
	static void* OtherBuffer(const void* pvBuffer);
};

extern Kelvo_Mutex g_xRenderingMutex;
extern u8 g_axScreenshotWorkingBuffer[Kelvo_GX::kuScreenshotWorkingBufferSize];
