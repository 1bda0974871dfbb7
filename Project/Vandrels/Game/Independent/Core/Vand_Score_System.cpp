/*
 * Keeps score and gas for two players in a pair of records found by player GUID, and fires a
 * trigger when the lead changes. A record is claimed by the first award to its GUID; reading never
 * claims one. Awards from the active player or a message are first given the GUID to credit, then
 * pass through AddScore. In the hot-seat games that GUID follows the turn index, so Initialise
 * resets the index together with the records.
 */
#include "Project/Vandrels/Game/Independent/Core/Vand_Score_System.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

namespace
{
constexpr u32 kuFirstPlayerGuid = 1000;
constexpr u32 kuFreeGuid = 999;

bool IsHotSeatGame(VAND_GAMETYPES eType)
{
	return eType == VAND_GAMETYPE_WIIMOMENT_JORVWINGS || eType == VAND_GAMETYPE_WIIMOMENT_TOVIKBOWLING;
}

// The first active player; none when no player is active.
const Vand_ServerEntity_Player* ActivePlayer()
{
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Player> xIt(Vand_ServerEntity_Player::s_xList); !xIt.Done(); xIt.Next())
		if (xIt.GetCurrent()->IsActive())
			return xIt.GetCurrent();
	return nullptr;
}
} // namespace

Vand_Score Vand_Score_System::s_axScore[2];
s32 Vand_Score_System::s_iCurrentHotSeatPlayer = 0;

void Vand_Score_System::Initialise()
{
	s_axScore[0] = Vand_Score();
	s_axScore[1] = Vand_Score();
	s_iCurrentHotSeatPlayer = 0;
}

void Vand_Score_System::RequestRestart()
{
	Initialise();
	Vand_Game_Core::ResetForceEnableControls();
}

// True means the game is over, false that another hot-seat player is still to come. With two
// players the index goes 0 to 1 and the answer is false; the next call reaches 2, steps back to 1
// so that awards still name a real player, and answers true.
bool Vand_Score_System::RequestWinFail(bool)
{
	const VAND_GAMETYPES eType = Vand_Settings::s_eGameType;
	if (IsHotSeatGame(eType))
	{
		++s_iCurrentHotSeatPlayer;
		if (s_iCurrentHotSeatPlayer < s32(Vand_Settings::s_uNumberOfLocalPlayers))
			return false;
		--s_iCurrentHotSeatPlayer;
		return true;
	}
	if (Vand_Settings::IsMiniGame(eType))
		s_iCurrentHotSeatPlayer = 0;
	return true;
}

// The walk covers both records before one is claimed, so a match in the second wins over a free
// first and no GUID gets two. Returns null when both are taken by others, or when nothing matches
// and bCreate is false.
Vand_Score* Vand_Score_System::FindScore(u32 uPlayerGuid, bool bCreate)
{
	Vand_Score* pxFree = nullptr;
	for (Vand_Score& rxScore : s_axScore)
	{
		if (rxScore.m_uPlayerGuid == uPlayerGuid)
			return &rxScore;
		if (!pxFree && rxScore.m_uPlayerGuid == kuFreeGuid)
			pxFree = &rxScore;
	}
	if (!bCreate || !pxFree)
		return nullptr;
	*pxFree = Vand_Score();
	pxFree->m_uPlayerGuid = uPlayerGuid;
	return pxFree;
}

// Gives 1, -1 or 0 for first ahead, second ahead or level. A player without a record counts as 0
// points.
s32 Vand_Score_System::Lead()
{
	const VAND_GAMETYPES eType = Vand_Settings::s_eGameType;
	if (!Vand_Settings::IsMiniGame(eType) || (IsHotSeatGame(eType) && Vand_Settings::s_uNumberOfLocalPlayers == 1))
		return 0;
	const s32 iFirst = GetScore(kuFirstPlayerGuid);
	const s32 iSecond = GetScore(kuFirstPlayerGuid + 1);
	return iFirst > iSecond ? 1 : iFirst < iSecond ? -1 : 0;
}

