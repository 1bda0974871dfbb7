#pragma once
// The mini-games' scores and turns. This holds the hot-seat turn (which local player's remote the one
// player of the wings and bowling mini-games reads), the end-of-game question the in-game frame asks
// when a mini-game is won or lost, and the add-score message's record. The score records, the points
// awarded and the lead events come with the score system; until then awards are dropped.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

// 0x8027: points and gas for a player.
struct Vand_Msg_Add_Score
{
	static constexpr u32 kuPlayer2 = 0x80000000u; // m_uScoreFlags: the points are the second player's

	Kelvo_BE<s32> m_iScore;
	Kelvo_BE<s32> m_iGas;
	Kelvo_BE<u32> m_uScoreFlags;
};
static_assert(sizeof(Vand_Msg_Add_Score) == 12);

class Vand_Score_System
{
public:
	// The level start: the first player's turn.
	static void Initialise();
	// The mini-game starts again: the first player's turn, and mini-game controls no longer forced.
	static void RequestRestart();
	// Whether a won or failed mini-game is over. In the wings and bowling mini-games the turn passes
	// to the next player first (false while one is left to play); outside the mini-games always true.
	static bool RequestWinFail(bool bWin);
	static void AddScoreToActivePlayer(s32 iScore);
	// A null record does nothing.
	static void ProcessMessage(const Vand_Msg_Add_Score* pxData);

	static s32 s_iCurrentHotSeatPlayer;
};
