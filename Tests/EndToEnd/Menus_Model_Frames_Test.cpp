// The menus' 3D element end to end, in process: the world level loaded with the demo disc's
// character demo_walker, and an element over (160, 120) to (480, 360) of the 640 x 480 screen showing
// its skin, drawn in a frame through the element's own camera; the game camera is put back after it.
#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Animation.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/DiscBuilder/Tool_DiscBuilder.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_EnvironmentMeshWriter.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
class Menus_Model_Frames : public Test_WorldFrames
{
protected:
	Menus_Model_Frames()
	{
		LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals,
				  [](Tool_ChunkWriter& rxOut) {
					  std::string xError;
					  EXPECT_TRUE(Tool_DiscBuilder::WriteEntries(std::string(Test_SourceDir()) + "/Disc",
																 "Envs/Demo.json", {"demo_walker"}, rxOut, xError))
						  << xError;
				  });
	}
	~Menus_Model_Frames() override
	{
		Kelvo_Animation_System::Reset();
		Kelvo_GX_HierarchyRenderer::Reset();
		Kelvo_GX_SmoothSkinRenderer::Reset();
	}
};
} // namespace

TEST_F(Menus_Model_Frames, ThreeDElementShowsTheDemoCharacterInItsRectangle)
{
	ASSERT_NE(Kelvo_Animation_System::s_xHandler.GetSkin("demo_walker"), nullptr);
	Kelvo_GUIMenu_Element_Animation xElement;
	xElement.SetSkin(Kelvo_GetHashID("demo_walker"));
	xElement.m_xCameraOffset = Kelvo_Vector_3(0.0f, -2.0f, -5.0f);
	xElement.m_xRenderOrient = Kelvo_Euler_3(0.0f, 0.5f, 0.0f);
	xElement.SetLocalPos(160.0f, 120.0f, 0.0f);
	xElement.SetDims(320.0f, 240.0f);
	xElement.Update(0.0f);
	ASSERT_NE(xElement.GetModel(), nullptr);
	const Kelvo_Vector_3 xEye = Kelvo_Camera::GetPosition();
	const Test_Picture xPicture = Test_Render::Picture("model", [&] { xElement.Render(0x43F); });
	EXPECT_EQ(Kelvo_Camera::GetPosition().x, xEye.x);
	EXPECT_EQ(Kelvo_Camera::GetPosition().z, xEye.z);
	EXPECT_GT(Test_CountBrightPixels(xPicture, 160, 120, 480, 360, 30), 500u) << "the character in the rectangle";
	EXPECT_EQ(Test_CountBrightPixels(xPicture, 0, 0, 640, 110, 30) + Test_CountBrightPixels(xPicture, 0, 370, 640, 480, 30),
			  0u)
		<< "nothing above or below it";
	EXPECT_TRUE(Test_MatchesGolden("menus_3d_element_demo_walker", xPicture));
}
