// The in-game render pass: its steps in order, the cameras by game type, players and cutscenes, the
// render state it starts from (the alpha-test reference only stored), and the entity statistics shown
// from the frame after they are switched on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/GX/Host_GXState.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Tests/Support/Test_Render.h"

namespace
{
// At file scope because the observer is a plain function with no object to write to. Passes add to
// it across tests, so a test that compares it clears it first.
std::vector<std::string> s_axSteps;

// A player character that records its camera updates and places its camera as told.
class Render_Player : public Vand_ClientEntity_Player
{
public:
	// The physical-object base is named here although it is not a direct base: it is a virtual
	// base, which the most derived class has to construct itself.
	Render_Player(u32 uGuid, bool bActive, u32 uCamera) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK), m_uCamera(uCamera)
	{
		// An active character is owned by a local player, 1000 for camera 0 and 1001 for camera 1;
		// 999 belongs to no local player here.
		m_uOwnerGUID = bActive ? 1000 + uCamera : 999;
	}
	void UpdateCamera() override
	{
		++m_uUpdates;
		// Half-width areas side by side: the offset is 0 for camera 0 and 0.5 for camera 1. They
		// stay behind after the pass, which the cutscene case relies on.
		Kelvo_Camera::SetCameraIndex(m_uCamera);
		Kelvo_Camera::SetViewingArea(0.5f, 1.0f, 0.5f * f32(m_uCamera), 0.0f);
	}
	u32 m_uCamera;
	u32 m_uUpdates = 0;
};

class Vand_Game_Core_Render : public ::testing::Test
{
protected:
	Vand_Game_Core_Render()
	{
		m_eGameType = Vand_Settings::s_eGameType;
		m_uPlayers = Vand_Settings::s_uNumberOfLocalPlayers;
		Vand_Game_Core::SetStepObserver([](const char* szStep) { s_axSteps.push_back(szStep); });
	}
	~Vand_Game_Core_Render() override
	{
		Vand_Game_Core::SetStepObserver(nullptr);
		Vand_Settings::s_eGameType = m_eGameType;
		Vand_Settings::s_uNumberOfLocalPlayers = m_uPlayers;
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
		Vand_Game_Core::g_bShowEntityStats = false;
		Kelvo_Camera::SetNumberOfCameras(1);
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetToDefaults();
	}
	Render_Player& Add(bool bActive, u32 uCamera)
	{
		// GUIDs follow the current count, so after a clear they start at 2000 again. The players
		// sit behind unique_ptr, so the returned reference stays valid while the list grows.
		m_apxPlayers.push_back(std::make_unique<Render_Player>(2000 + u32(m_apxPlayers.size()), bActive, uCamera));
		return *m_apxPlayers.back();
	}

	// Declared before the players so that it is created first and destroyed after them.
	Test_Render m_xRender;
	std::vector<std::unique_ptr<Render_Player>> m_apxPlayers;
	VAND_GAMETYPES m_eGameType;
	u32 m_uPlayers;
};

TEST_F(Vand_Game_Core_Render, EveryStepInItsOrder)
{
	s_axSteps.clear();
	Vand_Game_Core::Render();
	// Steps are reported even when they have nothing to do, as LocalPlayers is here with no player
	// added. EntityStats comes after Kelvo_Render::EndFrame, so text it adds can only show in the
	// next frame.
	const std::vector<std::string> axExpected = {
		"Cameras", "Kelvo_Environment_System::Update", "Kelvo_Render::BeginFrame", "StartingRenderState",
		"Vand_SortedRender::BeginFrame", "Vand_SpecialFX::BeginGeometryLineRendering", "Kelvo_Module_System::Render",
		"Kelvo_SpecialFX_System::RenderDecals", "Vand_SortedRender::RenderEntities",
		"Kelvo_SpecialFX_System::RenderProjectEffects", "Vand_SortedRender::RenderTranslucentEntitiesEarly",
		"Vand_SpecialFX::RenderLines", "Vand_SortedRender::RenderTranslucentEntitiesLate", "LocalPlayers",
		"Kelvo_Physics_System::DebuggingRender", "Quor_Project_Brain::RenderDebugInfo", "Vand_DebugInfo_System::Render",
		"Kelvo_SpecialFX_System::Render", "Kelvo_SpecialFX_System::Render2DEffects",
		"Vand_ClientEntity_DestructibleObject::RenderHealthBars", "Vand_HUD_System::Render",
		"Kelvo_GUIMenu_System::Render", "Kelvo_DebugMessageTrigger_Messages::Render",
		"Kelvo_DebugWaypointTrigger_Messages::Render", "Kelvo_CommandConsole::Render",
		"Vand_SortedRender::EndFrame", "Kelvo_Render::EndFrame", "EntityStats"};
	EXPECT_EQ(s_axSteps, axExpected);
}

