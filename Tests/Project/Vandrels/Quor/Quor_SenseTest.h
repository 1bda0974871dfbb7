#pragma once
// A non-player character's senses on a small world: the character (GUID 300) at the origin facing +Z,
// hostile to the players and to enemies of the first type, with three hostile actors (301 to 303) and
// a friendly one (304) parked behind it, one wide waypoint under everything, a scripted line of sight
// (every ray clear unless the test blocks it, each ray kept), the shared record pool, and a helper that
// registers sounds.
#include <memory>
#include <vector>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Value.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"
#include "Project/Quor/Core/Quor_System.h"
#include "Project/Quor/Knowledge/Quor_Knowledge_System.h"
#include "Project/Quor/Senses/Quor_Sense_Touch.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Quor/Knowledge/Quor_Project_Knowledge_System.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Hearing.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Touch.h"
#include "Project/Vandrels/Quor/Senses/Quor_Project_Sense_Vision.h"
#include "Tests/Project/Quor/Quor_KnowledgeSources.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tests/Support/Test_NavGraph.h"

class Quor_SenseTest_NPC : public Vand_ServerActor_NPC
{
public:
	explicit Quor_SenseTest_NPC(u32 uGuid)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1), Vand_ServerActor_NPC(uGuid, -1)
	{
	}
	// Flinching as the test says, instead of by its client twin's move.
	bool IsFlinching() const override { return m_bFlinching; }

	bool m_bFlinching = false;
};

class Quor_SenseTest : public Vand_ServerPlayerTest
{
public:
	static constexpr u32 kuSelf = 300;
	static constexpr u32 kuFriend = 304;

protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		m_bOwnPool = Quor_Knowledge_System<Quor_Knowledge>::s_pxKnowledgeMempool == nullptr;
		Quor_Knowledge_System<Quor_Knowledge>::CreateKnowledgeMempool();
		m_fSavedTouchDuration = Quor_Sense_Touch::s_fTouchDuration;
		m_pfnSavedLOS = Quor_Project_Sense_Vision::s_pfnTestLineOfSight;
		Quor_Project_Sense_Vision::s_pfnTestLineOfSight = ScriptedLineOfSight;
		s_fBlockedAt = 1.0e30f;
		s_axRays.clear();
		m_pxSavedRegistry = Quor_System::s_pxSoundRegistry;
		Quor_System::s_pxSoundRegistry = &m_xRegistry;
		m_xRegistry.Initialise();
		WideWaypoint();

