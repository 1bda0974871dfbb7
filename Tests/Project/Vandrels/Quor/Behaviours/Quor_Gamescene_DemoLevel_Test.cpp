// The demo level's villager (4820) over runs of the level played in process, as the executable starts
// it: its brain's start node (4801) puts it on the gamescene once the level has loaded, where it
// waits, and it walks the links to the stop node (4802), stands at ease there (the level's animation template 4701),
// walks on through the pass-through node (4803) and backs into the attractor (4804), waits there and
// is handed back to its grunt manager on the way back. An in-game save in the middle of a link and
// its load into a fresh start of the level put it back at the same point of that link.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Locations/Kelvo_ServerEntity_Node.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Gamescene.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_BehaviourManager_Grunt.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Paths.h"
#include "Tests/Support/Test_RunProgram.h"

namespace
{
typedef Quor_Behaviour_Gamescene Gamescene;
typedef Quor_Gamescene_AnimSequenceData SequenceData;
constexpr u32 kuVillager = 4820;
constexpr u32 kuStopNode = 4802;
constexpr u32 kuStandingAtEase = 4701;
const Kelvo_Vector_3 kxStopNode(9.0f, 0.0f, 8.0f);

class Quor_GamesceneDemoLevel : public Vand_Game_CoreTest
{
protected:
	Test_LeaveOutDraws m_xLeftOut;

	Quor_GamesceneDemoLevel()
	{
		Test_UseDemoLevel(m_xDisc);
		Kelvo_Random::Initialise();
		Kelvo_Timers::HandlePrimaryTimer();
		StartLevel();
		Kelvo_Timers::HandlePrimaryTimer();
	}
	~Quor_GamesceneDemoLevel() override { EndLevel(); }

	static Vand_ServerActor_NPC* Villager() { return Vand_ServerActor_NPC::s_xList.Find(kuVillager); }
	// The villager's gamescene behaviour while it tops the brain's stack; null otherwise.
	static Gamescene* VillagersGamescene()
	{
		Vand_ServerActor_NPC* pxNPC = Villager();
		Quor_Behaviour* pxTop = pxNPC && pxNPC->m_pxBrain ? pxNPC->m_pxBrain->m_pxFirstBehaviour : nullptr;
		return pxTop && pxTop->GetType() == Quor_Behaviour::TYPE_GAMESCENE ? static_cast<Gamescene*>(pxTop) : nullptr;
	}
	// What tops the villager's brain this frame: "state@widget" while the gamescene behaviour does
	// (with "/sequence state" while a sequence plays), the manager's debug name once it is back.
	static std::string TopOfStack()
	{
		if (const Gamescene* pxGamescene = VillagersGamescene())
		{
			std::string xTop = std::to_string(pxGamescene->m_eGamesceneState);
			if (pxGamescene->m_pxCurrentNavWidget)
				xTop += "@" + std::to_string(pxGamescene->m_pxCurrentNavWidget->GetGuid());
			if (pxGamescene->m_eAnimSequenceState != QUOR_ANIM_SEQUENCE_STATE_NONE)
				xTop += "/" + std::to_string(pxGamescene->m_eAnimSequenceState);
			return xTop;
		}
		Vand_ServerActor_NPC* pxNPC = Villager();
		const auto* pxTop = pxNPC && pxNPC->m_pxBrain ? dynamic_cast<const Quor_Project_Behaviour*>(pxNPC->m_pxBrain->m_pxFirstBehaviour)
													  : nullptr;
		return pxTop ? pxTop->GetDebugTypeName() : "none";
	}
	// The AI debug script without its first 100 frames, which in the executable step through the
	// debug-variable menu: Tovik turns towards the villager's corner and stands.
	static std::string GamesceneScriptWithoutTheMenu()
	{
		const std::string xFile = Test_ReadFile(std::string(Test_BinaryDir()) + "/disc/Input/gamescene.txt");
		std::string xScript;
		for (size_t uAt = 0; uAt < xFile.size();)
		{
			const size_t uEnd = std::min(xFile.find('\n', uAt), xFile.size());
			const std::string xLine = xFile.substr(uAt, uEnd - uAt);
			uAt = uEnd + 1;
			if (xLine.empty() || xLine[0] == '#' || std::atoi(xLine.c_str()) == 0 || std::atoi(xLine.c_str()) >= 100)
				xScript += xLine + "\n";
		}
		return xScript;
	}
	// Plays frames until the predicate holds (true) or the frames run out (false).
	template <class Until> bool PlayUntil(int iFrames, Until&& fnUntil)
	{
		for (int i = 0; i < iFrames; ++i)
		{
			Frame();
			if (fnUntil())
				return true;
		}
		return false;
	}
};

// Appends "value x count" runs: one entry for each change, so the pinned text reads as the timeline.
void AppendRun(std::string& rxOut, const std::string& rxValue, std::string& rxLast, int& riCount)
{
	if (rxValue == rxLast)
	{
		++riCount;
		return;
	}
	if (riCount)
		rxOut += rxLast + "x" + std::to_string(riCount) + " ";
	rxLast = rxValue;
	riCount = 1;
}
} // namespace

