// The beams drawn, by the pixels and counters they leave: side-on as a strip and end-on as two fans,
// each four triangles a camera, the beam texture bound for the batch, once for each camera in split
// screen, the rendered-once hold released by the draw; nothing with the switch off.
#include <gtest/gtest.h>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Kelvo_Beam_System B;
typedef Kelvo_Vector_3 V;

class Kelvo_Wii_Beam_SystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// One opaque white texel, so the pixels read back take their colour from the template's
		// near and far colours alone.
		m_xDisc.Write("graphics/beams.tpl", Tool_WriteOnePixelTPL(0xFFFFFFFFu));
		B::Platform_Initialise();
		B::Reset();
		Kelvo_TiledTextureInfo xTile;
		xTile.m_fu2 = xTile.m_fv2 = 1.0f;
		m_xTemplate.iTileHandle = Kelvo_TiledTextureManagement::AddTile(Kelvo_GetHashID("beam_tile"), xTile);
		m_xTemplate.fInitialRadius = m_xTemplate.fEndRadius = 0.5f;
		m_xTemplate.xInitialNearColour.m_afChannels[2] = 0.0f; // yellow at the near end, blue at the far
		m_xTemplate.xInitialFarColour.m_afChannels[0] = m_xTemplate.xInitialFarColour.m_afChannels[1] = 0.0f;
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_BEAMS] = true;
	}
	// The switch, camera count and camera index are static and outlive the fixture. The
	// split-screen test ends with two cameras and index 1 current, so both are put back here.
	void TearDown() override
	{
		B::Reset();
		Kelvo_TiledTextureManagement::Reset();
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_BEAMS] = m_bWasOn;
	}
	// The beams drawn over black: the centre pixel and the triangles drawn.
	static std::pair<u32, int> Drawn()
	{
		u32 uCentre = 0;
		int& riTriangles = Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER];
		int iTriangles = 0;
		Test_Render::Frame([&] {
			// Zeroed right before the draw and copied out inside the frame, so the count covers
			// this one Render call across the cameras it visits.
			riTriangles = 0;
			Kelvo_Camera::SetCameraIndex(0);
			B::Render();
			// Read while the frame is still open; (320, 240) is the middle of a 640 x 480 picture.
			GXPeekARGB(320, 240, &uCentre);
			iTriangles = riTriangles;
		});
		return {uCentre & 0xFFFFFF, iTriangles};
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	Kelvo_Beam_Template m_xTemplate;
	// Initialised when the fixture is constructed, before SetUp turns the switch on, so it keeps
	// the earlier setting for TearDown.
	bool m_bWasOn = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_BEAMS];
};
} // namespace

TEST_F(Kelvo_Wii_Beam_SystemTest, SideOnAndEndOnBeamsCoverTheCentre)
{
	ASSERT_GE(m_xTemplate.iTileHandle, 0);
	struct Case
	{
		const char* m_szName;
		V m_xNear, m_xFar;
		u32 m_uCentre;
	};
	// The centre pixel looks along x = y = 0, so a side-on beam shows there the colour of
	// whichever end has x = 0. End-on, both ends lie there and the sum is 0xFFFF00 + 0x0000FF =
	// 0xFFFFFF. The last case leans by only 0.0001 over 4 units of depth and must match the exact
	// one.
	const Case axCases[] = {
		{"side-on, the near end at the centre", V(0, 0, 5), V(4, 0, 5), 0xFFFF00},
		{"side-on, the far end at the centre", V(-4, 0, 5), V(0, 0, 5), 0x0000FF},
		// Both fans over the centre, their glows added.
		{"end-on, straight down the view", V(0, 0, 5), V(0, 0, 9), 0xFFFFFF},
		{"end-on, just off the view", V(0, 0, 5), V(0.0001f, 0, 9), 0xFFFFFF},
	};
	for (const Case& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szName);
		Kelvo_Beam* pxBeam = B::CreateBeam(rxCase.m_xNear, rxCase.m_xFar, m_xTemplate);
		ASSERT_NE(pxBeam, nullptr);
		pxBeam->m_uBeamFlags |= Kelvo_Beam::kuDontUpdateUntilRenderedOnce;
		auto [uCentre, iTriangles] = Drawn();
		EXPECT_EQ(uCentre, rxCase.m_uCentre);
		EXPECT_EQ(iTriangles, 4);
		EXPECT_FALSE(pxBeam->HasFlag(Kelvo_Beam::kuDontUpdateUntilRenderedOnce)) << "the draw releases the hold";
		EXPECT_TRUE(Kelvo_Render::CurrentStates.ZBufferWriteEnabled) << "Z writes on again after";
		// Must follow the checks that read pxBeam. It leaves the next case a single beam, hence
		// exactly 4 triangles, and the final draw none.
		B::Reset();
	}
	EXPECT_EQ(Drawn().second, 0) << "no live beam, nothing set up";
}

TEST_F(Kelvo_Wii_Beam_SystemTest, OncePerCameraAndNothingWithTheSwitchOff)
{
	Kelvo_Beam* pxBeam = B::CreateBeam(V(-2, 0, 5), V(2, 0, 5), m_xTemplate);
	B::CreateBeam(V(-2, 1, 5), V(2, 1, 5), m_xTemplate);
	Kelvo_Camera::SetNumberOfCameras(2);
	// Gives the second camera the first one's whole state, so both see both beams.
	Kelvo_Camera::s_axCameraStorage[1] = Kelvo_Camera::s_axCameraStorage[0];
	// 2 cameras x 2 beams x 4 triangles = 16.
	EXPECT_EQ(Drawn().second, 2 * 2 * 4);
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 1u) << "the last camera stays current";

	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_BEAMS] = false;
	// Set only now, because the draw above would have released it.
	pxBeam->m_uBeamFlags |= Kelvo_Beam::kuDontUpdateUntilRenderedOnce;
	auto [uCentre, iTriangles] = Drawn();
	EXPECT_EQ(iTriangles, 0);
	EXPECT_EQ(uCentre, 0u);
	// With the switch off the hold stays, unlike the missing-texture case below, where it is
	// released.
	EXPECT_TRUE(pxBeam->HasFlag(Kelvo_Beam::kuDontUpdateUntilRenderedOnce));
}

TEST_F(Kelvo_Wii_Beam_SystemTest, WithoutTheBeamTextureNothingIsDrawnAndHoldsAreReleased)
{
	B::Platform_Initialise();
	// Replaces SetUp's good file after initialisation but before the first draw; the test relies
	// on the texture being read no earlier than this.
	m_xDisc.Write("graphics/beams.tpl", {}); // a texture that cannot load
	Kelvo_Beam* pxBeam = B::CreateBeam(V(-2, 0, 5), V(2, 0, 5), m_xTemplate);
	pxBeam->m_uBeamFlags |= Kelvo_Beam::kuDontUpdateUntilRenderedOnce;
	auto [uCentre, iTriangles] = Drawn();
	EXPECT_EQ(iTriangles, 0);
	EXPECT_EQ(uCentre, 0u);
	EXPECT_FALSE(pxBeam->HasFlag(Kelvo_Beam::kuDontUpdateUntilRenderedOnce));
}
