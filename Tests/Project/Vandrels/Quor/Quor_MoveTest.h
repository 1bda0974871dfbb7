#pragma once
// The movement behaviours on graphs built in memory: a character (GUID 300, facing +Z) whose brain
// lets the test say whether a move is in progress, its recording client twin (the move starts it is
// sent), the stand-stills its brain asks for, a scripted sweep for the start-waypoint test (every
// sweep arrives unless its target is blocked; each query kept), the behaviour and route pools, and a
// walker that moves the character towards the brain's destination each frame (5 m/s running, 2 m/s
// walking, nothing otherwise, as the twin's root motion would), with the behaviour update every sixth
// frame.
#include <algorithm>
#include <vector>

#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_MovementQuery.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToPosition.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"
#include "Tests/Support/Test_NavGraph.h"

class Quor_MoveTest_Brain : public Quor_Project_Brain
{
public:
	using Quor_Project_Brain::Quor_Project_Brain;
	bool IsMoveInProgress() const override { return m_bMoveInProgress; }
	bool m_bMoveInProgress = false;
};

// Keeps every velocity it is given (a stand-still gives zero).
class Quor_MoveTest_Actor : public Vand_ServerEntity_Actor
{
public:
	explicit Quor_MoveTest_Actor(u32 uGuid)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid)
	{
	}
	void SetLinVelocity(const Kelvo_Vector_3& xVelocity) override
	{
		m_axVelocities.push_back(xVelocity);
		Vand_ServerEntity_Actor::SetLinVelocity(xVelocity);
	}
	std::vector<Kelvo_Vector_3> m_axVelocities;
};