void Vand_Score_System::AddScore(s32 iScore, u32 uPlayerGuid)
{
	// Must be read before the points go in, as only a change between the two readings fires a
	// trigger: 5-5 to 6-5 does, 6-5 to 7-5 does not.
	const s32 iLeadBefore = Lead();
	if (Vand_Score* pxScore = FindScore(uPlayerGuid, true))
	{
		// Wrapping stays defined for points from outside (a message's value is any 32-bit number).
		pxScore->m_iScore = s32(u32(pxScore->m_iScore) + u32(iScore));
		// Adding -5 to 3 leaves 0, but -2 in the superfood game.
		if (Vand_Settings::s_eGameType != VAND_GAMETYPE_WIIMOMENT_SUPERFOOD && pxScore->m_iScore < 0)
			pxScore->m_iScore = 0;
	}
	// Lead events only while a level runs (its server handler installed).
	if (!Kelvo_Network::s_pfnProject_ServerMessageHandler)
		return;
	const s32 iLeadAfter = Lead();
	if (iLeadAfter == iLeadBefore)
		return;
	Vand_ServerEntity_InteractionTrigger::Trigger(iLeadAfter > 0	? VAND_INTERACTION_SCORE_PLAYER_1_TAKES_LEAD
												  : iLeadAfter < 0 ? VAND_INTERACTION_SCORE_PLAYER_2_TAKES_LEAD
																   : VAND_INTERACTION_SCORE_BECOMES_DRAWN);
}

s32 Vand_Score_System::GetScore(u32 uPlayerGuid)
{
	const Vand_Score* pxScore = FindScore(uPlayerGuid, false);
	return pxScore ? pxScore->m_iScore : 0;
}

s32 Vand_Score_System::GetGas(u32 uPlayerGuid)
{
	const Vand_Score* pxScore = FindScore(uPlayerGuid, false);
	return pxScore ? pxScore->m_iGas : kiStartGas;
}

// Hot-seat turns share one local player, so the named GUID cannot tell whose turn it is; turn
// index 1 credits 1001. AddScore does not do this itself, so its callers convert first.
u32 Vand_Score_System::AwardGuid(u32 uNamedGuid)
{
	if (IsHotSeatGame(Vand_Settings::s_eGameType))
		return kuFirstPlayerGuid + u32(s_iCurrentHotSeatPlayer);
	return uNamedGuid;
}

void Vand_Score_System::AddScoreToActivePlayer(s32 iScore)
{
	if (const Vand_ServerEntity_Player* pxPlayer = ActivePlayer())
		AddScore(iScore, AwardGuid(pxPlayer->m_uOwnerGUID));
}

s32 Vand_Score_System::GetScoreForActivePlayer()
{
	const Vand_ServerEntity_Player* pxPlayer = ActivePlayer();
	return pxPlayer ? GetScore(AwardGuid(pxPlayer->m_uOwnerGUID)) : 0;
}

void Vand_Score_System::ProcessMessage(const Vand_Msg_Add_Score* pxData)
{
	if (!pxData)
		return;
	const bool bPlayer2 = (u32(pxData->m_uScoreFlags) & Vand_Msg_Add_Score::kuPlayer2) != 0;
	const u32 uGuid = AwardGuid(kuFirstPlayerGuid + (bPlayer2 ? 1u : 0u));
	if (Vand_Score* pxScore = FindScore(uGuid, true))
	{
		// In 64 bits, so that any value of the message lands in 0..100.
		const s64 lGas = s64(pxScore->m_iGas) + s64(s32(pxData->m_iGas));
		pxScore->m_iGas = s32(lGas < 0 ? 0 : lGas > kiMaxGas ? kiMaxGas : lGas);
	}
	AddScore(pxData->m_iScore, uGuid);
}