// Every frame of the gamescene script's run (900 frames): the behaviour's state (2 at a node, 3 on a
// link, 7 between states) at its widget, with the sequence state while one plays (2 playing), until
// the grunt manager ("Basic Guard") is back on top. Half a second into the stop the sequence message's
// record (61) that the villager's server actor keeps and its client twin plays is the level's template
// "standing at ease" from the node's place and facing, started when the villager arrived; the twin
// plays the template's idle. Half a second after it leaves, both hold the empty record.
TEST_F(Quor_GamesceneDemoLevel, TheVillagerWalksTheGamesceneAndIsHandedBackToItsManager)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	UseInputScript(GamesceneScriptWithoutTheMenu());
	std::string xTimeline, xLast;
	int iCount = 0, iFramesAtTheStop = 0, iFramesAfterTheStop = 0;
	for (int iFrame = 0; iFrame < 900; ++iFrame)
	{
		Frame();
		AppendRun(xTimeline, TopOfStack(), xLast, iCount);
		const Gamescene* pxGamescene = VillagersGamescene();
		const u32 uWidget = pxGamescene && pxGamescene->m_pxCurrentNavWidget ? pxGamescene->m_pxCurrentNavWidget->GetGuid() : 0;
		const Vand_ServerActor_NPC& rxServer = *Villager();
		const Vand_ClientEntity_Actor* pxClient = Vand_ClientEntity_Actor::FindEntity(kuVillager);
		ASSERT_NE(pxClient, nullptr) << "the villager's client twin, frame " << iFrame;
		if (uWidget == kuStopNode && pxGamescene->m_eGamesceneState == QUOR_GAMESCENE_STATE_AT_NODE)
		{
			EXPECT_LT((rxServer.GetPosition() - kxStopNode).MagnitudeSquared(), 1e-4f) << "pinned to the stop, frame " << iFrame;
			if (++iFramesAtTheStop != 30)
				continue;
			for (const SequenceData* pxRecord : {&rxServer.m_xAnimSequenceData, &pxClient->m_xCurrentAnimSequenceData})
			{
				EXPECT_EQ(u32(pxRecord->m_uAnimTemplateSequenceID), kuStandingAtEase);
				EXPECT_EQ(pxRecord->m_xStartPosition.Get().x, 9.0f);
				EXPECT_EQ(pxRecord->m_xStartPosition.Get().z, 8.0f);
				EXPECT_FLOAT_EQ(f32(pxRecord->m_fStartOrientationY), -1.5708f);
				EXPECT_EQ(f32(pxRecord->m_fStartTimer), pxGamescene->m_fAnimSequenceStartTime);
			}
			EXPECT_EQ(pxClient->m_uCurrentGamesceneAnimControllerHash, Kelvo_GetHashID("demo_walker_idle"));
		}
		else if (iFramesAtTheStop > 0 && ++iFramesAfterTheStop == 30)
			for (const SequenceData* pxRecord : {&rxServer.m_xAnimSequenceData, &pxClient->m_xCurrentAnimSequenceData})
			{
				EXPECT_EQ(u32(pxRecord->m_uAnimTemplateSequenceID), SequenceData::kuNoSequence);
				EXPECT_EQ(f32(pxRecord->m_fStartTimer), SequenceData::kfUnsetTimer);
				EXPECT_EQ(pxRecord->m_xStartPosition.Get().MagnitudeSquared(), 0.0f);
			}
	}
	AppendRun(xTimeline, "", xLast, iCount);
	EXPECT_GT(iFramesAfterTheStop, 30);
	// The first node's wait (1.5 s), the links' times to the frame (2.5 s, 2 s, 2 s; the first link
	// takes the frame the wait ran out in), the attractor's wait and the last link's exit a second each. The stop's wait is drawn from 2 to 3 s, and the brain pops the
	// finished behaviour at its next think (every 0.1 s): those two counts are checked apart.
	const auto TakeCount = [&](const std::string& xEntry, int iLow, int iHigh) {
		const size_t uAt = xTimeline.find(xEntry + "x");
		if (uAt == std::string::npos)
			return;
		const size_t uCount = uAt + xEntry.size() + 1;
		const int iFrames = std::atoi(xTimeline.c_str() + uCount);
		EXPECT_GE(iFrames, iLow) << xEntry;
		EXPECT_LE(iFrames, iHigh) << xEntry;
		xTimeline.replace(uCount, xTimeline.find(' ', uCount) - uCount, "N");
	};
	TakeCount("2@4802/2", 120, 181);
	TakeCount("7@4814", 1, 7);
	TakeCount("Basic Guard", 1, 900);
	EXPECT_EQ(xTimeline, "2@4801x90 3@4811x151 2@4802/2xN 3@4812x121 3@4813x120 2@4804x61 3@4814x61 7@4814xN Basic GuardxN ");
}