TEST_F(Vand_Game_Core_Render, CamerasByGameTypePlayersAndCutscenes)
{
	// The number of cameras follows the settings' player count, not how many characters are
	// active: with two players and one active there are two cameras but one update. The mini-game
	// and the cutscene bring it down to one.
	const struct
	{
		const char* m_szCase;
		VAND_GAMETYPES m_eType;
		u32 m_uLocalPlayers;
		bool m_bCutscene;
		std::vector<bool> m_abActive;
		s32 m_iCameras;
		std::vector<u32> m_auUpdates;
	} axCases[] = {
		{"one player", VAND_GAMETYPE_NORMAL, 1, false, {true}, 1, {1}},
		{"split screen", VAND_GAMETYPE_NORMAL, 2, false, {true, true}, 2, {1, 1}},
		{"two players, one active", VAND_GAMETYPE_NORMAL, 2, false, {false, true}, 2, {0, 1}},
		{"a mini-game: the first active player only", VAND_GAMETYPE_WIIMOMENT_SUPERFOOD, 2, false, {true, true}, 1, {1, 0}},
		{"a cutscene: one full view, no player", VAND_GAMETYPE_NORMAL, 2, true, {true, true}, 1, {0, 0}},
	};
	for (const auto& rx : axCases)
	{
		// The old players must be gone before new ones take the same GUIDs.
		m_apxPlayers.clear();
		for (size_t i = 0; i < rx.m_abActive.size(); ++i)
			Add(rx.m_abActive[i], u32(i));
		Vand_Settings::s_eGameType = rx.m_eType;
		Vand_Settings::s_uNumberOfLocalPlayers = rx.m_uLocalPlayers;
		Kelvo_Render::s_bCutsceneHasCameraControl = rx.m_bCutscene;
		// Starting from index 1 makes the cutscene's index of 0 below a choice of the pass and not
		// a leftover.
		Kelvo_Camera::SetCameraIndex(1);
		Vand_Game_Core::Render();
		EXPECT_EQ(Kelvo_Camera::GetNumberOfCameras(), rx.m_iCameras) << rx.m_szCase;
		// The hashed list's walk order is the players' order of buckets (GUID 2000, 2001).
		std::vector<u32> auUpdates;
		for (const auto& rxPlayer : m_apxPlayers)
			auUpdates.push_back(rxPlayer->m_uUpdates);
		EXPECT_EQ(auUpdates, rx.m_auUpdates) << rx.m_szCase;
		if (rx.m_bCutscene)
		{
			// The mini-game case just before left camera 0 with a half-width area, so a width of
			// 1.0 shows that the cutscene set a full view.
			const Kelvo_ViewingArea& rxArea = Kelvo_Camera::s_axCameraStorage[0].ViewingArea;
			EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 0u);
			EXPECT_EQ(rxArea.Width, 1.0f);
			EXPECT_EQ(rxArea.XOffset, 0.0f);
			EXPECT_EQ(Kelvo_Camera::s_axCameraStorage[0].EntityToIgnore, 0u);
		}
	}
}

TEST_F(Vand_Game_Core_Render, TheAlphaTestReferenceWaitsForTheNextChange)
{
	Kelvo_Render::CurrentStates.m_iAlphaTestRef = 50;
	Vand_Game_Core::Render();
	EXPECT_EQ(Kelvo_Render::CurrentStates.m_iAlphaTestRef, 10);
	EXPECT_TRUE(Kelvo_Render::CurrentStates.AlphaTest);
	// The corona pass of every frame switches the test off with the reference 10, which reaches the
	// hardware then.
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucAlphaRef0, 10);
	Kelvo_Render::CurrentStates.m_iAlphaTestRef = 50;
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucAlphaRef0, 10) << "a reference waits for the next change of the test";
	// The test is already on, yet the call still sends the stored reference to the hardware.
	Kelvo_Render::CurrentStates.SetAlphaTest(true);
	EXPECT_EQ(g_xHostGX.m_xTev.m_ucAlphaRef0, 50);
}

// Rows 40 and 41 where the screen holds them (42 rows of 14 lines from 588 lines), else the screen's
// last two whole rows: 480 lines hold rows 0 to 33.
TEST_F(Vand_Game_Core_Render, EntityStatisticsShowFromTheNextFrameOnTheScreen)
{
	const s32 iHeight = Kelvo_Viewport::Height;
	const struct
	{
		s32 m_iHeight;
		// Height 587 holds 41 whole rows, 0 to 40, so the pair starts at 39; 720 holds 51, but the
		// start stays at 40. Height 20 holds one row, where the last two would start at -1, so the
		// start is held at 0.
		u32 m_uRow;
	} axCases[] = {{480, 32}, {587, 39}, {588, 40}, {720, 40}, {20, 0}};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_iHeight);
		Kelvo_Viewport::Height = rxCase.m_iHeight;
		// A pass with the switch off comes first, so the two blocks counted below can only be from
		// the second pass.
		Vand_Game_Core::Render();
		Vand_Game_Core::g_bShowEntityStats = true;
		Kelvo_Entity_System::s_iNumServerEntitiesUpdating = 7;
		Vand_Game_Core::Render();
		// Added after the frame ended: the blocks wait in the table for the next frame's debug text.
		ASSERT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 2u);
		const Kelvo_DebugTextBlock& rxUpdating = Kelvo_DebugText::GetBlock(0);
		EXPECT_STREQ(rxUpdating.szText, "Updating Entities: 7");
		EXPECT_EQ(rxUpdating.uX, 3u);
		EXPECT_EQ(rxUpdating.uY, rxCase.m_uRow);
		EXPECT_EQ(rxUpdating.uColour, 0xFFFFFFFFu);
		EXPECT_STREQ(Kelvo_DebugText::GetBlock(1).szText, "Renderable Entities: 0");
		EXPECT_EQ(Kelvo_DebugText::GetBlock(1).uY, rxCase.m_uRow + 1);
		Vand_Game_Core::g_bShowEntityStats = false;
		Vand_Game_Core::Render();
		EXPECT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 0u) << "shown with that frame, then gone";
	}
	// The fixture's destructor does not restore these two globals.
	Kelvo_Viewport::Height = iHeight;
	Kelvo_Entity_System::s_iNumServerEntitiesUpdating = 0;
}
} // namespace