class Quor_MoveTest : public Vand_ActorTest
{
public:
	typedef Quor_Project_Behaviour_Shared_GetToPosition GetTo;
	typedef Kelvo_Vector_3 V;
	static constexpr u32 kuSelf = 300;
	static constexpr f32 kfFrame = 1.0f / 60.0f;

protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		Quor_Project_Brain::DetermineLargestBehaviourSize();
		Quor_Project_Brain::InitialiseMempools();
		Quor_Project_Route_Manager::InitialiseRouteMempool();
		m_bOwnAttractors = Kelvo_Attractor_System::s_pxInstance == nullptr;
		if (m_bOwnAttractors)
			Kelvo_Attractor_System::Initialise();
		m_pfnSavedSweep = GetTo::s_pfnSweep;
		GetTo::s_pfnSweep = ScriptedSweep;
		s_axSweeps.clear();
		s_axBlockedTargets.clear();
		m_pxActor = new Quor_MoveTest_Actor(kuSelf);
		SetUpActor(*m_pxActor, VAND_CHARACTER_TYPE_GENERIC_ACTOR, {0, 0, 0}, true);
		m_pxBrain = new Quor_MoveTest_Brain(m_pxActor);
		m_pxActor->m_pxBrain = m_pxBrain;
		m_pxTwin = MakeTwin(*m_pxActor);
	}
	void TearDown() override
	{
		m_pxBrain->DestroyBehaviour(m_pxBehaviour);
		delete m_pxActor; // and its brain
		m_pxGraph.reset();
		GetTo::s_pfnSweep = m_pfnSavedSweep;
		if (m_bOwnAttractors)
			Kelvo_Attractor_System::Shutdown();
		else
			Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(nullptr, 0);
		Quor_Project_Route_Manager::ShutdownRouteMempool();
		Quor_Project_Brain::ShutdownMempools();
		Vand_ActorTest::TearDown();
	}

	void Graph(const std::vector<Test_NavGraph::Waypoint>& axWaypoints)
	{
		m_pxGraph.reset();
		m_pxGraph = std::make_unique<Test_NavGraph>(axWaypoints);
	}
	// A behaviour of the type from its creation message, activated; null when it was not made or its
	// activation failed (it is kept for the tear-down either way).
	Quor_Behaviour* Make(u32 uType, const V& xPosition, f32 fRange = 1.0f, u32 uTarget = 999, bool bStopAtEnd = false,
						 bool bWalk = false)
	{
		m_pxBrain->DestroyBehaviour(m_pxBehaviour);
		m_pxBehaviour = GetTo::CreateMovementBehaviour(
			m_pxBrain, uType, Quor_Msg_Create_Movement_Behaviour::Make(xPosition, fRange, uTarget, bStopAtEnd, bWalk));
		return m_pxBehaviour && m_pxBehaviour->DoActivate() ? m_pxBehaviour : nullptr;
	}
	GetTo& Walker() const { return *static_cast<GetTo*>(m_pxBehaviour); }
	std::vector<u16> Route() const
	{
		const GetTo& rx = Walker();
		return rx.GetRoute() ? std::vector<u16>(rx.GetRoute(), rx.GetRoute() + rx.m_iRouteLength) : std::vector<u16>{};
	}

	void Place(const V& xPosition, const V& xVelocity = V(0, 0, 0))
	{
		m_pxActor->SetPosition(xPosition);
		m_pxActor->m_pxDynamicObject->SetVelocities(xVelocity, V(0, 0, 0));
	}
	V Position() const { return m_pxActor->GetPosition(); }
	// One frame: the code animation flags start empty (the server clears them once sent), the
	// behaviour's frame, then the walker's step.
	void Frame()
	{
		m_pxBrain->ResetCodeAnimFlags();
		m_pxBehaviour->DoPerFrameUpdate(kfFrame);
		m_uLastFlags = m_pxBrain->m_uCodeAnimFlags;
		const f32 fSpeed = m_bFrozen ? 0.0f : (m_uLastFlags & 0x8) ? 2.0f : (m_uLastFlags & 0x4) ? 5.0f : 0.0f;
		V xStep = m_pxBrain->m_xCurrentDestination - Position();
		xStep.y = 0.0f;
		const f32 fLength = xStep.Normalise();
		const V xVelocity = xStep * fSpeed;
		Place(Position() + xStep * std::min(fSpeed * kfFrame, fLength), xVelocity);
		if (++m_iFrames % 6 == 0)
			m_pxBehaviour->DoUpdate(6.0f * kfFrame);
	}
	// Frames until the behaviour finishes or fails (at most iFrames); the states it went through, each
	// once per run of frames.
	std::vector<u32> Run(int iFrames)
	{
		std::vector<u32> auStates;
		for (int i = 0; i < iFrames && !m_pxBehaviour->IsFinished() && !m_pxBehaviour->IsInError(); ++i)
		{
			Frame();
			if (auStates.empty() || auStates.back() != Walker().m_eState)
				auStates.push_back(Walker().m_eState);
		}
		return auStates;
	}

	static V ScriptedSweep(const Kelvo_Physics_MovementQuery& rxQuery)
	{
		s_axSweeps.push_back(rxQuery);
		const V xStart = rxQuery.GetStartPosition().ToVector3();
		const V xEnd = xStart + rxQuery.GetDisplacement().ToVector3();
		for (const V& rxBlocked : s_axBlockedTargets)
			if ((rxBlocked - xEnd).MagnitudeSquared() < 1e-6f)
				return xStart;
		return xEnd;
	}

	static inline std::vector<Kelvo_Physics_MovementQuery> s_axSweeps;
	static inline std::vector<V> s_axBlockedTargets;

	Quor_MoveTest_Actor* m_pxActor = nullptr;
	Quor_MoveTest_Brain* m_pxBrain = nullptr;
	Kelvo_PhysicalObjectTest_Twin* m_pxTwin = nullptr;
	Quor_Behaviour* m_pxBehaviour = nullptr;
	std::unique_ptr<Test_NavGraph> m_pxGraph;
	bool m_bFrozen = false;
	u32 m_uLastFlags = 0;
	int m_iFrames = 0;

private:
	GetTo::SweepFn m_pfnSavedSweep = nullptr;
	bool m_bOwnAttractors = false;
};
