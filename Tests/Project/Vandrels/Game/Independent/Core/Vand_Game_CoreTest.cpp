/*
 * Runs one level inside a test and gathers what happens in a single list of strings. StartLevel
 * routes the game core's step reports and the server's incoming messages into that list, Frame
 * advances the level by one update, and the lookups then search or filter the list. The list and
 * the game core's flags are globals that outlive a test, so the constructor starts from cleared
 * ones and the destructor puts the flags back after the level has ended.
 */
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"

#include <algorithm>

#include "Host/OS/Host_Time.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugMessageTrigger.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Client.h"
#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
std::vector<std::string> s_axTrace;

void RecordStep(const char* szName) { s_axTrace.push_back(szName); }

void RecordServerMessage(const Kelvo_Message* pxMsg)
{
	std::string xEntry = "message " + std::to_string(pxMsg->GetMsgID());
	// A payload under four bytes has no whole first word, so such a message is recorded by its ID
	// alone. Message 95 whose first word is 1001 gives "message 95 for 1001".
	if (pxMsg->GetData() && pxMsg->GetDataSize() >= 4)
		xEntry += " for " + std::to_string(Kelvo_Endian::Load<u32>(pxMsg->GetData()));
	// Recorded before the handler runs, so whatever the handler reports follows the message that
	// caused it.
	s_axTrace.push_back(xEntry);
	Vand_Server::MessageHandler(pxMsg);
}

void ResetLevelState()
{
	Vand_Game_Core::s_bRequestCheckpoint = false;
	Vand_Game_Core::s_bRequestRestart = false;
	Vand_Game_Core::s_bRequestPause = false;
	Vand_Game_Core::s_bRequestWin = false;
	Vand_Game_Core::s_bRequestFail = false;
	Vand_Game_Core::s_bRequestInterrupt = false;
	Vand_Game_Core::s_bRequestObjectives = false;
	Vand_Game_Core::g_ePendingPlayerChange = PENDINGPLAYERCHANGE_NONE;
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
	Kelvo_Timers::s_fGameTimeScale = 1.0f;
}
} // namespace

Vand_ExhaustedMessagePool::Vand_ExhaustedMessagePool()
{
	while (Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(1, 0, 0, nullptr))
		m_apxHeld.push_back(pxMsg);
}

Vand_ExhaustedMessagePool::~Vand_ExhaustedMessagePool()
{
	for (Kelvo_Message* pxMsg : m_apxHeld)
		Kelvo_Network::DestroyMessage(pxMsg);
}

const std::vector<std::string>& Vand_Game_CoreTest::Trace() { return s_axTrace; }
void Vand_Game_CoreTest::ClearTrace() { s_axTrace.clear(); }

Vand_Game_CoreTest::Vand_Game_CoreTest()
{
	ResetLevelState();
	ClearTrace();
	WriteLevel("level", {});
}

Vand_Game_CoreTest::~Vand_Game_CoreTest()
{
	// The host was given a pointer into m_xInputScript, so the script is withdrawn before that
	// string is destroyed.
	Host_WPADUseScriptText(nullptr, 0);
	EndLevel();
	ResetLevelState();
}

void Vand_Game_CoreTest::WriteLevel(const std::string& xName, const std::vector<u8>& aucFile)
{
	m_xDisc.Write("envs/" + xName + ".wii", aucFile.empty() ? Tool_ChunkWriter().Terminator().Data() : aucFile);
	Vand_Settings::SetLevelName(("envs\\" + xName + ".wii").c_str());
}

void Vand_Game_CoreTest::StartLevel()
{
	EndLevel();
	Kelvo_Core::Reset();
	// The level's debug texts take their screen lines from the top, as in a fresh program, whatever
	// texts earlier tests in the same program showed.
	Kelvo_ServerEntity_DebugMessageTrigger::m_uStringDisplayCount = 0;
	// Both recorders are in place before Initialise, because the level start already reports steps
	// and its new players send their connect messages.
	Kelvo_Network::Initialise(false, true, RecordServerMessage, Vand_Client::MessageHandler, 2, 2, 1, nullptr);
	Vand_Game_Core::SetStepObserver(RecordStep);
	Vand_Game_Core::Initialise();
	m_bLevelRunning = true;
}

void Vand_Game_CoreTest::EndLevel()
{
	if (!m_bLevelRunning)
		return;
	// The observer stays set through the shutdown, so the level end's steps reach the trace too.
	Vand_Game_Core::Shutdown();
	Vand_Game_Core::SetStepObserver(nullptr);
	Kelvo_Network::Shutdown();
	m_bLevelRunning = false;
}

void Vand_Game_CoreTest::Frame()
{
	Vand_Game_Core::Update();
	// Stepping the timer after the update means a time scale set in one update changes the game
	// time of the next: a 0 set in frame 3 holds the level timer still in frame 4.
	Kelvo_Timers::HandlePrimaryTimer();
	Host_TimeEndOfFrame();
}

void Vand_Game_CoreTest::UseInputScript(const std::string& xScript)
{
	m_xInputScript = xScript;
	Host_WPADUseScriptText(m_xInputScript.c_str(), Host_TimeFramesCompleted());
}

int Vand_Game_CoreTest::Find(const std::string& xEntry)
{
	// Gives the first match. A missing entry's -1 compares as earlier than a real position, so a
	// check of order must also check that the entry was found.
	const auto it = std::find(s_axTrace.begin(), s_axTrace.end(), xEntry);
	return it == s_axTrace.end() ? -1 : int(it - s_axTrace.begin());
}

std::vector<std::string> Vand_Game_CoreTest::FrameRequests()
{
	// The frame's steps and its render pass's.
	u32 uFrame = 0, uRender = 0;
	const Kelvo_Core::Step* pxFrame = Vand_Game_Core::GetSteps(VAND_GAME_CORE_SEQUENCE_UPDATE, uFrame);
	const Kelvo_Core::Step* pxRender = Vand_Game_Core::GetSteps(VAND_GAME_CORE_SEQUENCE_RENDER, uRender);
	const auto IsStep = [](const Kelvo_Core::Step* pxSteps, u32 uCount, const std::string& xEntry) {
		return std::any_of(pxSteps, pxSteps + uCount, [&](const Kelvo_Core::Step& rx) { return xEntry == rx.m_szName; });
	};
	std::vector<std::string> axRequests;
	for (const std::string& xEntry : s_axTrace)
		if (!IsStep(pxFrame, uFrame, xEntry) && !IsStep(pxRender, uRender, xEntry))
			axRequests.push_back(xEntry);
	return axRequests;
}
