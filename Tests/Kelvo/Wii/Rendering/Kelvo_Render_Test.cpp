// The render front end: its switches, reset, the frame's start states, the statistics overlay's
// lines, debug boxes against the cameras' views, the reflectance map and its REND chunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_DisplayLimits.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
struct Kelvo_RenderTest : ::testing::Test
{
	Test_Render m_xRender;
};

u32 FifoPosition()
{
	void* pvWrite = nullptr;
	GXGetFifoPtrs(GXGetCPUFifo(), nullptr, &pvWrite);
	return static_cast<u32>(static_cast<u8*>(pvWrite) - static_cast<u8*>(GXGetFifoBase(GXGetCPUFifo())));
}

Kelvo_Matrix_3x3 Unturned()
{
	Kelvo_Matrix_3x3 x;
	x.Identity();
	return x;
}

// Whether RenderBB sent anything for a unit box (half size 0.5) at the position.
bool BoxDrawn(const Kelvo_Vector_3& rxPosition)
{
	const u32 uBefore = FifoPosition();
	Kelvo_Render::RenderBB(Kelvo_Bounding_Box(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f), rxPosition, Unturned(), 0xFFFFFFFF);
	return FifoPosition() != uBefore;
}

// The colours of the band of the overlay line whose baseline is 16 * uLine, read from the frame
// buffer before it is copied out (the copy is told not to clear it).
std::vector<u32> LinePixels(u32 uLine)
{
	std::vector<u32> auPixels;
	for (u16 y = u16(16 * uLine - 12); y < 16 * uLine + 4; ++y)
		for (u16 x = 32; x < 300; ++x)
		{
			u32 uARGB = 0;
			GXPeekARGB(x, y, &uARGB);
			auPixels.push_back(uARGB & 0xFFFFFF);
		}
	return auPixels;
}

bool LineHasText(u32 uLine)
{
	const std::vector<u32> auPixels = LinePixels(uLine);
	return std::any_of(auPixels.begin(), auPixels.end(), [](u32 uRGB) { return uRGB != 0; });
}

// One frame drawn into an empty frame buffer.
void OverlayFrame()
{
	GXSetCopyClear(GXColor{0, 0, 0, 0}, 0xFFFFFF);
	GXCopyDisp(Kelvo_GX::s_pvCurrentBuffer, GX_TRUE);
	Test_Render::Frame([] {});
}
} // namespace

TEST_F(Kelvo_RenderTest, SwitchesAreRegisteredOnAndResetForgetsTheReflectanceMap)
{
	for (int i = 0; i < Kelvo_Render::kiNumSystems; ++i)
		EXPECT_TRUE(Kelvo_Render::s_abSystemEnabled[i]) << i;
	EXPECT_TRUE(Test_Render::Console("Render.Enable.Fog 0"));
	EXPECT_FALSE(Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_FOG]);
	EXPECT_TRUE(Test_Render::Console("Render.Enable.HUD 0"));
	EXPECT_FALSE(Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_HUD]);
	EXPECT_FALSE(Kelvo_Render::s_bCutsceneHasCameraControl);

	Kelvo_Render::SetReflectanceMapName("\\levels\\shiny.bmp");
	EXPECT_STREQ(Kelvo_Render::s_xReflectanceMapTextureName.Buffer, "\\levels\\shiny.bmp");
	EXPECT_EQ(Kelvo_Render::s_iReflectanceMapTextureIndex,
			  Kelvo_Texture_Management::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("/Levels/Shiny.tpl")));
	EXPECT_NE(Kelvo_Render::s_iReflectanceMapTextureIndex, -1);
	::testing::internal::CaptureStderr();
	Kelvo_Render::Reset();
	EXPECT_NE(::testing::internal::GetCapturedStderr().find("Calling Kelvo_Render::Reset\n"), std::string::npos);
	EXPECT_TRUE(Kelvo_Render::s_xReflectanceMapTextureName.IsEmpty());

	const Kelvo_Bounding_Rectangle xLimits = Kelvo_DisplayLimits::Platform_GetBoundingRectangle();
	EXPECT_EQ(xLimits.MaxX, 640.0f);
	EXPECT_EQ(xLimits.MaxY, 480.0f);
}

