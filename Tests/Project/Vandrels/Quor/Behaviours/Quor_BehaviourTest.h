#pragma once
// The game behaviours on the senses' small world (Quor_SenseTest): the character 300 with its brain,
// the behaviour pool and the route pools, and helpers that make a behaviour through the brain's
// factory, run it in 0.1-second ticks (its update, then its per-frame update, as the brain does) and
// put the character somewhere. The character moves only where a test puts it.
#include <cstring>
#include <vector>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Route_Manager.h"
#include "Tests/Project/Vandrels/Quor/Quor_SenseTest.h"

class Quor_BehaviourTest : public Quor_SenseTest
{
protected:
	void SetUp() override
	{
		Quor_SenseTest::SetUp();
		Quor_Project_Brain::DetermineLargestBehaviourSize();
		Quor_Project_Brain::InitialiseMempools();
		Quor_Project_Route_Manager::InitialiseRouteMempool();
	}
	void TearDown() override
	{
		for (Quor_Behaviour*& rpxBehaviour : m_apxMade)
			Destroy(rpxBehaviour);
		Quor_Project_Route_Manager::ShutdownRouteMempool();
		Quor_SenseTest::TearDown();
		Quor_Project_Brain::ShutdownMempools();
	}

	// A behaviour of the type from the brain's factory with the message (ID and payload bytes, or
	// none), activated when bActivate; destroyed at the end of the test unless the test destroys it.
	template <class T> T* Make(u32 uType, bool bActivate = true, u16 usMsgID = 0, const std::vector<u8>& aucPayload = {})
	{
		Kelvo_Message* pxMessage = nullptr;
		if (usMsgID)
		{
			pxMessage = Kelvo_Network::CreateMessage(usMsgID, u32(aucPayload.size()), 0, nullptr);
			if (!aucPayload.empty())
				std::memcpy(pxMessage->GetData(), aucPayload.data(), aucPayload.size());
		}
		Quor_Behaviour* pxMade = Brain().CreateBehaviour(uType, pxMessage);
		if (pxMessage)
			Kelvo_Network::DestroyMessage(pxMessage);
		if (!pxMade)
			return nullptr;
		m_apxMade.push_back(pxMade);
		if (bActivate)
			m_bLastActivated = pxMade->DoActivate();
		return static_cast<T*>(pxMade);
	}
	// Deactivated and handed back to the brain, as a manager ends a child.
	void Destroy(Quor_Behaviour*& rpxBehaviour)
	{
		for (Quor_Behaviour*& rpxMade : m_apxMade)
			if (rpxMade == rpxBehaviour)
				rpxMade = nullptr;
		if (!rpxBehaviour)
			return;
		rpxBehaviour->DoDeactivate();
		Brain().DestroyBehaviour(rpxBehaviour);
	}
	template <class T> void Destroy(T*& rpxBehaviour)
	{
		Quor_Behaviour* pxBehaviour = rpxBehaviour;
		Destroy(pxBehaviour);
		rpxBehaviour = nullptr;
	}
	static void Tick(Quor_Behaviour* pxBehaviour, f32 fTimeslice = 0.1f)
	{
		pxBehaviour->DoUpdate(fTimeslice);
		pxBehaviour->DoPerFrameUpdate(fTimeslice);
	}
	void PutSelf(const Kelvo_Vector_3& xPosition) const { m_pxSelf->SetPosition(xPosition); }
	static int PoolInUse() { return Quor_Project_Brain::s_pxBehaviourMempool->GetNumAllocated(); }
	// The character's facing: the third column of its orientation.
	Kelvo_Vector_3 Facing() const { return m_pxSelf->GetOrientation().GetColumn3(); }

	bool m_bLastActivated = false;

private:
	std::vector<Quor_Behaviour*> m_apxMade;
};
