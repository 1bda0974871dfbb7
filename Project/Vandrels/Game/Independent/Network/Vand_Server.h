#pragma once
// The game's server message handler, which the message layer calls with every message addressed to
// the server that the engine's own handler passes on: the game's global reactions to messages meant
// for no one entity (level results, checkpoints, upgrades, profile progress, score, players joining
// and leaving, effects on every Tovik). Most of them come from level data, as static messages whose
// payload the level gives, so each is acted on only when its payload holds its record; a shorter one
// is ignored with a line on the debugger output. Any other ID is ignored. The handler keeps no
// pointer into a payload.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;

class Vand_Server
{
public:
	static constexpr u32 kuTrophyRoomPageID = 0x4CD9400C;

	static void MessageHandler(const Kelvo_Message* pxMsg);
};