// The frame starts with translucency off, less-or-equal, depth writes on and nothing culled, whatever
// the last frame left; the counters start at zero.
TEST_F(Kelvo_RenderTest, FramesStartFromTheirStatesAndCounters)
{
	Kelvo_Render_States& rxStates = Kelvo_Render::CurrentStates;
	Test_Render::Frame([&] {
		rxStates.SetTranslucencyMode(KELVO_TRANSLUCENCY_GLOWING);
		rxStates.SetZBufferCompareMode(KELVO_ZBUFFERCMP_ALWAYS);
		rxStates.SetZBufferWriteEnabled(false);
		rxStates.SetCullMode(KELVO_CULLMODE_CCW);
		Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES] = 12;
		Kelvo_Render::s_uNumShapesRendered = 3;
	});
	Kelvo_Render::BeginFrame();
	EXPECT_EQ(rxStates.TranslucencyMode, KELVO_TRANSLUCENCY_OFF);
	EXPECT_EQ(rxStates.ZBufferCompareMode, KELVO_ZBUFFERCMP_LESSEQUAL);
	EXPECT_TRUE(rxStates.ZBufferWriteEnabled);
	EXPECT_EQ(rxStates.m_eCullMode, KELVO_CULLMODE_NONE);
	EXPECT_EQ(g_xHostGX.m_xTransform.m_ucCullMode, GX_CULL_NONE);
	EXPECT_EQ(Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES], 0);
	EXPECT_EQ(Kelvo_Render::s_uNumShapesRendered, 0u);
	EXPECT_EQ(g_xHostGX.m_xTransform.m_uProjType, u32(GX_ORTHOGRAPHIC)) << "frames begin in 2D";
	Kelvo_Render::EndFrame();
}

// Which overlay lines carry text for each set of "Wii." switches; with all off, nothing is drawn.
TEST_F(Kelvo_RenderTest, StatisticsLinesStartAtY96InTheirOrder)
{
	struct Case
	{
		const char* m_aszLines[3];
		u32 m_uFirst, m_uEnd; // lines with text: [first, end)
	};
	const Case axCases[] = {
		{{"Wii.ShowFPS 1", "Wii.ShowDebugInfo 0", "Wii.ShowQAInfo 0"}, 6, 7},
		{{"Wii.ShowFPS 1", "Wii.ShowDebugInfo 1", "Wii.ShowQAInfo 0"}, 6, 12},
		{{"Wii.ShowFPS 0", "Wii.ShowDebugInfo 1", "Wii.ShowQAInfo 0"}, 6, 11},
		{{"Wii.ShowFPS 0", "Wii.ShowDebugInfo 0", "Wii.ShowQAInfo 0"}, 6, 6},
		{{"Wii.ShowFPS 0", "Wii.ShowDebugInfo 0", "Wii.ShowQAInfo 1"}, 6, 9},
		{{"Wii.ShowFPS 1", "Wii.ShowDebugInfo 1", "Wii.ShowQAInfo 1"}, 6, 15},
	};
	Kelvo_Render::s_bEnableScreenClear = false;
	for (const Case& rxCase : axCases)
	{
		for (const char* szLine : rxCase.m_aszLines)
			EXPECT_TRUE(Test_Render::Console(szLine));
		const u32 uBefore = FifoPosition();
		OverlayFrame();
		for (u32 uLine = 5; uLine < 16; ++uLine)
			EXPECT_EQ(LineHasText(uLine), uLine >= rxCase.m_uFirst && uLine < rxCase.m_uEnd)
				<< rxCase.m_aszLines[0] << " " << rxCase.m_aszLines[1] << " line " << uLine;
		EXPECT_NE(FifoPosition(), uBefore);
	}
	Kelvo_Render::s_bEnableScreenClear = true;
}

// The QA lines under the camera's position show the entity system's two counts.
TEST_F(Kelvo_RenderTest, QALinesShowTheEntityCounts)
{
	Kelvo_Render::s_bEnableScreenClear = false;
	for (const char* szLine : {"Wii.ShowFPS 0", "Wii.ShowDebugInfo 0", "Wii.ShowQAInfo 1"})
		EXPECT_TRUE(Test_Render::Console(szLine));
	auto Lines = [](s32 iUpdating, s32 iRenderable) {
		Kelvo_Entity_System::s_iNumServerEntitiesUpdating = iUpdating;
		Kelvo_Entity_System::s_iNumRenderableEntities = iRenderable;
		OverlayFrame();
		return std::vector<std::vector<u32>>{LinePixels(6), LinePixels(7), LinePixels(8)};
	};
	const auto axNone = Lines(0, 0);
	const auto axUpdating = Lines(41, 0);
	const auto axRenderable = Lines(0, 41);
	EXPECT_TRUE(axUpdating[0] == axNone[0] && axRenderable[0] == axNone[0]) << "the camera's line";
	EXPECT_NE(axUpdating[1], axNone[1]);
	EXPECT_EQ(axUpdating[2], axNone[2]);
	EXPECT_EQ(axRenderable[1], axNone[1]);
	EXPECT_NE(axRenderable[2], axNone[2]);
	EXPECT_EQ(Lines(0, 0), axNone) << "drawn alike for alike counts";
	Kelvo_Entity_System::s_iNumServerEntitiesUpdating = 0;
	Kelvo_Entity_System::s_iNumRenderableEntities = 0;
	EXPECT_TRUE(Test_Render::Console("Wii.ShowQAInfo 0"));
	Kelvo_Render::s_bEnableScreenClear = true;
}

