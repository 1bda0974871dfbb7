/*
 * Brackets a frame around the platform renderer, draws debug lines and wire boxes, and registers
 * the reflectance map. Initialise must come before the first frame, since it sets up the platform
 * and the debug lines that BeginFrame and EndFrame use. RenderBB culls through
 * IsSphereSeenByACamera, which moves the global current camera, so drawing a box can leave another
 * camera current.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

#include <cmath>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

bool Kelvo_Render::s_abSystemEnabled[kiNumSystems];
// Entry i names the console variable of s_abSystemEnabled[i], so the order must follow SYSTEM:
// entry 9, Photons, belongs to SYSTEM_PHOTONS.
const char16_t* const Kelvo_Render::s_aszSystemEnableDVSName[kiNumSystems] = {
	u"Render.Enable.Skybox",	u"Render.Enable.Env",	   u"Render.Enable.Objects", u"Render.Enable.Botanicals",
	u"Render.Enable.Carpet",	u"Render.Enable.Water",	   u"Render.Enable.Shadows", u"Render.Enable.Beams",
	u"Render.Enable.Decals",	u"Render.Enable.Photons",  u"Render.Enable.Projectors", u"Render.Enable.PFX",
	u"Render.Enable.Coronas",	u"Render.Enable.Fog",	   u"Render.Enable.FSFX",	 u"Render.Enable.HUD",
};
int Kelvo_Render::s_aiNumberOfTrianglesRendered[kiNumTriangleCounters];
int Kelvo_Render::s_iNumTriPassesRendered = 0;
unsigned int Kelvo_Render::s_uNumParticlesRendered = 0;
unsigned int Kelvo_Render::s_uNumSmoothSkinsRendered = 0;
unsigned int Kelvo_Render::s_uNumHierarchiesRendered = 0;
unsigned int Kelvo_Render::s_uNumShapesRendered = 0;
bool Kelvo_Render::s_bCutsceneHasCameraControl = false;
bool Kelvo_Render::s_bEnableScreenClear = true;
Kelvo_String Kelvo_Render::s_xReflectanceMapTextureName;
int Kelvo_Render::s_iReflectanceMapTextureIndex = -1;
bool Kelvo_Render::s_bRenderMirrored = false;
Kelvo_Vector_2 Kelvo_Render::s_xSubPixelOffset(0.0f, 0.0f);
Kelvo_Render_States Kelvo_Render::CurrentStates;
Kelvo_Overlay_Quad Kelvo_Render::Overlay;
Kelvo_Render::LineRecorder Kelvo_Render::s_pfnLineRecorder = nullptr;

namespace
{
// The sphere map used when the level names none.
constexpr const char* kszDefaultReflectanceMap = "\\specialfx\\spheremap1.bmp";

// The twelve edges of a box whose corner k takes the maximum of x, y and z where bit 0, 1 and 2 of k
// are set.
constexpr u8 kaaucBoxEdges[12][2] = {{0, 2}, {2, 3}, {3, 1}, {1, 0}, {0, 4}, {2, 6},
									  {3, 7}, {1, 5}, {4, 6}, {6, 7}, {7, 5}, {5, 4}};
} // namespace

void Kelvo_Render::Initialise()
{
	s_bCutsceneHasCameraControl = false;
	Platform_Initialise();
	Kelvo_DebugLineRender::Initialise();
	for (int i = 0; i < kiNumSystems; ++i)
	{
		s_abSystemEnabled[i] = true;
		Kelvo_CommandConsole::AddVar(s_aszSystemEnableDVSName[i], &s_abSystemEnabled[i],
									 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	}
}

void Kelvo_Render::EarlyShutdown()
{
	Kelvo_DebugLineRender::Shutdown();
	Platform_EarlyShutdown();
}

void Kelvo_Render::LateShutdown() { Platform_LateShutdown(); }

void Kelvo_Render::Reset()
{
	Platform_Reset();
	// An index kept across a reset could come to name another texture, so it is dropped until
	// SetReflectanceMapName registers a map again.
	s_iReflectanceMapTextureIndex = -1;
	s_xReflectanceMapTextureName = nullptr;
	Kelvo_DebugLineRender::Reset();
}

void Kelvo_Render::ResetFrameCounters()
{
	for (int& riCount : s_aiNumberOfTrianglesRendered)
		riCount = 0;
	s_iNumTriPassesRendered = 0;
	s_uNumParticlesRendered = 0;
	s_uNumSmoothSkinsRendered = 0;
	s_uNumHierarchiesRendered = 0;
	s_uNumShapesRendered = 0;
}

void Kelvo_Render::BeginFrame()
{
	// Cleared here and not in EndFrame, so a finished frame's counts stay readable until the next
	// one begins.
	ResetFrameCounters();
	Kelvo_DebugLineRender::Update();
	Platform_BeginFrame();
}

void Kelvo_Render::EndFrame()
{
	// Text and lines must be drawn before Platform_EndFrame closes the frame.
	Kelvo_DebugText::RenderAll();
	Kelvo_DebugLineRender::Render();
	Platform_EndFrame();
}

void Kelvo_Render::RenderLine(const Kelvo_Vector_3& rxStart, const Kelvo_Vector_3& rxEnd, u32 uColour)
{
	if (s_pfnLineRecorder)
		s_pfnLineRecorder(rxStart, rxEnd, uColour);
	Platform_RenderLine(rxStart, rxEnd, uColour);
}

void Kelvo_Render::RenderLine(const Kelvo_AVector3& rxStart, const Kelvo_AVector3& rxEnd, u32 uColour)
{
	RenderLine(rxStart.ToVector3(), rxEnd.ToVector3(), uColour);
}

// Walks the cameras in index order, making each current; the first active one whose view holds the
// sphere stays current. The planes are tested in camera space (x right, y down, z the depth).
bool Kelvo_Render::IsSphereSeenByACamera(const Kelvo_Vector_3& rxCentre, f32 fRadius)
{
	for (s32 c = 0; c < Kelvo_Camera::GetNumberOfCameras(); ++c)
	{
		// The index met on entry is not restored: when no camera sees the sphere, the last one
		// walked stays current.
		if (Kelvo_Camera::s_uCameraIndex != static_cast<u32>(c))
			Kelvo_Camera::SetCameraIndex(static_cast<u32>(c));
		if (!Kelvo_Camera::IsCameraActive(static_cast<u32>(c)))
			continue;
		const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
		// The transpose undoes the camera's rotation, so the offset from the camera to the centre
		// is expressed along the camera's own axes.
		const Kelvo_Vector_3 p = rxCamera.Orientation.ApplyTranspose(rxCentre - rxCamera.Position);
		if (p.z + fRadius < 0.0f)
			continue;
		// The distance to a side plane is (|x| - z tan) cos, so the radius is scaled by 1 / cos
		// instead. With a 45 degree half angle, radius 1 and depth 10, x = 12 gives 2 > 1.414 and
		// is rejected, while x = 11 gives 1 and passes. The absolute value covers left and right
		// together.
		if (std::fabs(p.x) - p.z * rxCamera.TanHalfFovX > fRadius * rxCamera.OneOverCosHalfFovX)
			continue;
		// The vertical tangent is the horizontal one times the aspect: 1.0 and 0.75 give a half
		// height of 7.5 at depth 10.
		if (std::fabs(p.y) - p.z * rxCamera.TanHalfFovX * rxCamera.YOverXAspectRatio > fRadius * rxCamera.OneOverCosHalfFovY)
			continue;
		return true;
	}
	return false;
}

void Kelvo_Render::RenderBB(const Kelvo_Bounding_Box& rxBox, const Kelvo_Vector_3& rxPosition,
							const Kelvo_Matrix_3x3& rxOrientation, u32 uColour)
{
	// A box that is flat along even one axis, or has its limits swapped, draws nothing.
	if (rxBox.MaxX <= rxBox.MinX || rxBox.MaxY <= rxBox.MinY || rxBox.MaxZ <= rxBox.MinZ)
		return;
	const Kelvo_Vector_3 xMid((rxBox.MinX + rxBox.MaxX) * 0.5f, (rxBox.MinY + rxBox.MaxY) * 0.5f,
							  (rxBox.MinZ + rxBox.MaxZ) * 0.5f);
	const f32 fRadius = Kelvo_Vector_3(rxBox.MaxX, rxBox.MaxY, rxBox.MaxZ).Magnitude();
	if (!IsSphereSeenByACamera(rxPosition + xMid, fRadius))
		return;
	Kelvo_Vector_3 axCorners[8];
	for (u32 k = 0; k < 8; ++k)
	{
		// Corner 5 (binary 101) is (MaxX, MinY, MaxZ); the two ends of an edge differ in one bit,
		// so edge {7, 5} runs along y.
		const Kelvo_Vector_3 xLocal((k & 1) ? rxBox.MaxX : rxBox.MinX, (k & 2) ? rxBox.MaxY : rxBox.MinY,
									(k & 4) ? rxBox.MaxZ : rxBox.MinZ);
		axCorners[k] = xLocal * rxOrientation + rxPosition;
	}
	for (const auto& raucEdge : kaaucBoxEdges)
		Platform_RenderLine(axCorners[raucEdge[0]], axCorners[raucEdge[1]], uColour);
}

// A name given again as the same pointer keeps the stored copy.
void Kelvo_Render::SetReflectanceMapName(const char* szName)
{
	if (szName != s_xReflectanceMapTextureName.Buffer)
		s_xReflectanceMapTextureName = szName ? szName : "";
	const char* szRegistered =
		s_xReflectanceMapTextureName.IsEmpty() ? kszDefaultReflectanceMap : s_xReflectanceMapTextureName.Buffer;
	// This only registers the map, in the group already current, so it waits for the next
	// LoadTextures; a name known before gives its old index.
	s_iReflectanceMapTextureIndex =
		Kelvo_Texture_Management::AddTextureWithResetGroup(szRegistered, Kelvo_Texture_Management::s_uCurResetGroup, nullptr);
}

void Kelvo_Render::ApplyCameraSettings() { Platform_ApplyCameraSettings(); }
