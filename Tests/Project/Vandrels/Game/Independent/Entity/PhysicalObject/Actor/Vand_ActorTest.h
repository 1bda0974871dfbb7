#pragma once
// Server actors over the real message layer and physics handles: a brain that records what the actor
// asks of it, a twin that records what reaches the client side, a dialogue character row for the
// test skin (its lines are "Tester_global_<action>"), and helpers to build actors with a body, a
// side and a place.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Sound/Vand_Dialogue_Manager.h"
#include "Tests/Project/Vandrels/Game/Independent/Sound/Vand_DialogueTest.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest.h"

struct Vand_ActorTest_Touch
{
	u32 m_uSource;
	u32 m_uClassification;
	f32 m_fDamage;
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Vector_3 m_xDirection;
	u32 m_uType;
};

class Vand_ActorTest_Brain : public Quor_Project_Brain
{
public:
	explicit Vand_ActorTest_Brain(Vand_ServerEntity_Actor* pxActor) : Quor_Project_Brain(pxActor) {}
	bool HandleMessage(const Kelvo_Message* pxMsg) override
	{
		m_ausMessages.push_back(pxMsg->GetMsgID());
		return true;
	}
	void Shutdown() override { m_axCalls.push_back("Shutdown"); }
	void PostLoadInitialise() override { m_axCalls.push_back("PostLoadInitialise"); }
	void InitialiseFromBlueprint(const Kelvo_Blueprint&) override { m_axCalls.push_back("InitialiseFromBlueprint"); }
	void InitialiseMobMember(u32 uLeader) override { m_axCalls.push_back("InitialiseMobMember " + std::to_string(uLeader)); }
	void ResetBehaviourState() override { ++m_iResets; }
	void DoMeleeCombo() override { m_axCalls.push_back("DoMeleeCombo"); }
	void CreateTouchKnowledge(u32 uSource, u32 uClassification, f32 fDamage, const Kelvo_Vector_3& xPosition,
							  const Kelvo_Vector_3& xDirection, u32 uType) override
	{
		m_axTouches.push_back({uSource, uClassification, fDamage, xPosition, xDirection, uType});
	}

	std::vector<u16> m_ausMessages;
	std::vector<std::string> m_axCalls;
	std::vector<Vand_ActorTest_Touch> m_axTouches;
	mutable int m_iResets = 0;
};

class Vand_ActorTest : public Vand_PhysicalObjectTest
{
public:
	static constexpr const char* kszSkin = "test_walker";

protected:
	void SetUp() override
	{
		Vand_PhysicalObjectTest::SetUp();
		s_xRow = {Kelvo_GetHashID(kszSkin), "Tester"};
		Vand_Dialogue_Manager::s_pxCharacterRows = &s_xRow;
		Vand_Dialogue_Manager::s_iNumCharacterRows = 1;
		Vand_DialogueTest_Start("Tester");
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		m_fSavedServerTime = Kelvo_Timers::s_fServerAbsoluteTime;
		// The server clock starts at 0 as in a fresh program, whatever earlier tests in the same
		// program ran it to: the characters' health recharge, for one, reads it.
		Kelvo_Timers::s_fServerAbsoluteTime = 0.0f;
	}
	void TearDown() override
	{
		Vand_PhysicalObjectTest::TearDown();
		Vand_DialogueTest_Forget();
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Kelvo_Timers::s_fServerAbsoluteTime = m_fSavedServerTime;
	}

	// An active actor of the type with the test skin's speaker, health 100 of 100, standing at the
	// place facing +Z; with a body (an actor body with the fat-adult box) when asked.
	static Vand_ServerEntity_Actor* MakeActor(u32 uGuid, VAND_CHARACTER_TYPE eType = VAND_CHARACTER_TYPE_GENERIC_ACTOR,
											 const Kelvo_Vector_3& xPosition = {0, 0, 0}, bool bBody = true)
	{
		auto* pxActor = new Vand_ServerEntity_Actor(uGuid);
		SetUpActor(*pxActor, eType, xPosition, bBody);
		return pxActor;
	}
	static void SetUpActor(Vand_ServerEntity_Actor& rxActor, VAND_CHARACTER_TYPE eType, const Kelvo_Vector_3& xPosition,
						   bool bBody)
	{
		rxActor.m_eCharacterType = eType;
		rxActor.m_uSkinID = Kelvo_GetHashID(kszSkin);
		rxActor.m_iCurrentDialogueNameIndex = 0;
		rxActor.m_fHealth = 100.0f;
		rxActor.m_fInitialHealth = 100.0f;
		rxActor.SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, true);
		if (bBody)
		{
			rxActor.SetPhysicsObjectType(KELVO_PHYSICS_OBJECT_ACTOR, false);
			rxActor.SetBBType(VAND_BB_TYPE_FAT_ADULT);
		}
		rxActor.SetPosition(xPosition);
	}
	// In place of the brain the actor has (a non-player character makes its own).
	static Vand_ActorTest_Brain* GiveBrain(Vand_ServerEntity_Actor& rxActor)
	{
		if (rxActor.m_pxBrain)
		{
			rxActor.m_pxBrain->Shutdown();
			delete rxActor.m_pxBrain;
		}
		auto* pxBrain = new Vand_ActorTest_Brain(&rxActor);
		rxActor.m_pxBrain = pxBrain;
		return pxBrain;
	}
	// The event hash of the test speaker's line for the action.
	static u32 Line(VAND_DIALOGUE_ACTIONNAMES eAction)
	{
		return Kelvo_GetHashID((std::string("Tester_global_") + Vand_Dialogue_Manager::GetActionString(eAction)).c_str());
	}
	static u32 Move(const char* szClass) { return Kelvo_GetHashID(szClass); }
	// The lines (0x8023) a twin received, in order.
	static std::vector<u32> Lines(const Kelvo_PhysicalObjectTest_Twin& rxTwin)
	{
		std::vector<u32> auLines;
		for (const Kelvo_PhysicalObjectTest_Received& rxReceived : rxTwin.m_axReceived)
			if (rxReceived.m_usMsgID == Vand_ServerEntity_Actor::MSG_DIALOGUE)
				auLines.push_back(u32(rxReceived.As<Kelvo_BE<u32>>()));
		return auLines;
	}
	// The move IDs of the move starts (0x8034) a twin received, in order.
	static std::vector<u32> MoveStarts(const Kelvo_PhysicalObjectTest_Twin& rxTwin)
	{
		std::vector<u32> auMoves;
		for (const Kelvo_PhysicalObjectTest_Received& rxReceived : rxTwin.m_axReceived)
			if (rxReceived.m_usMsgID == Vand_ServerEntity_Actor::MSG_MOVE_START)
				auMoves.push_back(u32(rxReceived.As<Vand_Msg_Move_Start>().m_uID));
		return auMoves;
	}
	static Vand_Msg_Damage Blow(f32 fDamage, u32 uSource = 999, u32 uFlags = 0, u32 uType = VAND_DT_NORMAL,
								const Kelvo_Vector_3& xDirection = {1, 0, 0})
	{
		Vand_Msg_Damage xDamage = Damage(fDamage, uType, uFlags, xDirection);
		xDamage.m_uSourceEntity = uSource;
		return xDamage;
	}

	static inline Vand_Dialogue_NameHashMapping s_xRow{};
	f32 m_fSavedGameTime = 0.0f;
	f32 m_fSavedServerTime = 0.0f;
};
