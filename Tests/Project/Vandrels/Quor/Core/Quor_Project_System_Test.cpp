// The game's AI system: its single instance, the entry points that do nothing without it, the pools
// and registry it makes and frees, the order of a frame's steps, the mob-centre timer, a level reset
// and a registry that could not be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Callback_Float.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Project/Quor/Knowledge/Quor_Knowledge_System.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Sound_Registry.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_System.h"
#include "Tests/Project/Quor/Quor_TestBrain.h"

namespace
{
typedef std::vector<std::string> Log;
typedef Quor_Knowledge_System<Quor_Knowledge> Knowledge;

// A registry that logs its ageing before doing it.
class RecordingRegistry : public Quor_Project_Sound_Registry
{
public:
	explicit RecordingRegistry(Log& rxLog) : m_rxLog(rxLog) {}
	void Update() override
	{
		m_rxLog.push_back("registry");
		Quor_Project_Sound_Registry::Update();
	}
	Log& m_rxLog;
};

// The game's system with a recording registry, or with none as when making it fails.
class TestSystem : public Quor_Project_System
{
public:
	TestSystem(Log& rxLog, bool bRegistry) : m_rxLog(rxLog), m_bRegistry(bRegistry) {}
	Quor_Sound_Registry* CreateSoundRegistry() override
	{
		return m_bRegistry ? new RecordingRegistry(m_rxLog) : nullptr;
	}
	Log& m_rxLog;
	bool m_bRegistry;
};

class NamedBrain : public Quor_TestBrain
{
public:
	NamedBrain(std::string xName, Log& rxLog) : m_xName(std::move(xName)), m_rxLog(rxLog) {}
	void DoPerFrameUpdate(float fTimeslice) override { m_rxLog.push_back(m_xName + " " + std::to_string(fTimeslice)); }
	std::string m_xName;
	Log& m_rxLog;
};

// Stands for the brains' scheduled updates in both schedulers.
struct Scheduled
{
	void Behaviours(float) { m_pxLog->push_back("behaviours"); }
	void Knowledge(float) { m_pxLog->push_back("knowledge"); }
	Log* m_pxLog;
};

class Quor_ProjectSystem : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		m_fSavedScaledTime = Kelvo_Timers::s_fLocalScaledTime;
		ASSERT_EQ(Quor_System::s_pxQuorSystem, nullptr);
		ASSERT_EQ(Quor_System::s_pxSoundRegistry, nullptr);
		Kelvo_Timers::s_fGameTime = 1.0f / 64.0f;
	}
	void TearDown() override
	{
		for (const auto& rxHandle : m_axHandles)
			rxHandle.first->UnregisterCallback(rxHandle.second);
		Quor_System::Shutdown();
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Kelvo_Timers::s_fLocalScaledTime = m_fSavedScaledTime;
	}
	// One callback in each scheduler, due from the next update on.
	void ScheduleBoth()
	{
		const Kelvo_Callback_Float<Scheduled> xBehaviours(&m_xScheduled, &Scheduled::Behaviours);
		const Kelvo_Callback_Float<Scheduled> xKnowledge(&m_xScheduled, &Scheduled::Knowledge);
		m_axHandles.push_back({&Quor_System::s_xKnowledgeUpdateScheduler,
							   Quor_System::s_xKnowledgeUpdateScheduler.RegisterCallback(0.2f, &xKnowledge)});
		m_axHandles.push_back({&Quor_System::s_xBehaviourUpdateScheduler,
							   Quor_System::s_xBehaviourUpdateScheduler.RegisterCallback(0.1f, &xBehaviours)});
		Kelvo_Timers::s_fLocalScaledTime += 1.0f;
	}
	static u32 Entries()
	{
		u32 uCount = 0;
		for (auto* pxNode = Quor_System::s_pxSoundRegistry->m_xEntryList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
			++uCount;
		return uCount;
	}
	static Quor_Project_System& System() { return static_cast<Quor_Project_System&>(*Quor_System::s_pxQuorSystem); }

	Log m_xLog;
	Scheduled m_xScheduled{&m_xLog};
	std::vector<std::pair<Kelvo_Scheduler*, int>> m_axHandles;
	f32 m_fSavedGameTime = 0.0f;
	f32 m_fSavedScaledTime = 0.0f;
};

