#pragma once
// The game behaviours on the senses' small world (Quor_BehaviourTest) with the character's brain
// replaced by one that makes recording stand-ins for the behaviour types a test names, in place of the
// factory's, and logs each one made, deactivated and handed back. A test sets what a stand-in answers
// (finished, in error, striking, whether its attack may change) and reads the creation message it
// was made with, byte by byte. Both random generators are put back after each test.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Quor/Knowledge/Quor_Knowledge.h"
#include "Tests/Project/Vandrels/Quor/Behaviours/Quor_BehaviourTest.h"

// A behaviour that records what it was made with and how it ends; a test sets what it answers.
class Quor_StandIn : public Quor_Project_Behaviour
{
public:
	Quor_StandIn(u32 uType, Quor_Project_Brain* pxBrain, std::vector<std::string>* paxLog)
		: Quor_Project_Behaviour(uType, pxBrain), m_paxLog(paxLog)
	{
	}
	bool HandleMessage(const Kelvo_Message* pxMessage) override
	{
		m_usMsgID = pxMessage->GetMsgID();
		const u8* pucData = static_cast<const u8*>(pxMessage->GetData());
		m_aucPayload.assign(pucData, pucData + pxMessage->GetDataSize());
		return true;
	}
	void Deactivate() override { m_paxLog->push_back(std::to_string(GetType()) + " deactivated"); }
	bool IsAttacking() const override { return m_bAttacking; }
	bool CanChangeAttack() const override { return m_bCanChange; }

	std::vector<std::string>* m_paxLog;
	u16 m_usMsgID = 0;
	std::vector<u8> m_aucPayload;
	bool m_bAttacking = false;
	bool m_bCanChange = true;
};

// The character's brain, making stand-ins for the types a test names and logging each one made and
// handed back.
class Quor_RecordingBrain : public Quor_Project_Brain
{
public:
	using Quor_Project_Brain::Quor_Project_Brain;
	Quor_Behaviour* CreateBehaviour(unsigned int uType, const Kelvo_Message* pxMessage) override
	{
		if (std::find(m_auStandIns.begin(), m_auStandIns.end(), uType) == m_auStandIns.end())
			return Quor_Project_Brain::CreateBehaviour(uType, pxMessage);
		if (m_bRefuse)
			return nullptr;
		m_axLog.push_back(std::to_string(uType) + " made");
		auto* pxStandIn = new Quor_StandIn(uType, this, &m_axLog);
		if (pxMessage)
			pxStandIn->HandleMessage(pxMessage);
		m_pxLastStandIn = pxStandIn;
		m_axLive.push_back(pxStandIn);
		return pxStandIn;
	}
	void DestroyBehaviour(Quor_Behaviour*& rpxBehaviour) override
	{
		if (auto* pxStandIn = dynamic_cast<Quor_StandIn*>(rpxBehaviour))
		{
			m_axLog.push_back(std::to_string(pxStandIn->GetType()) + " destroyed");
			if (m_pxLastStandIn == pxStandIn)
				m_pxLastStandIn = nullptr;
			m_axLive.erase(std::find(m_axLive.begin(), m_axLive.end(), pxStandIn));
			delete pxStandIn;
			rpxBehaviour = nullptr;
			return;
		}
		Quor_Project_Brain::DestroyBehaviour(rpxBehaviour);
	}
	// The stand-ins still linked under behaviours the test leaves (which go with the pool).
	void FreeStandIns()
	{
		for (Quor_StandIn* pxStandIn : m_axLive)
			delete pxStandIn;
		m_axLive.clear();
		m_pxLastStandIn = nullptr;
	}

	std::vector<u32> m_auStandIns;
	std::vector<std::string> m_axLog;
	Quor_StandIn* m_pxLastStandIn = nullptr;
	bool m_bRefuse = false; // the stand-in types cannot be made
	std::vector<Quor_StandIn*> m_axLive; // made and not handed back yet
};

class Quor_RecordingBrainTest : public Quor_BehaviourTest
{
protected:
	void SetUp() override
	{
		Quor_BehaviourTest::SetUp();
		m_xSeeded = Kelvo_Random::s_xSeededGenerator;
		m_xShared = Kelvo_Random::s_xSharedGenerator;
		m_pxBrain = GiveRecordingBrain(*m_pxSelf);
		m_pxSelf->m_fHealth = 100.0f;
		m_pxSelf->SetOrientation(Heading(0.0f));
	}
	void TearDown() override
	{
		for (Quor_RecordingBrain* pxBrain : m_apxBrains)
			pxBrain->FreeStandIns();
		Kelvo_Random::s_xSeededGenerator = m_xSeeded;
		Kelvo_Random::s_xSharedGenerator = m_xShared;
		Quor_BehaviourTest::TearDown();
	}

	// The character's brain replaced by a recording one, started.
	Quor_RecordingBrain* GiveRecordingBrain(Vand_ServerActor_NPC& rxNPC)
	{
		rxNPC.m_pxBrain->Shutdown();
		delete rxNPC.m_pxBrain;
		auto* pxBrain = new Quor_RecordingBrain(&rxNPC);
		rxNPC.m_pxBrain = pxBrain;
		pxBrain->Initialise();
		m_apxBrains.push_back(pxBrain);
		return pxBrain;
	}
	// A weapon slot of the character: damage 10, the fire delay and the distance band.
	static void SetWeapon(Vand_ServerActor_NPC& rxNPC, u32 uSlot, f32 fMin, f32 fMax, f32 fFireDelay = 1.0f)
	{
		rxNPC.m_axWeaponData[uSlot] = Vand_Weapon_Data{10.0f, fFireDelay, fMax, fMin};
	}
	void SetWeapon(u32 uSlot, f32 fMin, f32 fMax, f32 fFireDelay = 1.0f) const { SetWeapon(*m_pxSelf, uSlot, fMin, fMax, fFireDelay); }
	// An orientation with the heading (radians; 0 faces +Z, pi/2 faces +X).
	static Kelvo_Matrix_3x3 Heading(f32 fHeading)
	{
		Kelvo_Matrix_3x3 xOrientation;
		xOrientation.SetColumn1(Kelvo_Vector_3(std::cos(fHeading), 0.0f, -std::sin(fHeading)));
		xOrientation.SetColumn2(Kelvo_Vector_3(0.0f, 1.0f, 0.0f));
		xOrientation.SetColumn3(Kelvo_Vector_3(std::sin(fHeading), 0.0f, std::cos(fHeading)));
		return xOrientation;
	}
	// The actor (301 unless named) put at the position and seen there just now.
	Quor_Knowledge& See(const Kelvo_Vector_3& xAt, u32 uGuid = 301) const
	{
		Actor(uGuid).SetPosition(xAt);
		Vision().AddKnowledge(&Actor(uGuid));
		Quor_Knowledge& rxRecord = *Vision().GetThreatKnowledgeOnGuid(uGuid);
		rxRecord.m_xPosition = xAt;
		rxRecord.m_xDirection = xAt;
		rxRecord.m_xDirection.Normalise();
		rxRecord.m_fAge = 0.0f;
		return rxRecord;
	}
	std::vector<std::string>& Log() const { return m_pxBrain->m_axLog; }

	Quor_RecordingBrain* m_pxBrain = nullptr; // the character's

private:
	std::vector<Quor_RecordingBrain*> m_apxBrains;
	Kelvo_RandomGenerator m_xSeeded;
	Kelvo_RandomGenerator m_xShared;
};
