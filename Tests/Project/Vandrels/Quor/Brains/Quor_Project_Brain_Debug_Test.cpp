// The AI's console variables and its debug texts: which characters get them, where, and what a top
// behaviour of each kind shows.
#include <gtest/gtest.h>

#include <cfloat>

#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Text.h"
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Tests/Project/Vandrels/Quor/Quor_SenseTest.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_DebugInfo_System DIS;

// Compared member by member, floats exactly, so a whole list of drawn texts can be checked with
// one EXPECT_EQ.
struct Text
{
	std::string m_xText;
	V m_xPosition;
	bool operator==(const Text&) const = default;
};
// gtest finds this through the namespace of Text and uses it to print the texts when a comparison
// fails.
std::ostream& operator<<(std::ostream& rxOut, const Text& rxText)
{
	return rxOut << '"' << rxText.m_xText << "\" at " << rxText.m_xPosition.x << "," << rxText.m_xPosition.y << ","
				 << rxText.m_xPosition.z;
}

// A top behaviour of the type that is no game behaviour: the gamescene (5) or a framework manager.
struct FrameworkTop : Quor_Behaviour
{
	explicit FrameworkTop(u32 uType) : Quor_Behaviour(uType) {}
};
// A game behaviour with fixed names and no brain. Its state name is longer than the display shows:
// of "Closing in on the target quickly" the tests expect the first 24 characters, up to "target".
struct GameTop : Quor_Project_Behaviour
{
	GameTop() : Quor_Project_Behaviour(1000, nullptr) {}
	const char* GetDebugTypeName() const override { return "Melee"; }
	const char* GetDebugState() const override { return "Closing in on the target quickly"; }
};

// The switches, the info list and the AI rendering flag are all static, so this fixture puts them
// into a known state around each test.
class Quor_DebugDrawing : public Quor_SenseTest
{
protected:
	void SetUp() override
	{
		Quor_SenseTest::SetUp();
		DIS::Initialise();
		DIS::s_bRenderingEnabled = false;
	}
	void TearDown() override
	{
		// The top behaviours are locals of the test body and are gone by now; the brain must let
		// go of the pointer before the base class tears the world down.
		Brain().m_pxFirstBehaviour = nullptr;
		// Left on, these would carry over into the next test.
		Quor_Project_Brain::s_bRenderAIGuids = Quor_Project_Brain::s_bRenderAIBehaviourStates = false;
		DIS::Shutdown();
		DIS::s_bAIRenderingEnabled = false;
		Quor_SenseTest::TearDown();
	}
	// The texts one drawing leaves, oldest first; each is white, for one frame, without an ID.
	static std::vector<Text> Draw(bool bGuids, bool bStates)
	{
		Quor_Project_Brain::s_bRenderAIGuids = bGuids;
		Quor_Project_Brain::s_bRenderAIBehaviourStates = bStates;
		// Empties the list first, so that what is read below comes from this one drawing and not
		// from an earlier call in the same test.
		DIS::Shutdown();
		Quor_Project_Brain::RenderDebugInfo();
		std::vector<Text> axTexts;
		// New entries go in at the head, so walking from the tail by m_pxPrev gives the order of
		// drawing, which the expected lists rely on.
		for (auto* pxNode = DIS::s_xUnhashedInfoList.GetTail(); pxNode; pxNode = pxNode->m_pxPrev)
		{
			const auto* pxText = dynamic_cast<const Vand_DebugInfo_Text*>(pxNode->m_pxObject);
			if (!pxText)
				continue;
			// With no channel above 1, a sum of 4 is reached only when red, green, blue and alpha
			// are all 1.
			EXPECT_EQ(pxText->m_xBaseColour.m_fR + pxText->m_xBaseColour.m_fG + pxText->m_xBaseColour.m_fB +
						  pxText->m_xBaseColour.m_fA,
					  4.0f);
			EXPECT_EQ(pxText->m_fRenderTime, 0.0f);
			EXPECT_EQ(pxText->m_uID, 0u);
			axTexts.push_back({pxText->m_szText, pxText->m_xPosition});
		}
		return axTexts;
	}
	// A second character with a brain, at the place.
	Quor_SenseTest_NPC* MakeThinker(u32 uGuid, const V& xAt)
	{
		auto* pxNPC = new Quor_SenseTest_NPC(uGuid);
		SetUpActor(*pxNPC, VAND_CHARACTER_TYPE_GENERIC_ACTOR, xAt, true);
		return pxNPC;
	}
};

