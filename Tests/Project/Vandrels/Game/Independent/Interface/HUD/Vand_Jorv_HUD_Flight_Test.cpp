// The second character's flight display in the wings mini-game, drawn into a frame and read back:
// the parachutists' and the player's icons on the strip at the right edge, the ring it tracks and
// the arrow towards that ring while it is out of view. The tests of where things go draw without the
// display's textures (each quad white); the picture draws with the demo disc's.
#include <memory>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Parachute.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ClientEntity_JorvRing.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Jorv_HUD.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUDTest.h"
#include "Tests/Support/Test_Disc.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_Render.h"
#include "Tests/Support/Test_RunProgram.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
constexpr u32 kuFlightPlayer = 2001;

class Vand_JorvFlightDisplay : public Vand_HUDTest
{
protected:
	void SetUp() override
	{
		Vand_HUDTest::SetUp();
		// The white texture untextured quads draw with.
		Tool_TPLImage xWhite;
		xWhite.m_usWidth = xWhite.m_usHeight = 4;
		xWhite.m_uFormat = TOOL_TPL_RGB5A3;
		xWhite.m_xTexels = Tool_TileTexels(TOOL_TPL_RGB5A3, std::vector<u32>(16, 0xFFFFFFFFu), 4, 4);
		m_pxDisc = std::make_unique<Test_Disc>();
		m_pxDisc->Write("graphics/white_pixel.tpl", Tool_WriteTPL({xWhite}));
		Test_Render::SetScreen();
		m_pxRender = std::make_unique<Test_Render>();
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(50, 0, 0));
		Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
		Vand_Settings::s_eGameType = VAND_GAMETYPE_WIIMOMENT_JORVWINGS;
		m_pxPlayer = MakeCharacter(kuFlightPlayer, 0x8009);
		m_pxHUD = Vand_HUD_System::RegisterHUD(m_pxPlayer);
	}
	void TearDown() override
	{
		m_pxRender.reset();
		m_pxDisc.reset();
		Vand_HUDTest::TearDown();
	}
	void PlacePlayer(f32 fX) { m_pxPlayer->TeleportTo(Kelvo_Vector_3(fX, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1)); }
	static std::unique_ptr<Vand_ServerActor_Parachute> Parachute(u32 uGuid, f32 fDistance, bool bActive)
	{
		auto pxParachute = std::make_unique<Vand_ServerActor_Parachute>(uGuid);
		pxParachute->SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
		pxParachute->m_fParachuteGroundDistance = fDistance;
		pxParachute->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, bActive);
		return pxParachute;
	}
	static std::unique_ptr<Vand_ClientEntity_JorvRing> Ring(u32 uGuid, const Kelvo_Vector_3& xPosition, bool bActive = true)
	{
		auto pxRing = std::make_unique<Vand_ClientEntity_JorvRing>(uGuid);
		pxRing->m_xPosition = xPosition;
		pxRing->SetActive(bActive);
		return pxRing;
	}
	// Whether each point of the frame the HUD draws is lit (white).
	std::vector<bool> Lit(const std::vector<std::pair<u32, u32>>& axPoints)
	{
		const Test_Picture xPicture = Test_Render::Drawn([&] { m_pxHUD->Render(); });
		std::vector<bool> abLit;
		for (const auto& p : axPoints)
			abLit.push_back(Test_PixelNear(xPicture.Pixel(p.first, p.second), 0xFFFFFF));
		return abLit;
	}

	std::unique_ptr<Test_Disc> m_pxDisc;
	std::unique_ptr<Test_Render> m_pxRender;
	Vand_HUDTest_Character* m_pxPlayer = nullptr;
	Vand_Generic_HUD* m_pxHUD = nullptr;
};

// Points only a parachutist's icon covers (x 556 to 620) at the strip's top and bottom, only the
// player's (x 543 to 556) at its top and bottom, and the arrow's centre.
const std::vector<std::pair<u32, u32>> axStripPoints = {{612, 30}, {612, 420}, {549, 30}, {549, 420}, {100, 380}};
} // namespace

// Icons at (1940 - distance) / 5 for active parachutists and (1940 - (900 + x)) / 5 for the player:
// distances 1940 and 0 and player x 1040 and -900 are the strip's ends; an inactive parachutist and
// anything outside game type 7 draw nothing.
TEST_F(Vand_JorvFlightDisplay, IconsOnTheStrip)
{
	const struct
	{
		const char* m_szCase;
		f32 m_fDistance;
		bool m_bActive;
		f32 m_fPlayerX;
		u32 m_uGameType;
		std::vector<bool> m_abLit;
	} axCases[] = {
		{"top and bottom", 1940.0f, true, -900.0f, 7, {true, false, false, true, false}},
		{"bottom and top", 0.0f, true, 1040.0f, 7, {false, true, true, false, false}},
		{"an inactive parachutist", 1940.0f, false, 1040.0f, 7, {false, false, true, false, false}},
		{"another game type", 1940.0f, true, 1040.0f, 0, {false, false, false, false, false}},
	};
	u32 uGuid = 5000;
	for (const auto& c : axCases)
	{
		auto pxParachute = Parachute(++uGuid, c.m_fDistance, c.m_bActive);
		PlacePlayer(c.m_fPlayerX);
		Vand_Settings::s_eGameType = VAND_GAMETYPES(c.m_uGameType);
		EXPECT_EQ(Lit(axStripPoints), c.m_abLit) << c.m_szCase;
	}
}

