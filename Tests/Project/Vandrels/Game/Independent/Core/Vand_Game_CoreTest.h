#pragma once
// A running level for a test, started the way the state machine starts it (the engine's reset, a
// fresh message layer, the level start) but driven directly: the level start and each in-game frame
// are called by the test, which sees their steps, the requests they act on, and every message that
// reaches the server, in one trace. The level is ended, and the game core's flags and the settings
// put back, when the test ends.
#include <string>
#include <vector>

#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_CoreTest.h"

class Kelvo_Message;

// Holds every record of the message pool until it ends.
struct Vand_ExhaustedMessagePool
{
	Vand_ExhaustedMessagePool();
	~Vand_ExhaustedMessagePool();
	Vand_ExhaustedMessagePool(const Vand_ExhaustedMessagePool&) = delete;
	Vand_ExhaustedMessagePool& operator=(const Vand_ExhaustedMessagePool&) = delete;

	std::vector<Kelvo_Message*> m_apxHeld;
};

class Vand_Game_CoreTest : public Vand_CoreTest
{
protected:
	Vand_Game_CoreTest();
	~Vand_Game_CoreTest() override;

	// Writes a level file as "envs\NAME.wii" (an empty chunk file when no bytes are given) and makes
	// it the settings' level.
	void WriteLevel(const std::string& xName, const std::vector<u8>& aucFile);
	// The message layer and the level start (the settings' level, game type and player count).
	void StartLevel();
	void EndLevel();
	// One in-game frame, as the state machine runs it, then the end of the main-loop frame.
	void Frame();
	// Scripted remotes (the text of "--input"), the script's frame 0 being the next frame; until
	// another script or the end of the test.
	void UseInputScript(const std::string& xScript);

	// The trace since the last Clear: step names, reported requests, and "message ID for WORD" for
	// each message to the server (WORD its payload's first word, when it has one).
	static const std::vector<std::string>& Trace();
	static void ClearTrace();
	// Whether the trace holds the entry; its position, or -1.
	static int Find(const std::string& xEntry);
	// The trace with the steps the frame always runs taken out.
	static std::vector<std::string> FrameRequests();

private:
	bool m_bLevelRunning = false;
	std::string m_xInputScript;
};