TEST_F(Quor_DebugDrawing, TheSwitchesDriveTheAIDisplayAndTheGuidTexts)
{
	// Three different coordinates, so a mixed-up axis would show.
	m_pxSelf->SetPosition(V(1, 2, 3));
	EXPECT_TRUE(Draw(false, false).empty());
	EXPECT_FALSE(DIS::s_bAIRenderingEnabled);
	EXPECT_EQ(Draw(true, false), (std::vector<Text>{{"300", V(1, 2, 3)}})) << "actors without a brain get none";
	EXPECT_TRUE(DIS::s_bAIRenderingEnabled);
	EXPECT_EQ(Draw(true, true), (std::vector<Text>{{"\n\n300", V(1, 2, 3)}}))
		<< "on the line below the behaviour lines' two; an empty stack has none";
	// The behaviour switch alone turns the AI display on even though the empty stack gives no
	// text: the flag follows the switches, not what was drawn.
	EXPECT_TRUE(Draw(false, true).empty());
	EXPECT_TRUE(DIS::s_bAIRenderingEnabled);
	Draw(false, false);
	EXPECT_FALSE(DIS::s_bAIRenderingEnabled);
}

TEST_F(Quor_DebugDrawing, OnlyLivingActiveCharactersNearTheLocalPlayersCharacterGetTexts)
{
	// The dead and the inactive character stand only 2 and 3 m away, so distance cannot be what
	// leaves them out; 310 is the one that tests the distance.
	Quor_SenseTest_NPC* pxFar = MakeThinker(310, V(0, 0, 70));
	Quor_SenseTest_NPC* pxDead = MakeThinker(311, V(0, 0, 2));
	Quor_SenseTest_NPC* pxAsleep = MakeThinker(312, V(0, 0, 3));
	pxDead->m_fHealth = 0.0f;
	pxAsleep->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, false);
	auto Guids = [] {
		std::vector<std::string> axGuids;
		for (const Text& rxText : Draw(true, false))
			axGuids.push_back(rxText.m_xText);
		// Sorted, because the order of the characters is not what this test checks.
		std::sort(axGuids.begin(), axGuids.end());
		return axGuids;
	};
	EXPECT_EQ(Guids(), (std::vector<std::string>{"300", "310"})) << "no local player's character: any distance";
	Vand_ServerEntity_Player* pxTovik = MakePlayer(2000, VAND_CHARACTER_TYPE_TOVIK, 0x800A, V(0, 0, 0));
	EXPECT_EQ(Guids(), (std::vector<std::string>{"300", "310"})) << "a character nobody controls does not count";
	// Ownership is all that changes here, and it brings the distance limit into force: 70 m
	// squared is 4900, above 4000.
	pxTovik->m_uOwnerGUID = 1000;
	EXPECT_EQ(Guids(), std::vector<std::string>{"300"}) << "70 m from the local player's character";
	// 63 squared is 3969, just under the limit of 4000; 64 squared, 4096, would be over it.
	pxFar->SetPosition(V(0, 0, 63));
	EXPECT_EQ(Guids(), (std::vector<std::string>{"300", "310"})) << "63 m: within a squared 4000";
}

TEST_F(Quor_DebugDrawing, TheTopBehaviourShowsItsManagerAndState)
{
	GameTop xGame;
	FrameworkTop xGamescene(Quor_Behaviour::TYPE_GAMESCENE);
	FrameworkTop xManager(1);
	// A game behaviour gives its own names, the gamescene has a manager line and no state line,
	// and another framework behaviour shows N/A in both.
	const struct
	{
		Quor_Behaviour* m_pxTop;
		std::vector<Text> m_axTexts;
	} axCases[] = {
		{&xGame, {{"Manager: Melee", V(0, 0, 0)}, {"\nState: Closing in on the target", V(0, 0, 0)}}},
		{&xGamescene, {{"Manager: Gamescene", V(0, 0, 0)}}},
		{&xManager, {{"Manager: N/A", V(0, 0, 0)}, {"\nState: N/A", V(0, 0, 0)}}},
	};
	for (const auto& c : axCases)
	{
		// Set directly instead of pushed, so the brain never activates or owns these stack
		// objects.
		Brain().m_pxFirstBehaviour = c.m_pxTop;
		EXPECT_EQ(Draw(false, true), c.m_axTexts) << c.m_pxTop->GetType();
		std::vector<Text> axBoth = c.m_axTexts;
		axBoth.insert(axBoth.begin(), Text{"\n\n300", V(0, 0, 0)});
		EXPECT_EQ(Draw(true, true), axBoth) << "the GUIDs first, on the line under the behaviour lines";
	}
}

