#pragma once
// Doubles for the AI framework's tests: a behaviour that records every hook it runs (as "name:Hook")
// into one shared log and can be told to fail its activation, finish inside it or handle messages;
// a brain whose factory makes the real managers (types 1 to 4) and recording behaviours for the
// types it is told about, logging each destruction; and a scheduler stand-in that runs every
// callback a scheduler holds, once, with a given time slice, so that a test decides when the
// brains' scheduled updates run.
#include <cstring>
#include <map>
#include <new>
#include <utility>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Callback_Base.h"
#include "Kelvo/Independent/Core/Kelvo_Scheduler.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Concurrent.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_OneOf.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Random.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Sequential.h"
#include "Project/Quor/Brains/Quor_Brain.h"

typedef std::vector<std::string> Quor_TestLog;

// Built in zeroed memory, as the behaviour pool's blocks start: a behaviour keeps some bits of its
// storage in its flags word, which a save then carries.
template <class T, class... Args> T* Quor_NewZeroed(Args&&... rxArgs)
{
	void* pMemory = ::operator new(sizeof(T));
	std::memset(pMemory, 0, sizeof(T));
	return new (pMemory) T(std::forward<Args>(rxArgs)...);
}

class Quor_TestBehaviour : public Quor_Behaviour
{
public:
	Quor_TestBehaviour(u32 uType, std::string xName, Quor_TestLog& rxLog)
		: Quor_Behaviour(uType), m_xName(std::move(xName)), m_rxLog(rxLog)
	{
	}
	~Quor_TestBehaviour() override = default;

	bool HandleMessage(const Kelvo_Message* pxMessage) override
	{
		Log("Message" + std::to_string(pxMessage->GetMsgID()));
		return m_bHandles;
	}
	bool Activate() override
	{
		Log("Activate");
		if (m_bFinishInActivate)
			SetFinished(true);
		return m_bActivates;
	}
	void Deactivate() override { Log("Deactivate"); }
	void Pause() override { Log("Pause"); }
	void Unpause() override { Log("Unpause"); }
	void PerFrameUpdate(float) override { Log("PerFrameUpdate"); }
	void Update(float) override
	{
		Log("Update");
		if (m_pfnOnUpdate)
			m_pfnOnUpdate(*this);
	}
	void RenderDebugInfo() override { Log("Render"); }
	void Log(const std::string& xHook) { m_rxLog.push_back(m_xName + ":" + xHook); }

	std::string m_xName;
	Quor_TestLog& m_rxLog;
	bool m_bActivates = true;
	bool m_bFinishInActivate = false;
	bool m_bHandles = false;
	void (*m_pfnOnUpdate)(Quor_TestBehaviour&) = nullptr;
};

class Quor_TestBrain : public Quor_Brain
{
public:
	explicit Quor_TestBrain(u32 uOwnerGuid = 700) : Quor_Brain(uOwnerGuid) {}
	~Quor_TestBrain() override { DestroyAllBehaviours(); }

	// Types the factory makes as recording behaviours, named after the type and a count ("100#1").
	void Knows(u32 uType) { m_xMade[uType] = 0; }
	Quor_Behaviour* CreateBehaviour(unsigned int uType, const Kelvo_Message* pxMessage) override
	{
		Quor_Behaviour* pxBehaviour = Make(uType);
		if (pxBehaviour && pxMessage)
			pxBehaviour->DoHandleMessage(pxMessage, true);
		return pxBehaviour;
	}
	void DestroyBehaviour(Quor_Behaviour*& rpxBehaviour) override
	{
		if (auto* pxRecording = dynamic_cast<Quor_TestBehaviour*>(rpxBehaviour))
			m_xLog.push_back(pxRecording->m_xName + ":Destroyed");
		delete rpxBehaviour;
		rpxBehaviour = nullptr;
	}
	float EvaluateBehaviour(unsigned int uType) override
	{
		auto xIt = m_xScores.find(uType);
		return xIt == m_xScores.end() ? 0.0f : xIt->second;
	}
	// The recording behaviour last made.
	Quor_TestBehaviour* m_pxLastMade = nullptr;
	Quor_TestLog m_xLog;
	std::map<u32, int> m_xMade;
	std::map<u32, float> m_xScores;
	int m_iRefuseAfter = -1; // makes nothing once this many have been made (-1 never)

private:
	Quor_Behaviour* Make(u32 uType)
	{
		switch (uType)
		{
		case 1:
			return Quor_NewZeroed<Quor_Behaviour_Manager_Sequential>(this);
		case 2:
			return Quor_NewZeroed<Quor_Behaviour_Manager_OneOf>(this);
		case 3:
			return Quor_NewZeroed<Quor_Behaviour_Manager_Random>(this);
		case 4:
			return Quor_NewZeroed<Quor_Behaviour_Manager_Concurrent>(this);
		default:
			break;
		}
		auto xIt = m_xMade.find(uType);
		if (xIt == m_xMade.end() || m_iRefuseAfter == 0)
			return nullptr;
		if (m_iRefuseAfter > 0)
			--m_iRefuseAfter;
		m_pxLastMade = Quor_NewZeroed<Quor_TestBehaviour>(uType, std::to_string(uType) + "#" + std::to_string(++xIt->second),
														m_xLog);
		return m_pxLastMade;
	}
};

// Runs each callback the scheduler holds once, in queue order, with the time slice.
inline void Quor_RunScheduled(const Kelvo_Scheduler& rxScheduler, float fTimeslice)
{
	std::vector<const Kelvo_Callback_Base*> axCallbacks;
	for (auto* pxNode = rxScheduler.GetQueue().GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		axCallbacks.push_back(pxNode->m_pxObject->m_pxCallback);
	for (const Kelvo_Callback_Base* pxCallback : axCallbacks)
		pxCallback->Execute(fTimeslice);
}