TEST_F(Quor_ProjectSystem, StartUpMakesTheGameSystemItsPoolsAndRegistryAndShutdownFreesThem)
{
	Quor_System::Initialise();
	ASSERT_NE(dynamic_cast<Quor_Project_System*>(Quor_System::s_pxQuorSystem), nullptr);
	EXPECT_NE(dynamic_cast<Quor_Project_Sound_Registry*>(Quor_System::s_pxSoundRegistry), nullptr);
	EXPECT_NE(Quor_System::s_pxSoundRegistry->m_pxEntryMempool, nullptr) << "the registry was initialised";
	EXPECT_NE(Quor_Project_Brain::s_pxBehaviourMempool, nullptr);
	EXPECT_NE(Quor_Project_Route_Manager::s_pxShortRouteMempool, nullptr);
	EXPECT_NE(Quor_Project_Route_Manager::s_pxPreAllocatedRouteMempool, nullptr);
	EXPECT_NE(Knowledge::s_pxKnowledgeMempool, nullptr);
	EXPECT_EQ(System().m_fUpdateMobCentreTimer, 0.0f);

	Quor_System::Shutdown();
	EXPECT_EQ(Quor_System::s_pxQuorSystem, nullptr);
	EXPECT_EQ(Quor_System::s_pxSoundRegistry, nullptr);
	EXPECT_EQ(Quor_Project_Brain::s_pxBehaviourMempool, nullptr);
	EXPECT_EQ(Quor_Project_Route_Manager::s_pxShortRouteMempool, nullptr);
	EXPECT_EQ(Knowledge::s_pxKnowledgeMempool, nullptr);
	Quor_System::Shutdown(); // a second does nothing
}

TEST_F(Quor_ProjectSystem, AKnowledgePoolThatExistsIsKept)
{
	Knowledge::CreateKnowledgeMempool();
	const Kelvo_ResizingMempool* pxPool = Knowledge::s_pxKnowledgeMempool;
	Quor_System::Initialise();
	EXPECT_EQ(Knowledge::s_pxKnowledgeMempool, pxPool);
}

// Before Initialise and after Shutdown no step runs: no brain is updated, nothing is aged or
// cleared, and a registry that is not the system's is not destroyed.
TEST_F(Quor_ProjectSystem, EntryPointsDoNothingWithoutTheInstance)
{
	NamedBrain xBrain("brain", m_xLog);
	Quor_Project_Sound_Registry xOutside;
	xOutside.Initialise();
	xOutside.RegisterSound(1, 0, Kelvo_Vector_3(0, 0, 0), 5.0f, 2);
	for (int iRound = 0; iRound < 2; ++iRound)
	{
		Quor_System::s_pxSoundRegistry = &xOutside;
		Kelvo_Timers::s_fGameTime = 3.0f;
		Quor_System::Update();
		Quor_System::Reset();
		Quor_System::PostLoadInitialise();
		Quor_System::Shutdown();
		EXPECT_TRUE(m_xLog.empty()) << "round " << iRound;
		ASSERT_EQ(Quor_System::s_pxSoundRegistry, &xOutside) << "round " << iRound;
		EXPECT_EQ(xOutside.m_xEntryList.GetHead()->m_pxObject->m_fLifeTime, Quor_Sound_Registry::s_fSoundDuration);
		Quor_System::s_pxSoundRegistry = nullptr;
		Quor_System::Initialise();
		Quor_System::Shutdown();
	}
	xOutside.Shutdown();
}

// Newest brain first, then the behaviour scheduler, the knowledge scheduler and the registry; the
// targets being attacked are run down in the same frame.
TEST_F(Quor_ProjectSystem, AFrameRunsItsStepsInOrder)
{
	Quor_System::s_pxQuorSystem = new TestSystem(m_xLog, true);
	Quor_System::Initialise();
	NamedBrain xOld("old", m_xLog);
	ScheduleBoth();
	NamedBrain xNew("new", m_xLog); // made during the level: first in the next frame
	Quor_Project_Tactical_System::RegisterTargetBeingAttacked(2000, 0.01f);
	Quor_System::Update();
	const std::string xStep = std::to_string(1.0f / 64.0f);
	EXPECT_EQ(m_xLog, (Log{"new " + xStep, "old " + xStep, "behaviours", "knowledge", "registry"}));
	EXPECT_FALSE(Quor_Project_Tactical_System::IsTargetBeingAttacked(2000));
}

