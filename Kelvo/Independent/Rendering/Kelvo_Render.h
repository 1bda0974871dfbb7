#pragma once
// The render front end through which every drawing system reaches the graphics processor: the frame
// bracket (BeginFrame / EndFrame) with its per-frame counts, sixteen switches that other systems
// consult before they draw, the render-state cache, the shared overlay quad, the level's reflectance
// map, debug lines and boxes, and the hook that turns the current camera into a viewport and
// projection. Shutdown is split: EarlyShutdown first, LateShutdown near the end of the engine's
// shutdown. The Platform_ functions are the platform layer's (Kelvo/Wii/Rendering). Main thread only.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"
#include "Kelvo/Independent/Rendering/Kelvo_Overlay_Quad.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render_States.h"

class Kelvo_AVector3;
class Kelvo_Bounding_Box;
class Kelvo_Matrix_3x3;
class Kelvo_Vector_3;

class Kelvo_Render
{
public:
	static constexpr int kiNumSystems = 16;
	static constexpr int kiNumTriangleCounters = 11;

	// The render-enable switches, by index.
	enum SYSTEM
	{
		SYSTEM_SKYBOX = 0,
		SYSTEM_ENV = 1,
		SYSTEM_OBJECTS = 2,
		SYSTEM_BOTANICALS = 3,
		SYSTEM_CARPET = 4,
		SYSTEM_WATER = 5,
		SYSTEM_SHADOWS = 6,
		SYSTEM_BEAMS = 7,
		SYSTEM_DECALS = 8,
		SYSTEM_PHOTONS = 9,
		SYSTEM_PROJECTORS = 10,
		SYSTEM_PFX = 11,
		SYSTEM_CORONAS = 12,
		SYSTEM_FOG = 13,
		SYSTEM_FSFX = 14,
		SYSTEM_HUD = 15,
	};

	// Triangle counters, by the kind of renderer that adds to them (1 and 2 only count in the total).
	enum TRIANGLES
	{
		TRIANGLES_ENV = 0,
		TRIANGLES_HIER = 3,
		TRIANGLES_SKIN = 4,
		TRIANGLES_OBJECTS = 5,
		TRIANGLES_GLASS = 6,
		TRIANGLES_WATER = 7,
		TRIANGLES_SHAPES = 8,
		TRIANGLES_PFX = 9,
		TRIANGLES_OTHER = 10,
	};

	static void Initialise();
	static void Reset();
	static void EarlyShutdown();
	static void LateShutdown();
	static void BeginFrame();
	static void EndFrame();
	// One debug line in world space, colour ARGB. Each is handed to s_pfnLineRecorder first when one is
	// set (tests record what a debug drawing asked for).
	static void RenderLine(const Kelvo_Vector_3& rxStart, const Kelvo_Vector_3& rxEnd, u32 uColour);
	static void RenderLine(const Kelvo_AVector3& rxStart, const Kelvo_AVector3& rxEnd, u32 uColour);
	typedef void (*LineRecorder)(const Kelvo_Vector_3& rxStart, const Kelvo_Vector_3& rxEnd, u32 uColour);
	static LineRecorder s_pfnLineRecorder;
	// An oriented box as twelve debug lines, when some active camera's view holds its test sphere.
	static void RenderBB(const Kelvo_Bounding_Box& rxBox, const Kelvo_Vector_3& rxPosition,
						 const Kelvo_Matrix_3x3& rxOrientation, u32 uColour);
	static void SetReflectanceMapName(const char* szName);
	static void ApplyCameraSettings();
	static bool GetCutsceneHasCameraControl() { return s_bCutsceneHasCameraControl; }

	static void Platform_Initialise();
	static void Platform_Reset();
	static void Platform_EarlyShutdown();
	static void Platform_LateShutdown();
	static void Platform_BeginFrame();
	static void Platform_EndFrame();
	static void Platform_RenderLine(const Kelvo_Vector_3& rxStart, const Kelvo_Vector_3& rxEnd, u32 uColour);
	static void Platform_ApplyCameraSettings();
	// Lets 2D drawing cover the whole screen after a split-screen camera narrowed it.
	static void Platform_AllowFullScreenRendering();
	static void Platform_ClearZBuffer();
	static void Platform_FlushDisplay();

	static bool s_abSystemEnabled[kiNumSystems];
	static const char16_t* const s_aszSystemEnableDVSName[kiNumSystems];
	static int s_aiNumberOfTrianglesRendered[kiNumTriangleCounters];
	static int s_iNumTriPassesRendered; // every pass's triangles; not shown
	static unsigned int s_uNumParticlesRendered;
	static unsigned int s_uNumSmoothSkinsRendered;
	static unsigned int s_uNumHierarchiesRendered;
	static unsigned int s_uNumShapesRendered;
	// A cutscene drives the camera (set and cleared by the cutscene system).
	static bool s_bCutsceneHasCameraControl;
	// Clear the frame when it is copied out.
	static bool s_bEnableScreenClear;
	static Kelvo_String s_xReflectanceMapTextureName;
	static int s_iReflectanceMapTextureIndex;
	// The frame is drawn mirrored left to right: projection to the screen negates camera-space x.
	static bool s_bRenderMirrored;
	// Offset in pixels added to positions projected to the screen.
	static Kelvo_Vector_2 s_xSubPixelOffset;
	static Kelvo_Render_States CurrentStates;
	static Kelvo_Overlay_Quad Overlay;

private:
	static void ResetFrameCounters();
	static bool IsSphereSeenByACamera(const Kelvo_Vector_3& rxCentre, f32 fRadius);
};
