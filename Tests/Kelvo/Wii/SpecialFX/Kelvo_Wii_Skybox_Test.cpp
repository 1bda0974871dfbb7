// The sky box drawn, by the colour at the centre of the screen: each face shows its own texture
// behind the camera's view, turned with the box's orientation, the back face showing the front's
// texture when asked; a level without names draws nothing, nor does the switch off. Sky-box objects
// get their instances on first draw, and the fog is left as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Kelvo_Skybox S_Skybox;

// Each face's colour, opaque.
constexpr u32 kauFaceColours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};

class Kelvo_Wii_SkyboxTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		S_Skybox::Initialise();
		for (u32 f = 0; f < 6; ++f)
		{
			const std::string xName = "sky" + std::to_string(f) + ".tpl";
			m_xDisc.Write("graphics/" + xName, Tool_WriteOnePixelTPL(kauFaceColours[f]));
			S_Skybox::SetTexture(xName.c_str(), f);
		}
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_SKYBOX] = true;
	}
	void TearDown() override
	{
		S_Skybox::Initialise();
		Look(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_SKYBOX] = m_bWasOn;
	}
	static void Look(const Kelvo_Matrix_3x3& xOrientation)
	{
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetOrientation(xOrientation);
	}
	// The colour at the screen's centre with the sky box drawn over black.
	static u32 Centre()
	{
		u32 uCentre = 0;
		Test_Render::Frame([&] {
			Kelvo_Camera::SetCameraIndex(0);
			S_Skybox::Render();
			GXPeekARGB(320, 240, &uCentre);
		});
		return uCentre | 0xFF000000u;
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	bool m_bWasOn = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_SKYBOX];
};

// Camera orientations by their columns: right, down, forward.
const Kelvo_Matrix_3x3 kxForwardZ(1, 0, 0, 0, 1, 0, 0, 0, 1);
const Kelvo_Matrix_3x3 kxBackwardZ(-1, 0, 0, 0, 1, 0, 0, 0, -1);
const Kelvo_Matrix_3x3 kxForwardX(0, 0, 1, 0, 1, 0, -1, 0, 0);
const Kelvo_Matrix_3x3 kxUp(1, 0, 0, 0, 0, 1, 0, -1, 0);
} // namespace

TEST_F(Kelvo_Wii_SkyboxTest, EachFaceShowsItsTextureWhereTheCameraLooks)
{
	struct Case
	{
		const char* m_szName;
		const Kelvo_Matrix_3x3& m_rxLook;
		f32 m_fTurn;
		bool m_bBackIsFront;
		u32 m_uFace;
	};
	const Case axCases[] = {
		{"+z: slot 3", kxForwardZ, 0.0f, false, 3},
		{"-z: slot 1", kxBackwardZ, 0.0f, false, 1},
		{"+x: slot 2", kxForwardX, 0.0f, false, 2},
		{"+y: the top", kxUp, 0.0f, false, 0},
		{"+x, the back is the front", kxForwardX, 0.0f, true, 1},
		{"+x, the box turned a quarter", kxForwardX, 1.5707964f, false, 3},
	};
	for (const Case& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szName);
		S_Skybox::SetOrientationAroundYAxis(rxCase.m_fTurn);
		S_Skybox::SetBackTextureIsFrontUpsideDown(rxCase.m_bBackIsFront);
		Look(rxCase.m_rxLook);
		EXPECT_EQ(Centre(), kauFaceColours[rxCase.m_uFace]);
		EXPECT_FALSE(S_Skybox::g_bNeedToDoRenderSetup);
	}
}

TEST_F(Kelvo_Wii_SkyboxTest, NoNamesOrTheSwitchOffDrawNothing)
{
	Look(kxForwardZ);
	ASSERT_EQ(Centre(), kauFaceColours[3]);
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_SKYBOX] = false;
	S_Skybox::SetTexture("sky0.tpl", 3); // a change waits for the next draw
	EXPECT_EQ(Centre(), 0xFF000000u);
	EXPECT_TRUE(S_Skybox::g_bNeedToDoRenderSetup);
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_SKYBOX] = true;
	EXPECT_EQ(Centre(), kauFaceColours[0]);
	S_Skybox::Reset();
	EXPECT_EQ(Centre(), 0xFF000000u) << "a level without names draws no face";
}