// The parachutist's distance along the course is its X + 900, every frame.
TEST_F(Vand_JorvFlightDisplay, AParachutistsDistanceFollowsItsX)
{
	auto pxParachute = Parachute(5100, 0.0f, true);
	for (f32 fX : {-900.0f, 1040.0f})
	{
		pxParachute->SetPosition(Kelvo_Vector_3(fX, 0, 0));
		pxParachute->Update();
		EXPECT_EQ(pxParachute->m_fParachuteGroundDistance, fX + 900.0f);
	}
}

// The tracked ring: none without an active ring behind the player (no arrow); the nearest behind,
// whose arrow shows only while it is out of view (ahead of the camera it is in view, behind it not).
// A later search takes no ring further than the last one picked.
TEST_F(Vand_JorvFlightDisplay, TheNextRingAndItsArrow)
{
	PlacePlayer(100.0f);
	auto pxInactive = Ring(6001, Kelvo_Vector_3(60, 0, 10), false);
	auto pxAhead = Ring(6002, Kelvo_Vector_3(120, 0, 10));
	EXPECT_FALSE(Lit(axStripPoints)[4]) << "no ring";
	EXPECT_EQ(Vand_Jorv_HUD::s_xNextRingGuid, 999u);

	auto pxInView = Ring(6003, Kelvo_Vector_3(50, 0, 10));
	auto pxFurther = Ring(6004, Kelvo_Vector_3(20, 0, 10));
	EXPECT_FALSE(Lit(axStripPoints)[4]) << "in view";
	EXPECT_EQ(Vand_Jorv_HUD::s_xNextRingGuid, 6003u);
	EXPECT_EQ(Vand_Jorv_HUD::s_fNextRingX, 50.0f);
	EXPECT_EQ(Vand_Jorv_HUD::s_fNextRingDistance, 50.0f);

	pxInView->m_xPosition.z = -10.0f;
	EXPECT_TRUE(Lit(axStripPoints)[4]) << "behind the camera";

	// Past the tracked ring: the next one is 30 behind the player, nearer than 50, and is taken.
	PlacePlayer(50.0f);
	pxInView.reset();
	EXPECT_TRUE(Lit(axStripPoints)[4]);
	EXPECT_EQ(Vand_Jorv_HUD::s_xNextRingGuid, 6004u);
	EXPECT_EQ(Vand_Jorv_HUD::s_fNextRingDistance, 30.0f);
	// Past that too, the only ring left is 40 behind: further than 30, so none is tracked.
	auto pxLast = Ring(6005, Kelvo_Vector_3(-20, 0, 10));
	PlacePlayer(20.0f);
	EXPECT_FALSE(Lit(axStripPoints)[4]);
	EXPECT_EQ(Vand_Jorv_HUD::s_xNextRingGuid, 999u);
}

// The whole display as a picture with the demo disc's textures, which the game knows only by hash:
// two parachutists (orange), the player half way (blue) and the arrow (yellow) towards a ring below
// and beside the player, turned by atan2(ring z - player z, player y - ring y).
TEST_F(Vand_JorvFlightDisplay, Picture)
{
	const std::string xFile = "graphics/jorv_flight.klvBE";
	const std::string xBytes = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/" + xFile);
	ASSERT_FALSE(xBytes.empty()) << xFile;
	ASSERT_TRUE(m_pxDisc->LoadChunkFile(xFile, std::vector<u8>(xBytes.begin(), xBytes.end()))) << m_pxDisc->LoadLog();
	for (u32 uHash : {0x5BD5C81Cu, 0x5BCF6AFDu, 0x1E17974Du})
		EXPECT_GE(Kelvo_Texture_Management::GetIndexFromHashID(uHash), 0) << std::hex << uHash;
	auto pxHigh = Parachute(5201, 1500.0f, true);
	auto pxLow = Parachute(5202, 400.0f, true);
	PlacePlayer(100.0f);
	auto pxRing = Ring(6101, Kelvo_Vector_3(60, 10, 10));
	const Test_Picture xPicture = Test_Render::Picture("jorv_flight_display", [&] { m_pxHUD->Render(); });
	EXPECT_TRUE(Test_MatchesGolden("jorv_flight_display", xPicture));
}