// An in-game save while the villager backs along the link into the attractor, loaded into a fresh
// start of the level (where the brain's start node has put it back at its first node): the
// behaviour is on that link again at the same time on it, the villager where it was, and it goes
// on to reach the attractor in as many frames as the run that was saved did.
TEST_F(Quor_GamesceneDemoLevel, AnInGameSaveInTheMiddleOfALinkResumesItAtTheSamePoint)
{
	constexpr u32 kuBackwardsLink = 4813;
	constexpr u32 kuAttractor = 4804;
	ASSERT_EQ("", m_xDisc.LoadLog());
	const auto OnTheLinkHalfWay = [] {
		const Gamescene* pxGamescene = VillagersGamescene();
		return pxGamescene && pxGamescene->m_eGamesceneState == QUOR_GAMESCENE_STATE_ON_LINK &&
			   pxGamescene->m_pxCurrentNavWidget->GetGuid() == kuBackwardsLink && pxGamescene->m_fTimeOnLink >= 1.0f;
	};
	const auto AtTheAttractor = [] {
		const Gamescene* pxGamescene = VillagersGamescene();
		return pxGamescene && pxGamescene->m_eGamesceneState == QUOR_GAMESCENE_STATE_AT_NODE &&
			   pxGamescene->m_pxCurrentNavWidget->GetGuid() == kuAttractor;
	};
	ASSERT_TRUE(PlayUntil(900, OnTheLinkHalfWay));
	const Gamescene& rxSaved = *VillagersGamescene();
	const f32 fTimeOnLink = rxSaved.m_fTimeOnLink;
	const u32 uFlags = rxSaved.m_uGamesceneBehaviourFlags;
	const Kelvo_Vector_3 xPosition = Villager()->GetPosition();
	ASSERT_LT(fTimeOnLink, 1.5f) << "short of the link's end (2 s)";
	Kelvo_StaticSaveBlock xBlock(0x40000);
	Vand_Game_Core::SaveToBlock(&xBlock);
	ASSERT_GT(xBlock.GetSpaceUsed(), Vand_Game_Core::kuEmptySaveBlockSize);
	int iFramesToTheAttractor = 0;
	while (!AtTheAttractor() && iFramesToTheAttractor < 300)
	{
		Frame();
		++iFramesToTheAttractor;
	}
	ASSERT_TRUE(AtTheAttractor());

	EndLevel();
	StartLevel();
	ASSERT_TRUE(Vand_Game_Core::LoadFromBlock(&xBlock));
	EXPECT_EQ("", m_xDisc.LoadLog());
	const Gamescene* pxLoaded = VillagersGamescene();
	ASSERT_NE(pxLoaded, nullptr) << "the loaded brain's stack holds the gamescene behaviour, not " << TopOfStack();
	ASSERT_NE(pxLoaded->m_pxStackChild, nullptr);
	EXPECT_EQ(pxLoaded->m_pxStackChild->GetType(), Quor_Project_BehaviourManager_Grunt::TYPE) << "paused below it";
	EXPECT_EQ(pxLoaded->m_eGamesceneState, QUOR_GAMESCENE_STATE_ON_LINK);
	ASSERT_NE(pxLoaded->m_pxCurrentNavWidget, nullptr);
	EXPECT_EQ(pxLoaded->m_pxCurrentNavWidget->GetGuid(), kuBackwardsLink);
	EXPECT_EQ(pxLoaded->m_fTimeOnLink, fTimeOnLink);
	EXPECT_EQ(pxLoaded->m_uGamesceneBehaviourFlags, uFlags);
	EXPECT_LT((Villager()->GetPosition() - xPosition).MagnitudeSquared(), 1e-6f)
		<< Villager()->GetPosition().x << ", " << Villager()->GetPosition().z;

	Frame();
	const Kelvo_Vector_3 xOn = Villager()->GetPosition();
	EXPECT_NEAR(xOn.x, 6.5f, 1e-3f) << "on the link's line";
	EXPECT_LT(xOn.z, xPosition.z) << "backing on south, not starting over";
	int iFramesAfterLoad = 1;
	while (!AtTheAttractor() && iFramesAfterLoad < 300)
	{
		Frame();
		++iFramesAfterLoad;
	}
	EXPECT_EQ(iFramesAfterLoad, iFramesToTheAttractor);
}
