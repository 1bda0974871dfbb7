#pragma once
// The game brought up as the program brings it up, over a scratch disc made with the chunk writer:
// the engine's and the game's start-up halves, then main-loop passes driven one at a time on virtual
// time; the game's and the engine's shutdowns when the test ends. Every state the flow touches starts
// as at program start.
#include <gtest/gtest.h>

#include <string>

#include <vector>

#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Tests/Support/Test_Disc.h"

class Vand_CoreTest : public ::testing::Test
{
protected:
	Vand_CoreTest();
	~Vand_CoreTest() override;

	// One main-loop pass; its answer.
	static bool Pass();
	// Passes until the state is entered (at most 5).
	static void PassUntil(VAND_GAMESTATE_ID eState);
	// Into a running level: the front end finishes with a level chosen.
	static void EnterLevelFromFrontEnd(const char* szLevelPath);
	static std::string LevelName();
	static std::string PendingLevelName();
	static bool MessageLayerRuns();
	static bool TransitionDataIsEmpty();
	// Fills the carried state with a pattern.
	static void FillTransitionData();
	// An empty chunk file at each disc path: a level whose file cannot be read is left before its first
	// frame.
	void WriteEmptyLevels(const std::vector<const char*>& aszPaths);

	Test_Disc m_xDisc;

private:
	static void ResetFlowState();

	bool m_bWasVirtual;
};
