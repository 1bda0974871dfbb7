/*
 * Shows the current mini-game's HUD page and keeps the values it displays up to date. The game
 * type in Vand_Settings picks the page through PageOf, and StartHUD and StopHUD use one flag so
 * that the page is opened and closed once per pair of calls. Update runs the menus first, then
 * copies scores, gas and hot-seat state from Vand_Score_System into static members. Initialise
 * binds console variables to the score and hot-seat members by address, so a reader of those
 * variables gets the latest copy.
 */
#include "Project/Vandrels/Game/Independent/Interface/Vand_HUD.h"

#include <climits>
#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"

namespace
{
constexpr u32 kuFirstPlayerGuid = 1000;
constexpr u32 kuSetWidgetValue = 0x10001;
constexpr u32 kuFromGame = 0xFFFFFFFFu;

struct WiiMomentPage
{
	const char* m_szLayout;
	u32 m_uPageID;
};

// The mini-game's HUD page; none for the catapult and the other game types.
const WiiMomentPage* PageOf(VAND_GAMETYPES eType)
{
	// The pages are static, so the pointer handed back stays valid after the call.
	static constexpr WiiMomentPage kxSuperfood = {"GUIMenu\\Superfood_HUD.guiBE", 0xCA07710Bu};
	static constexpr WiiMomentPage kxJorvWings = {"GUIMenu\\JorvWings_HUD.guiBE", 0x7241A7F7u};
	static constexpr WiiMomentPage kxTovikBowling = {"GUIMenu\\TovikBowling_HUD.guiBE", 0xD775564Au};
	switch (eType)
	{
	case VAND_GAMETYPE_WIIMOMENT_SUPERFOOD:
		return &kxSuperfood;
	case VAND_GAMETYPE_WIIMOMENT_JORVWINGS:
		return &kxJorvWings;
	case VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING:
		return &kxTovikBowling;
	default:
		return nullptr;
	}
}
} // namespace

bool Vand_HUD::m_bHUDOpened = false;
s32 Vand_HUD::s_aiScore[2] = {};
s32 Vand_HUD::s_aiGas[2] = {};
s32 Vand_HUD::s_iActivePlayerScore = 0;
s32 Vand_HUD::s_iHotSeatPlayer = 0;
bool Vand_HUD::s_bIsHotSeatGame = false;

void Vand_HUD::Initialise()
{
	m_bHUDOpened = false;
	s_iActivePlayerScore = 0;
	s_aiScore[0] = s_aiScore[1] = 0;
	s_aiGas[0] = s_aiGas[1] = 0;
	s_bIsHotSeatGame = false;
	Vand_Menus::Initialise();
	typedef Kelvo_CommandConsole Console;
	// The range is the whole of int, so it cuts off no score, negative ones included.
	Console::AddVar(u"HUD.Score.Player1", &s_aiScore[0], INT_MIN, INT_MAX, Console::REMOVE_AT_SHUTDOWN, 0);
	Console::AddVar(u"HUD.Score.Player2", &s_aiScore[1], INT_MIN, INT_MAX, Console::REMOVE_AT_SHUTDOWN, 0);
	Console::AddVar(u"HUD.Score.ActivePlayer", &s_iActivePlayerScore, INT_MIN, INT_MAX, Console::REMOVE_AT_SHUTDOWN, 0);
	Console::AddVar(u"HUD.HotSeatPlayer", &s_iHotSeatPlayer, INT_MIN, INT_MAX, Console::REMOVE_AT_SHUTDOWN, 0);
	Console::AddVar(u"HUD.IsHotSeatGame", &s_bIsHotSeatGame, Console::REMOVE_AT_SHUTDOWN, 0);
}

void Vand_HUD::Shutdown() { Vand_Menus::Shutdown(); }

void Vand_HUD::StartHUD()
{
	if (m_bHUDOpened)
		return;
	StartStopWiiMomentHUD(true);
	// Set even for a game type without a page, so the next StopHUD still pairs with this start.
	m_bHUDOpened = true;
}

void Vand_HUD::StopHUD()
{
	if (!m_bHUDOpened)
		return;
	// The page is looked up again from the game type, so s_eGameType must still be what StartHUD
	// saw; after a change, another page or none would be closed.
	StartStopWiiMomentHUD(false);
	m_bHUDOpened = false;
}

void Vand_HUD::StartStopWiiMomentHUD(bool bStart)
{
	const WiiMomentPage* pxPage = PageOf(Vand_Settings::s_eGameType);
	if (!pxPage)
		return;
	if (bStart)
	{
		// The layout brings in the page, so it is loaded before the page is opened by its hash.
		Kelvo_ChunkLoading_System::LoadKelvoFile(pxPage->m_szLayout, nullptr);
		Kelvo_GUIMenu_System::OpenMenuPage(pxPage->m_uPageID, false, true);
		return;
	}
	Kelvo_GUIMenu_System::CloseMenuPage(pxPage->m_uPageID);
	Kelvo_GUIMenu_System::DestroyMenuPage(pxPage->m_uPageID, false);
}

void Vand_HUD::Update()
{
	Vand_Menus::Update();
	const VAND_GAMETYPES eType = Vand_Settings::s_eGameType;
	// Outside the mini-games the mirrored values keep what the last mini-game frame left in them.
	if (!Vand_Settings::IsMiniGame(eType))
		return;
	for (u32 i = 0; i < 2; ++i)
	{
		const u32 uGuid = kuFirstPlayerGuid + i;
		s_aiScore[i] = Vand_Score_System::GetScore(uGuid);
		const s32 iGas = Vand_Score_System::GetGas(uGuid);
		if (eType != VAND_GAMETYPE_WIIMOMENT_SUPERFOOD || iGas == s_aiGas[i])
			continue;
		s_aiGas[i] = iGas;
		// The bar takes hundredths of its range: the gas as a share of 100, in hundredths.
		const s32 iValue = s32(std::lround(f32(iGas) / 100.0f * 100.0f));
		Kelvo_GUIMenu_MessagePump::PostMessage(kauGasBarID[i], kuFromGame, kuSetWidgetValue, kuProgressBarWidget,
											   u32(iValue));
	}
	s_iActivePlayerScore = Vand_Score_System::GetScoreForActivePlayer();
	s_iHotSeatPlayer = Vand_Score_System::s_iCurrentHotSeatPlayer;
	// Two local players in the superfood game are not a hot-seat game; the other two mini-games
	// need more than one local player.
	s_bIsHotSeatGame = (eType == VAND_GAMETYPE_WIIMOMENT_JORVWINGS || eType == VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING) &&
					   Vand_Settings::s_uNumberOfLocalPlayers > 1;
}