// The box's sphere against the current camera's planes: just inside draws, just outside does not;
// a flat box never draws.
TEST_F(Kelvo_RenderTest, BoxesDrawOnlyWhenACameraSeesTheirSphere)
{
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	Kelvo_Camera::SetOrientation(Unturned());
	const Kelvo_CameraData& rxCamera = Kelvo_Camera::GetCurrentCamera();
	const f32 fRadius = Kelvo_Vector_3(0.5f, 0.5f, 0.5f).Magnitude();
	const f32 fZ = 10.0f;
	const f32 fEdgeX = fZ * rxCamera.TanHalfFovX + fRadius * rxCamera.OneOverCosHalfFovX;
	const f32 fEdgeY = fZ * rxCamera.TanHalfFovX * rxCamera.YOverXAspectRatio + fRadius * rxCamera.OneOverCosHalfFovY;
	struct Case
	{
		Kelvo_Vector_3 m_xPosition;
		bool m_bDrawn;
	};
	const Case axCases[] = {
		{{0.0f, 0.0f, fZ}, true},
		{{fEdgeX - 0.01f, 0.0f, fZ}, true},
		{{-(fEdgeX + 0.01f), 0.0f, fZ}, false},
		{{0.0f, fEdgeY - 0.01f, fZ}, true},
		{{0.0f, -(fEdgeY + 0.01f), fZ}, false},
		{{0.0f, 0.0f, -fRadius + 0.01f}, true},
		{{0.0f, 0.0f, -fRadius - 0.01f}, false},
	};
	for (const Case& rxCase : axCases)
		EXPECT_EQ(BoxDrawn(rxCase.m_xPosition), rxCase.m_bDrawn) << rxCase.m_xPosition.x << ", " << rxCase.m_xPosition.y
																 << ", " << rxCase.m_xPosition.z;
	const u32 uBefore = FifoPosition();
	Kelvo_Render::RenderBB(Kelvo_Bounding_Box(-1.0f, 1.0f, 0.5f, 0.5f, -1.0f, 1.0f), Kelvo_Vector_3(0, 0, fZ), Unturned(), ~0u);
	EXPECT_EQ(FifoPosition(), uBefore);
}

// Cameras are walked in order, inactive ones skipped; the one that sees the box stays current.
TEST_F(Kelvo_RenderTest, TheCameraThatSeesABoxStaysCurrent)
{
	Kelvo_Camera::SetNumberOfCameras(3);
	const Kelvo_Vector_3 axPositions[3] = {{0, 0, 100}, {0, 0, 0}, {0, 0, 0}};
	for (u32 c = 0; c < 3; ++c)
	{
		Kelvo_Camera::SetCameraIndex(c);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(axPositions[c]);
		Kelvo_Camera::SetOrientation(Unturned());
		Kelvo_Camera::s_axCameraStorage[c].m_bIsActive = c != 1;
	}
	EXPECT_TRUE(BoxDrawn(Kelvo_Vector_3(0.0f, 0.0f, 10.0f)));
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 2u) << "camera 0 is past the box and camera 1 inactive";
	EXPECT_FALSE(BoxDrawn(Kelvo_Vector_3(0.0f, 0.0f, -50.0f)));
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 2u) << "the last camera walked stays current";
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = true;
	Kelvo_Camera::SetNumberOfCameras(1);
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(0, 0, 0));
}

// A REND chunk of version 0 names the map; a newer version, or a name the chunk cuts, is refused with
// a line in the load log and leaves the map as it was.
TEST_F(Kelvo_RenderTest, RenderSettingsChunkNamesTheReflectanceMapOrIsRefused)
{
	Test_Disc xDisc;
	auto Load = [&](s32 iVersion, const char* szName, u32 uCut) {
		Tool_ChunkWriter xFile;
		xFile.Begin("REND", iVersion).String(szName).End();
		if (uCut)
			xFile.PatchU32(8 + 4, xFile.Position() - 8 - uCut);
		xFile.EndID();
		xDisc.Write("envs/rend.wii", xFile.Data());
		return LoadKelvoFile("envs\\rend.wii");
	};
	Load(0, "\\levels\\shiny.bmp", 0);
	EXPECT_STREQ(Kelvo_Render::s_xReflectanceMapTextureName.Buffer, "\\levels\\shiny.bmp");
	EXPECT_EQ(xDisc.LoadLog(), "");
	Load(1, "\\levels\\other.bmp", 0);
	EXPECT_STREQ(Kelvo_Render::s_xReflectanceMapTextureName.Buffer, "\\levels\\shiny.bmp");
	EXPECT_NE(xDisc.LoadLog().find("chunk REND: version 1"), std::string::npos);
	Load(0, "\\levels\\a-name-longer-than-the-chunk.bmp", 8);
	EXPECT_STREQ(Kelvo_Render::s_xReflectanceMapTextureName.Buffer, "\\levels\\shiny.bmp");
	EXPECT_NE(xDisc.LoadLog().find("chunk REND: its reflectance-map name runs past the chunk"), std::string::npos);
	Load(0, "", 0);
	EXPECT_TRUE(Kelvo_Render::s_xReflectanceMapTextureName.IsEmpty()) << "the default sphere map is registered";
}
