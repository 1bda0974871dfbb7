#pragma once
// The mini-games' scores and turns: two score records (points and gas) for the two local players, the
// hot-seat turn (which local player's remote the one player of the wings and bowling mini-games
// reads), the end-of-game question the in-game frame asks when a mini-game is won or lost, and the
// interaction events that tell the level when the lead between the players changes. Static; main
// thread (server message handling and the in-game frame).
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

// One player's record; GUID 999 marks a free one.
struct Vand_Score
{
	u32 m_uPlayerGuid = 999;
	s32 m_iScore = 0;
	s32 m_iGas = 50;
};

class Vand_Score_System
{
public:
	static constexpr s32 kiMaxGas = 100;
	static constexpr s32 kiStartGas = 50;

	// The level start: both records free, the first player's turn.
	static void Initialise();
	// The mini-game starts again: the level start's reset, and mini-game controls no longer forced.
	static void RequestRestart();
	// Whether a won or failed mini-game is over. In the wings and bowling mini-games the turn passes
	// to the next player first (false while one is left to play); outside the mini-games always true.
	static bool RequestWinFail(bool bWin);
	// The player's record, claiming the lower free one when asked; null when there is none (a third
	// GUID never gets one).
	static Vand_Score* FindScore(u32 uPlayerGuid, bool bCreate);
	// Points for a player; only the superfood mini-game lets a score go below 0. While a level runs a
	// change of the lead in a mini-game fires the lead's interaction event.
	static void AddScore(s32 iScore, u32 uPlayerGuid);
	// 0 without a record.
	static s32 GetScore(u32 uPlayerGuid);
	// 50 without a record; asking claims none.
	static s32 GetGas(u32 uPlayerGuid);
	// The first active player's (in the hot-seat mini-games the player whose turn it is); nothing
	// without an active player.
	static void AddScoreToActivePlayer(s32 iScore);
	static s32 GetScoreForActivePlayer();
	// Gas (held to 0..100) and points of the message's player. A null record does nothing.
	static void ProcessMessage(const Vand_Msg_Add_Score* pxData);

	static Vand_Score s_axScore[2];
	static s32 s_iCurrentHotSeatPlayer;

private:
	// In the hot-seat mini-games every award goes to the player whose turn it is.
	static u32 AwardGuid(u32 uNamedGuid);
	// 1 when the first player leads, -1 when the second does, 0 when drawn or outside a mini-game
	// (and in the hot-seat mini-games with one player).
	static s32 Lead();
};
