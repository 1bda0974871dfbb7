// The corona drawing, by the pixels and counters it leaves: a square over black at 64 + 191 k of its
// colour (255 facing the camera, 64 facing away), cut at 75 units unless it fades at no distance,
// drawn only in frames that placed it when it asks so, never when hidden, once for each camera that
// sees it, and nothing with the switch off.
#include <gtest/gtest.h>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Render.h"

namespace
{
class Kelvo_Wii_Corona_SystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_xDisc.WriteWhitePixel();
		m_iTexture = Kelvo_Texture_Management::AddTextureWithResetGroup("white_pixel.tpl", 1, nullptr);
		Kelvo_Texture_Management::LoadTextures();
		Kelvo_Corona_System::Initialise();
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_CORONAS] = true;
	}
	void TearDown() override
	{
		Kelvo_Corona_System::Reset();
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_CORONAS] = m_bWasOn;
	}
	// A red corona of radius 1 at the point, facing along the direction.
	Kelvo_Corona& Make(const Kelvo_Vector_3& xAt, const Kelvo_Vector_3& xFacing)
	{
		const int iHandle = Kelvo_Corona_System::s_xHandler.CreateCorona();
		Kelvo_Corona& rxCorona = *Kelvo_Corona_System::s_xHandler.GetCorona(iHandle);
		rxCorona.m_xPosition = xAt;
		rxCorona.m_xDirection = xFacing;
		rxCorona.m_fRadius = 1.0f;
		rxCorona.m_iTextureIndex = m_iTexture;
		rxCorona.m_fRed = 1.0f;
		rxCorona.m_fGreen = 0.5f;
		return rxCorona;
	}
	// The coronas drawn over black: the centre pixel's colour and the triangles drawn.
	static std::pair<u32, int> Drawn()
	{
		u32 uCentre = 0;
		int& riTriangles = Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER];
		riTriangles = 0;
		int iTriangles = 0;
		Test_Render::Frame([&] {
			Kelvo_Camera::SetCameraIndex(0);
			Kelvo_Corona_System::Render();
			GXPeekARGB(320, 240, &uCentre);
			iTriangles = riTriangles;
		});
		return {uCentre & 0xFFFFFF, iTriangles};
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	int m_iTexture = -1;
	bool m_bWasOn = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_CORONAS];
};
} // namespace

TEST_F(Kelvo_Wii_Corona_SystemTest, TheSquareIsBrightestFacingTheCamera)
{
	ASSERT_GE(m_iTexture, 0);
	struct Case
	{
		Kelvo_Vector_3 m_xFacing;
		int m_iRed, m_iGreen;
	};
	const Case axCases[] = {
		{Kelvo_Vector_3(0, 0, -1), 255, 128}, // straight at the camera: 255 x colour
		{Kelvo_Vector_3(0, 0, 1), 64, 32},	  // away: a quarter
		{Kelvo_Vector_3(1, 0, 0), 64, 32},	  // side-on: k = 0
	};
	for (const Case& rxCase : axCases)
	{
		Kelvo_Corona& rxCorona = Make(Kelvo_Vector_3(0, 0, 5), rxCase.m_xFacing);
		auto [uCentre, iTriangles] = Drawn();
		EXPECT_NEAR(int(uCentre >> 16 & 0xFF), rxCase.m_iRed, 3);
		EXPECT_NEAR(int(uCentre >> 8 & 0xFF), rxCase.m_iGreen, 3);
		EXPECT_LE(int(uCentre & 0xFF), 3);
		EXPECT_EQ(iTriangles, 2);
		EXPECT_TRUE(Kelvo_Render::CurrentStates.ZBufferWriteEnabled) << "Z writes on again after";
		EXPECT_EQ(Kelvo_Render::CurrentStates.TranslucencyMode, KELVO_TRANSLUCENCY_GLOWING);
		rxCorona.m_bIsHidden = true; // out of the next case's way
	}
}

TEST_F(Kelvo_Wii_Corona_SystemTest, DistanceHiddenPlacedAndTheSwitchDecideWhetherItIsDrawn)
{
	Kelvo_Corona& rxFar = Make(Kelvo_Vector_3(0, 0, 80), Kelvo_Vector_3(0, 0, -1));
	rxFar.m_fRadius = 10.0f;
	EXPECT_EQ(Drawn().second, 0) << "80 units away fades out";
	rxFar.m_bDoNotFadeOutWithDistance = true;
	EXPECT_EQ(Drawn().second, 2) << "unless it fades at no distance";

	rxFar.m_bIsHidden = true;
	EXPECT_EQ(Drawn().second, 0);
	rxFar.m_bIsHidden = false;

	rxFar.m_bOnlyDrawIfPositionSetPerFrame = true;
	EXPECT_EQ(Drawn().second, 0) << "not placed this frame";
	rxFar.Place(Kelvo_Vector_3(0, 0, 70));
	EXPECT_EQ(Drawn().second, 2);
	EXPECT_FALSE(rxFar.m_bPositionUpdatedThisFrame) << "every draw attempt clears it";
	EXPECT_EQ(Drawn().second, 0) << "its owner stopped placing it";

	rxFar.m_bOnlyDrawIfPositionSetPerFrame = false;
	rxFar.m_xPosition = Kelvo_Vector_3(0, 0, -10.5f);
	EXPECT_EQ(Drawn().second, 0) << "wholly behind the camera (radius 10)";
	rxFar.m_xPosition = Kelvo_Vector_3(0, 0, 5);
	rxFar.m_iTextureIndex = Kelvo_Corona::kiNoTexture;
	EXPECT_EQ(Drawn().second, 0) << "no texture, nothing drawn";
	rxFar.m_iTextureIndex = m_iTexture;

	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_CORONAS] = false;
	rxFar.m_bPositionUpdatedThisFrame = true;
	auto [uCentre, iTriangles] = Drawn();
	EXPECT_EQ(iTriangles, 0);
	EXPECT_EQ(uCentre, 0u);
	EXPECT_TRUE(rxFar.m_bPositionUpdatedThisFrame) << "with the switch off nothing is touched";
}

TEST_F(Kelvo_Wii_Corona_SystemTest, InSplitScreenEachCameraThatSeesItDrawsItOnce)
{
	Kelvo_Camera::SetNumberOfCameras(2);
	Kelvo_Camera::s_axCameraStorage[1] = Kelvo_Camera::s_axCameraStorage[0];
	Kelvo_Corona& rxCorona = Make(Kelvo_Vector_3(0, 0, 5), Kelvo_Vector_3(0, 0, -1));
	EXPECT_EQ(Kelvo_Corona_System::VisibleCameras(rxCorona), 3);
	EXPECT_EQ(Drawn().second, 4) << "once for each camera";

	// The first camera turned round: only the second sees it, and it is drawn once, for that camera.
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1));
	EXPECT_EQ(Kelvo_Corona_System::VisibleCameras(rxCorona), 2);
	EXPECT_EQ(Drawn().second, 2);
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 1u) << "drawn last for the second camera";
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
}