		m_pxSelf = new Quor_SenseTest_NPC(kuSelf);
		SetUpActor(*m_pxSelf, VAND_CHARACTER_TYPE_GENERIC_ACTOR, {0, 0, 0}, true);
		m_pxSelf->m_aeAllegianceReaction[VAND_ALLEGIANCE_PLAYER] = VAND_ALLEGIANCE_REACTION_HOSTILE;
		m_pxSelf->m_aeAllegianceReaction[VAND_ALLEGIANCE_ENEMY_TYPE_1] = VAND_ALLEGIANCE_REACTION_HOSTILE;
		for (u32 uGuid = 301; uGuid <= kuFriend; ++uGuid)
		{
			Vand_ServerEntity_Actor* pxActor = MakeActor(uGuid, VAND_CHARACTER_TYPE_GENERIC_ACTOR, Parked(uGuid));
			pxActor->m_eAllegiance = uGuid == kuFriend ? VAND_ALLEGIANCE_FRIENDLY : VAND_ALLEGIANCE_ENEMY_TYPE_1;
		}
	}
	void TearDown() override
	{
		m_xRegistry.Shutdown();
		Quor_System::s_pxSoundRegistry = m_pxSavedRegistry;
		m_pxGraph.reset();
		Vand_ServerPlayerTest::TearDown(); // the entities go, and their senses' records with them
		Quor_Project_Sense_Vision::s_pfnTestLineOfSight = m_pfnSavedLOS;
		Quor_Sense_Touch::s_fTouchDuration = m_fSavedTouchDuration;
		if (m_bOwnPool)
			Quor_Knowledge_System<Quor_Knowledge>::DestroyKnowledgeMempool();
	}

	// One waypoint of 200 m round the origin: nobody is too far outside the network.
	void WideWaypoint()
	{
		m_pxGraph.reset();
		m_pxGraph = std::make_unique<Test_NavGraph>(std::vector<Test_NavGraph::Waypoint>{{{0, 0, 0}, {0}}}, 200.0f);
	}
	void NarrowWaypoint()
	{
		m_pxGraph.reset();
		m_pxGraph = std::make_unique<Test_NavGraph>(std::vector<Test_NavGraph::Waypoint>{{{0, 0, 0}, {0}}}, 5.0f);
	}
	// Behind the character, where it sees nothing.
	static Kelvo_Vector_3 Parked(u32 uGuid) { return Kelvo_Vector_3(f32(uGuid - 300), 0.0f, -5.0f); }

	Quor_Project_Brain& Brain() const { return *m_pxSelf->m_pxBrain; }
	Quor_Project_Knowledge_System& Knowledge() const { return *Brain().m_pxKnowledgeSystem; }
	Quor_Project_Sense_Vision& Vision() const { return *Knowledge().m_pxProjectVision; }
	Quor_Project_Sense_Hearing& Hearing() const { return *Knowledge().m_pxProjectHearing; }
	Quor_Project_Sense_Touch& Touch() const { return *Knowledge().m_pxProjectTouch; }
	static Vand_ServerEntity_Actor& Actor(u32 uGuid) { return *Vand_ServerEntity_Actor::s_xList.Find(uGuid); }
	// One knowledge update of the character's brain.
	void Think(f32 fTimeslice = 0.2f) const { Brain().UpdateKnowledge(fTimeslice); }

	// A blueprint of float parameters, by name hash.
	static std::unique_ptr<Kelvo_Blueprint> Blueprint(const std::vector<std::pair<u32, f32>>& axParameters)
	{
		auto pxBlueprint = std::make_unique<Kelvo_Blueprint>();
		pxBlueprint->m_iNumParameters = s32(axParameters.size());
		pxBlueprint->m_pxParameters = new Kelvo_Parameter[axParameters.size() + 1];
		for (size_t i = 0; i < axParameters.size(); ++i)
		{
			Kelvo_Parameter& rxParameter = pxBlueprint->m_pxParameters[i];
			rxParameter.m_uHashID = axParameters[i].first;
			rxParameter.m_pxValue = Kelvo_Parameter::NewValue();
			rxParameter.m_pxValue->m_eValueType = VT_FLOAT;
			rxParameter.m_pxValue->m_xValue.m_fValue = axParameters[i].second;
		}
		return pxBlueprint;
	}

	// The source GUIDs a sense's list holds, in visiting order.
	template <class List> static std::vector<u32> Sources(List& rxList) { return Quor_KnowledgeSources(rxList); }

	static Kelvo_LOS_OutputData* ScriptedLineOfSight(const Kelvo_LOS_InputData* pxInput)
	{
		s_axRays.push_back(*pxInput);
		static Kelvo_LOS_OutputData s_xOut;
		s_xOut.Reset(pxInput->m_fInitialMaximumRange);
		if (s_fBlockedAt < pxInput->m_fInitialMaximumRange)
			s_xOut.m_fDistanceToIntersection = s_fBlockedAt;
		return &s_xOut;
	}

	static inline f32 s_fBlockedAt = 1.0e30f;
	static inline std::vector<Kelvo_LOS_InputData> s_axRays;

	Quor_SenseTest_NPC* m_pxSelf = nullptr;
	Quor_Sound_Registry m_xRegistry;
	std::unique_ptr<Test_NavGraph> m_pxGraph;

private:
	bool m_bOwnPool = false;
	f32 m_fSavedTouchDuration = 2.0f;
	Quor_Project_Sense_Vision::LineOfSightFn m_pfnSavedLOS = nullptr;
	Quor_Sound_Registry* m_pxSavedRegistry = nullptr;
};