TEST_F(Quor_DebugDrawing, TheConsoleVariablesCarryTheirNamesAndRanges)
{
	typedef Kelvo_CommandConsole_VarRepository Vars;
	typedef Quor_Project_Tactical_System Tactical;
	Quor_Project_Brain::AddConsoleCommands();
	const struct
	{
		const char* m_szName;
		// The variable must point at the static itself, so that a change in the console reaches
		// the code that reads it.
		const void* m_pStorage;
		f32 m_fMin, m_fMax; // 0 and 0 for the switches
	} axVars[] = {
		{"AI.Render Actor Guids", &Quor_Project_Brain::s_bRenderAIGuids, 0, 0},
		{"AI.Render AI Behaviour States", &Quor_Project_Brain::s_bRenderAIBehaviourStates, 0, 0},
		{"AI.Render AI Path Lines", &Quor_Project_Brain::s_bRenderAIPathLines, 0, 0},
		{"AI.Ladder Node Radius", &Tactical::s_fLadderPositionThreshold, 0.1f, 1.0f},
		{"AI.Jump Node Radius", &Tactical::s_fJumpPositionThreshold, 0.1f, 1.0f},
		{"AI.Switch Target Check Frequencey", &Tactical::s_fSwitchTargetTime, 0.5f, 10.0f},
	};
	for (const auto& c : axVars)
	{
		const Vars::Var* pxVar = Vars::Find(c.m_szName);
		// Fatal, since the pointer is dereferenced in the next checks.
		ASSERT_NE(pxVar, nullptr) << c.m_szName;
		EXPECT_EQ(reinterpret_cast<const void*>(pxVar->m_xData.uPtrVal), c.m_pStorage) << c.m_szName;
		EXPECT_EQ(pxVar->m_eRemove, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN) << c.m_szName;
		EXPECT_EQ(pxVar->m_xData.uRestrictions, 0u) << c.m_szName;
		// An upper limit of 0 marks a switch; each of the ranged variables has one above 0.
		if (c.m_fMax == 0.0f)
			EXPECT_EQ(pxVar->m_eType, Vars::Var::TYPE_BOOL) << c.m_szName;
		else
		{
			EXPECT_EQ(pxVar->m_xData.fLowerLimit, c.m_fMin) << c.m_szName;
			EXPECT_EQ(pxVar->m_xData.fUpperLimit, c.m_fMax) << c.m_szName;
		}
	}
	// The tactical value is static and TearDown does not restore it, so the test does.
	const f32 fSaved = Tactical::s_fSwitchTargetTime;
	EXPECT_TRUE(Vars::SetFloatValue("AI.Switch Target Check Frequencey", 9.5f));
	EXPECT_FALSE(Vars::SetFloatValue("AI.Switch Target Check Frequencey", 0.4f)) << "below its range";
	// The refused 0.4 left the accepted 9.5 in place.
	EXPECT_EQ(Tactical::s_fSwitchTargetTime, 9.5f);
	Tactical::s_fSwitchTargetTime = fSaved;
	EXPECT_TRUE(Vars::SetBoolValue("AI.Render Actor Guids", true));
	EXPECT_TRUE(Quor_Project_Brain::s_bRenderAIGuids);
}

TEST_F(Quor_DebugDrawing, TheTauntRangesAreConsoleVariablesUntilTheNextReset)
{
	typedef Kelvo_CommandConsole_VarRepository Vars;
	Quor_Project_Sense_Vision::AddConsoleCommands();
	for (const char* szName : {"Dialogue.TauntRange", "Dialogue.TauntResetRange"})
	{
		const Vars::Var* pxVar = Vars::Find(szName);
		ASSERT_NE(pxVar, nullptr) << szName;
		EXPECT_EQ(pxVar->m_eRemove, Kelvo_CommandConsole::REMOVE_AT_RESET) << szName;
		// FLT_MIN is the smallest positive normal float, not the most negative one, so the range
		// shuts out zero and negative values.
		EXPECT_EQ(pxVar->m_xData.fLowerLimit, FLT_MIN) << szName;
		EXPECT_EQ(pxVar->m_xData.fUpperLimit, FLT_MAX) << szName;
	}
	EXPECT_EQ(Vars::GetFloatValue("Dialogue.TauntRange"), 1.0f);
	EXPECT_EQ(Vars::GetFloatValue("Dialogue.TauntResetRange"), 2.0f);
	// These last until a reset and none runs here, so they are removed by hand to keep them from
	// later tests.
	Vars::Remove(u"Dialogue.TauntRange");
	Vars::Remove(u"Dialogue.TauntResetRange");
}
} // namespace
