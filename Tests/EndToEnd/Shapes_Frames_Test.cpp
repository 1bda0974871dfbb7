// Shapes end to end, in process, over the world level: its shapes, their meshes and the level's lights
// read from the same level file through the real loader, placed by renderables that hold shape
// instances and drawn by the in-game render pass. Golden frames: a textured crate lit red and another
// lit blue by the static photons of the level's lights, an alpha-tested fence and a pane at alpha 0.5
// before a wall; split screen, where an instance shown only to player 1000 appears only in the left
// view and one hidden from player 1001 is missing only from the right; with "Render.Enable.Objects"
// off only the world remains.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_LightingChunkWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"
#include "Tools/Lib/Tool_ShapeRenderable.h"

namespace
{
typedef Tool_ShapeChunkWriter S_ShapesFrames;

// The shapes: a crate (1 m, the walls' material), a fence (the grate's alpha-tested material) and a
// pane (the ground's material), each standing on the floor at its origin.
const struct
{
	const char* m_szName;
	Kelvo_Bounding_Box m_xBox;
	u32 m_uMaterial;
} s_axShapes[] = {
	{"crate", Kelvo_Bounding_Box(-0.5f, 0.5f, -1.0f, 0.0f, -0.5f, 0.5f), Test_WorldFrames::kuWall},
	{"fence", Kelvo_Bounding_Box(-1.0f, 1.0f, -1.5f, 0.0f, -0.05f, 0.05f), Test_WorldFrames::kuGrate},
	{"pane", Kelvo_Bounding_Box(-1.0f, 1.0f, -2.0f, 0.0f, -0.05f, 0.05f), Test_WorldFrames::kuGround},
};

class Shapes_Frames : public Test_WorldFrames
{
protected:
	// The entity lists' node pools, which the renderables need.
	static void SetUpTestSuite() { Kelvo_ClassifiedList_System::Initialise(); }
	static void TearDownTestSuite() { Kelvo_ClassifiedList_System::Shutdown(); }
	~Shapes_Frames() override { m_axShown.clear(); }

	// The world with the shapes and a red lamp over the west crate's place, a blue one over the east's.
	void LoadShapesLevel()
	{
		LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals,
				  [](Tool_ChunkWriter& rxOut) {
					  for (const auto& rxShape : s_axShapes)
						  S_ShapesFrames::WriteBoxShape(rxOut, rxShape.m_szName, rxShape.m_xBox, s32(rxShape.m_uMaterial), 0);
					  Tool_LightingChunkWriter::Lights xLights;
					  Tool_LightingChunkWriter::Light xRed, xBlue;
					  xRed.m_xPosition = Kelvo_Vector_3(3.0f, -1.5f, 4.0f);
					  xRed.m_afColour[1] = xRed.m_afColour[2] = 0.0f;
					  xBlue.m_xPosition = Kelvo_Vector_3(7.0f, -1.5f, 4.0f);
					  xBlue.m_afColour[0] = xBlue.m_afColour[1] = 0.0f;
					  for (Tool_LightingChunkWriter::Light* pxLight : {&xRed, &xBlue})
					  {
						  pxLight->m_fRange = 2.5f;
						  xLights.m_axLights.push_back(*pxLight);
					  }
					  Tool_LightingChunkWriter::WriteLights(rxOut, xLights);
				  });
		ASSERT_EQ(Kelvo_Photon_System::s_uNumberOfStaticPhotons, 2u);
	}
	Tool_ShapeRenderable& Show(const char* szShape, const Kelvo_Vector_3& xPos)
	{
		m_axShown.push_back(std::make_unique<Tool_ShapeRenderable>(3000 + u32(m_axShown.size()), Kelvo_GetHashID(szShape), xPos));
		return *m_axShown.back();
	}

	std::vector<std::unique_ptr<Tool_ShapeRenderable>> m_axShown;
};

TEST_F(Shapes_Frames, LitShapesAFenceAPaneAndSplitScreenPlayersDrawAsTheirGoldens)
{
	LoadShapesLevel();
	AddPlayer(0);
	const Test_Picture xWorldOnly = Frame();
	Show("crate", Kelvo_Vector_3(3.0f, 0.0f, 5.0f));
	Show("crate", Kelvo_Vector_3(7.0f, 0.0f, 5.0f));
	Show("fence", Kelvo_Vector_3(2.0f, 0.0f, 8.5f));
	Tool_ShapeRenderable& rxPane = Show("pane", Kelvo_Vector_3(8.0f, 0.0f, 9.5f));
	const Test_Picture xOpaquePane = Frame();
	rxPane.m_xInstance.m_fAlpha = 0.5f;
	const Test_Picture xLit = Frame();
	EXPECT_TRUE(Test_MatchesGolden("shapes_lit", xLit));
	// The pane at alpha 0.5 blends once, over the finished picture: half its own colour and half the
	// wall's behind it (blended twice, it would keep three quarters of its own).
	const u32 uPaneX = 470, uPaneY = 260;
	const u8 *pucPane = xOpaquePane.Pixel(uPaneX, uPaneY), *pucWall = xWorldOnly.Pixel(uPaneX, uPaneY);
	EXPECT_GT(std::abs(pucPane[0] - pucWall[0]) + std::abs(pucPane[1] - pucWall[1]) + std::abs(pucPane[2] - pucWall[2]), 40);
	for (u32 c = 0; c < 3; ++c)
		EXPECT_NEAR(xLit.Pixel(uPaneX, uPaneY)[c], (pucPane[c] + pucWall[c]) / 2.0, 2.0) << c;

	// "Render.Enable.Objects" off: the world alone.
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = false;
	EXPECT_TRUE(Test_MatchesPicture("shapes_objects_off", xWorldOnly, Frame()));
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_OBJECTS] = true;

	// Split screen, both players in A looking north, the left camera ignoring player 1000 and the right
	// 1001: the crate shown only to 1000 stands in the left view alone, the one hidden from 1001 is
	// missing from the right view alone.
	m_axShown.clear();
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	Test_WorldPlayer& rxLeft = *m_axPlayers[0];
	rxLeft.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.0f, 0.0f};
	rxLeft.m_uEntityToIgnore = 1000;
	Test_WorldPlayer& rxRight = AddPlayer(1);
	rxRight.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
	rxRight.m_uEntityToIgnore = 1001;
	Show("crate", Kelvo_Vector_3(4.0f, 0.0f, 5.0f)).m_xInstance.m_uRenderOnlyForThisPlayer = 1000;
	Show("crate", Kelvo_Vector_3(6.0f, 0.0f, 5.0f)).m_xInstance.m_uIgnoreForThisPlayer = 1001;
	Show("fence", Kelvo_Vector_3(5.0f, 0.0f, 8.5f));
	EXPECT_TRUE(Test_MatchesGolden("shapes_split_screen", Frame()));
	m_axShown.clear();
	m_axPlayers.clear();
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
}
} // namespace