TEST_F(Quor_ProjectSystem, TheMobCentreIsRecomputedAtOnceThenAfterASecondOfGameTime)
{
	Quor_System::Initialise();
	const Kelvo_Vector_3 xMarker(7.0f, 7.0f, 7.0f);
	struct Case
	{
		f32 m_fStep;
		bool m_bRecomputed;
		f32 m_fTimerAfter;
	};
	// A 1/4 s step: the first frame recomputes; then four more frames take the timer to exactly 0,
	// which recomputes. With the time stopped the timer stands.
	const Case axCases[] = {{0.25f, true, 1.0f}, {0.25f, false, 0.75f}, {0.0f, false, 0.75f}, {0.25f, false, 0.5f},
							{0.25f, false, 0.25f}, {0.25f, true, 1.0f}, {1.5f, true, 1.0f}};
	int iFrame = 0;
	for (const Case& rxCase : axCases)
	{
		Quor_Project_Route_Manager::s_xMobCentre = xMarker; // no leader: a recomputation gives 0
		Kelvo_Timers::s_fGameTime = rxCase.m_fStep;
		Quor_System::Update();
		EXPECT_EQ(Quor_Project_Route_Manager::s_xMobCentre != xMarker, rxCase.m_bRecomputed) << "frame " << iFrame;
		EXPECT_EQ(System().m_fUpdateMobCentreTimer, rxCase.m_fTimerAfter) << "frame " << iFrame;
		++iFrame;
	}
}

TEST_F(Quor_ProjectSystem, ResetEmptiesOnlyTheRegistry)
{
	Quor_System::Initialise();
	NamedBrain xBrain("brain", m_xLog);
	ScheduleBoth();
	Quor_System::Update();
	Quor_System::s_pxSoundRegistry->RegisterSound(1, 0, Kelvo_Vector_3(0, 0, 0), 5.0f, 2);
	Quor_Project_Tactical_System::RegisterTargetBeingAttacked(2000, 5.0f);
	const Kelvo_Mempool* pxBehaviours = Quor_Project_Brain::s_pxBehaviourMempool;
	const Kelvo_ResizingMempool* pxKnowledge = Knowledge::s_pxKnowledgeMempool;
	const f32 fTimer = System().m_fUpdateMobCentreTimer;

	Quor_System::Reset();
	EXPECT_EQ(Entries(), 0u);
	EXPECT_EQ(Quor_System::s_xBrainList.GetHead()->m_pxObject, &xBrain);
	EXPECT_EQ(Quor_System::s_xBehaviourUpdateScheduler.GetNumEntries(), 1);
	EXPECT_EQ(Quor_System::s_xKnowledgeUpdateScheduler.GetNumEntries(), 1);
	EXPECT_EQ(Quor_Project_Brain::s_pxBehaviourMempool, pxBehaviours);
	EXPECT_EQ(Knowledge::s_pxKnowledgeMempool, pxKnowledge);
	EXPECT_EQ(System().m_fUpdateMobCentreTimer, fTimer);
	EXPECT_TRUE(Quor_Project_Tactical_System::IsTargetBeingAttacked(2000)) << "runs out on its timer only";
}

// Without a registry every other step still runs, and nothing touches the missing registry.
TEST_F(Quor_ProjectSystem, WithoutARegistryTheOtherStepsRun)
{
	Quor_System::s_pxQuorSystem = new TestSystem(m_xLog, false);
	Quor_System::Initialise();
	EXPECT_EQ(Quor_System::s_pxSoundRegistry, nullptr);
	EXPECT_NE(Quor_Project_Brain::s_pxBehaviourMempool, nullptr);
	EXPECT_NE(Knowledge::s_pxKnowledgeMempool, nullptr);
	NamedBrain xBrain("brain", m_xLog);
	ScheduleBoth();
	Quor_System::Update();
	Quor_System::Reset();
	Quor_System::PostLoadInitialise();
	EXPECT_EQ(m_xLog, (Log{"brain " + std::to_string(1.0f / 64.0f), "behaviours", "knowledge"}));
	EXPECT_EQ(System().m_fUpdateMobCentreTimer, 1.0f);
	Quor_System::Shutdown();
	EXPECT_EQ(Quor_System::s_pxQuorSystem, nullptr);
	EXPECT_EQ(Quor_Project_Brain::s_pxBehaviourMempool, nullptr);
}
} // namespace