TEST_F(Kelvo_Wii_SkyboxTest, ObjectsGetTheirInstancesOnFirstDrawAndTheFogIsRestored)
{
	auto* pxObject = new S_Skybox::SkyboxObject();
	pxObject->m_uShapeOrSkinID = 0x4444; // no such shape: an instance that draws nothing
	pxObject->m_xPosition = Kelvo_Vector_3(0, 30, 100);
	auto* pxBright = new S_Skybox::SkyboxObject();
	pxBright->m_uShapeOrSkinID = 0x5555;
	pxBright->m_uFlags = S_Skybox::SkyboxObject::kuFullBright;
	S_Skybox::AddSkyboxObject(pxObject);
	S_Skybox::AddSkyboxObject(pxBright);
	S_Skybox::SetObjectColours(255, 100, 3);
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(1, 2, 3));
	for (bool bFog : {true, false})
	{
		Kelvo_Fog::EnableFog(bFog);
		Kelvo_Fog::EnableGraphFog(true);
		Kelvo_Fog::SetFogFarPlane(40.0f);
		Kelvo_Fog::SetFogValueAtFarPlane(0.75f);
		Kelvo_Fog::SetSkyboxFogBlendFactor(0.25f);
		Centre();
		EXPECT_EQ(Kelvo_Fog::s_bFogIsEnabled, bFog);
		EXPECT_EQ(Kelvo_Fog::s_fFogFarPlane, 40.0f);
		EXPECT_EQ(Kelvo_Fog::s_fFogValueAtFarPlane, 0.75f);
		EXPECT_TRUE(Kelvo_Fog::s_bGraphFogEnabled) << "graph fog, switched off for the objects, is on again";
	}
	ASSERT_NE(pxObject->m_pxShapeInst, nullptr);
	ASSERT_NE(pxBright->m_pxShapeInst, nullptr);
	EXPECT_EQ(pxObject->m_pxShapeInst->m_uFlags, 0x43u);
	EXPECT_EQ(pxBright->m_pxShapeInst->m_uFlags, 0xC3u);
	EXPECT_EQ(pxObject->m_pxShapeInst->m_uAmbientARGB, 0xFF803202u) << "half the object colour, rounded";
	EXPECT_EQ(pxObject->m_pxShapeInst->m_xPos, Kelvo_Vector_3(1, 32, 103)) << "placed from the camera";
	S_Skybox::SetObjectColours(2, 2, 2);
	EXPECT_EQ(pxBright->m_pxShapeInst->m_uAmbientARGB, 0xFF010101u) << "instances made take a new colour at once";
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(0, 0, 0));
	Kelvo_Fog::EnableGraphFog(false);
	Kelvo_Fog::EnableFog(false);
}

// In split screen the cube is drawn for each active camera in its own half with its own view: the left
// camera looking along +Z sees slot 3, the right one looking back along -Z sees slot 1.
TEST_F(Kelvo_Wii_SkyboxTest, InSplitScreenEachActiveCameraSeesItsOwnFace)
{
	Kelvo_Camera::SetNumberOfCameras(2);
	const Kelvo_Matrix_3x3* apxLooks[2] = {&kxForwardZ, &kxBackwardZ};
	for (u32 c = 0; c < 2; ++c)
	{
		Kelvo_Camera::SetCameraIndex(c);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::s_axCameraStorage[c].m_bIsActive = true;
		Kelvo_Camera::SetViewingArea(0.5f, 1.0f, 0.5f * f32(c), 0.0f);
		Kelvo_Camera::SetOrientation(*apxLooks[c]);
	}
	u32 auSeen[2] = {};
	Test_Render::Frame([&] {
		S_Skybox::Render();
		GXPeekARGB(160, 240, &auSeen[0]);
		GXPeekARGB(480, 240, &auSeen[1]);
	});
	EXPECT_EQ(auSeen[0] | 0xFF000000u, kauFaceColours[3]) << "the left camera's";
	EXPECT_EQ(auSeen[1] | 0xFF000000u, kauFaceColours[1]) << "the right camera's";
	Kelvo_Camera::SetCameraIndex(1);
	Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
	Kelvo_Camera::SetToDefaults();
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetToDefaults();
	Kelvo_Camera::SetNumberOfCameras(1);
}
