/*
 * Runs a stack of root behaviours chained through m_pxStackChild and routes messages to it. The
 * scheduler drives UpdateBehaviours, which updates the top, pops it if it is done and then
 * delivers the queue; DoPerFrameUpdate follows the same pattern without the pop. DoHandleMessage
 * chooses between queueing and HandleMessage by the updating flag, and HandleMessage serves the
 * brain's own messages and passes the others to the top's tree. PushBehaviour activates a
 * behaviour before linking it, while roots read from a stream are linked without being activated
 * here.
 */
#include "Project/Quor/Brains/Quor_Brain.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_Callback_Float.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Quor/Behaviours/Quor_Behaviour.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager.h"
#include "Project/Quor/Brains/Quor_Msg_Brain.h"
#include "Project/Quor/Core/Quor_System.h"

u32 Quor_Brain::s_uCurrentBehaviourID = 0;

Quor_Brain::Quor_Brain(u32 uOwnerGuid) : m_uOwnerGuid(uOwnerGuid) { Quor_System::s_xBrainList.AddHead(this); }

Quor_Brain::~Quor_Brain()
{
	Quor_System::s_xBrainList.Remove(this);
	// The messages are released while the nodes still stand, since the walk needs each node's next
	// link.
	for (auto* pxNode = m_xMessageQueue.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		Kelvo_Network::DestroyMessage(pxNode->m_pxObject);
	m_xMessageQueue.RemoveAll();
}

u32 Quor_Brain::GetLargestCoreBehaviourSize() { return Quor_Behaviour_Manager::GetLargestSize(); }

void Quor_Brain::Initialise()
{
	RegisterCallbacks();
	SetFlag(kuActive, true);
}

void Quor_Brain::Shutdown()
{
	SetFlag(kuActive, false);
	UnregisterCallbacks();
	DestroyAllBehaviours();
}

void Quor_Brain::RegisterCallbacks()
{
	// The handle, not the flag, tells whether a callback exists, so a second call registers
	// nothing twice and a flag restored from a save can still lead to a registration.
	if (m_iBehaviourUpdateHandle < 0)
	{
		const Kelvo_Callback_Float<Quor_Brain> xCallback(this, &Quor_Brain::DoBehaviourUpdate);
		m_iBehaviourUpdateHandle = Quor_System::s_xBehaviourUpdateScheduler.RegisterCallback(kfBehaviourUpdatePeriod, &xCallback);
	}
	SetFlag(kuCallbacksRegistered, true);
}

void Quor_Brain::UnregisterCallbacks()
{
	SetFlag(kuCallbacksRegistered, false);
	if (m_iBehaviourUpdateHandle >= 0)
	{
		Quor_System::s_xBehaviourUpdateScheduler.UnregisterCallback(m_iBehaviourUpdateHandle);
		m_iBehaviourUpdateHandle = -1;
	}
}

bool Quor_Brain::PushBehaviour(Quor_Behaviour* pxBehaviour)
{
	if (!pxBehaviour)
		return false;
	Quor_Behaviour* pxOldTop = m_pxFirstBehaviour;
	if (pxOldTop)
		pxOldTop->DoPause();
	if (!pxBehaviour->DoActivate())
	{
		// A failed activation may already have linked children, as the concurrent manager does
		// when a later type cannot be made; deactivating hands them back.
		pxBehaviour->DoDeactivate();
		if (pxOldTop)
			pxOldTop->DoUnpause();
		return false;
	}
	// Linked only after success, so during the activation the old top is still m_pxFirstBehaviour
	// and a failure has nothing to unlink.
	pxBehaviour->m_pxStackChild = pxOldTop;
	m_pxFirstBehaviour = pxBehaviour;
	return true;
}

void Quor_Brain::PopBehaviour()
{
	Quor_Behaviour* pxTop = m_pxFirstBehaviour;
	if (!pxTop)
		return;
	pxTop->DoDeactivate();
	// The next root must be taken before the link is cleared, and it resumes before the old top is
	// destroyed.
	m_pxFirstBehaviour = pxTop->m_pxStackChild;
	pxTop->m_pxStackChild = nullptr;
	if (m_pxFirstBehaviour)
		m_pxFirstBehaviour->DoUnpause();
	DestroyBehaviour(pxTop);
}

void Quor_Brain::DestroyAllBehaviours()
{
	while (m_pxFirstBehaviour)
		PopBehaviour();
}

// A copy the message layer cannot make is dropped with a line: an empty entry would stop every later
// delivery, since nothing would ever take it out of the queue.
void Quor_Brain::DoHandleMessage(const Kelvo_Message* pxMessage)
{
	if (!pxMessage)
		return;
	if (!HasFlag(kuUpdatingBehaviours))
	{
		HandleMessage(pxMessage);
		return;
	}
	Kelvo_Message* pxCopy = Kelvo_Network::DuplicateMessage(pxMessage, false);
	// Copies enter at the head and DeliverQueue takes them from the tail, which gives the order of
	// arrival.
	if (!pxCopy || !m_xMessageQueue.AddHead(pxCopy))
	{
		__Kelvo_OutputToDebugger("Brain %u: message %u dropped: no copy could be queued\n", m_uOwnerGuid,
								 unsigned(pxMessage->GetMsgID()));
		if (pxCopy)
			Kelvo_Network::DestroyMessage(pxCopy);
	}
}

void Quor_Brain::DeliverQueue()
{
	while (auto* pxOldest = m_xMessageQueue.GetTail())
	{
		Kelvo_Message* pxMessage = pxOldest->m_pxObject;
		m_xMessageQueue.RemoveNode(pxOldest);
		HandleMessage(pxMessage);
		Kelvo_Network::DestroyMessage(pxMessage);
	}
}

void Quor_Brain::UpdateBehaviours(float fTimeslice)
{
	if (IsPaused() || !IsActive())
		return;
	if (m_pxFirstBehaviour)
	{
		SetFlag(kuUpdatingBehaviours, true);
		m_pxFirstBehaviour->DoUpdate(fTimeslice);
		// The flag stays set through the pop, so messages sent to the brain while the old top
		// deactivates or the next one resumes are queued as well.
		if (m_pxFirstBehaviour->IsFinished() || m_pxFirstBehaviour->IsInError())
			PopBehaviour();
		SetFlag(kuUpdatingBehaviours, false);
	}
	DeliverQueue();
}

void Quor_Brain::DoPerFrameUpdate(float fTimeslice)
{
	if (IsPaused() || !IsActive())
		return;
	if (m_pxFirstBehaviour)
	{
		SetFlag(kuUpdatingBehaviours, true);
		m_pxFirstBehaviour->DoPerFrameUpdate(fTimeslice);
		SetFlag(kuUpdatingBehaviours, false);
	}
	DeliverQueue();
}

void Quor_Brain::DoRenderDebugInfo()
{
	if (m_pxFirstBehaviour)
		m_pxFirstBehaviour->DoRenderDebugInfo();
}

bool Quor_Brain::PassToBehaviours(const Kelvo_Message* pxMessage)
{
	return m_pxFirstBehaviour && m_pxFirstBehaviour->DoHandleMessage(pxMessage, false);
}

bool Quor_Brain::HandleMessage(const Kelvo_Message* pxMessage)
{
	switch (pxMessage->GetMsgID())
	{
	case MSG_ACTIVATE:
		if (!IsActive())
		{
			RegisterCallbacks();
			SetFlag(kuActive, true);
		}
		return true;
	case MSG_DEACTIVATE:
		if (IsActive())
		{
			SetFlag(kuActive, false);
			UnregisterCallbacks();
			DestroyAllBehaviours();
		}
		return true;
	case MSG_PAUSE:
		return HandlePause(pxMessage);
	case MSG_MANAGER:
		return HandleManager(pxMessage);
	case MSG_GAMESCENE_PATHFIND_TARGET:
	case MSG_GAMESCENE_TELEPORT_TO_NODE:
	case MSG_GAMESCENE_ATTRACTOR_PULSE:
	case MSG_GAMESCENE_GO_TO_NODE:
		return HandleGamescene(pxMessage);
	default:
		return PassToBehaviours(pxMessage);
	}
}

bool Quor_Brain::HandlePause(const Kelvo_Message* pxMessage)
{
	const Quor_Msg_Set_Paused* pxData = IsActive() ? pxMessage->GetPayload<Quor_Msg_Set_Paused>() : nullptr;
	// An inactive brain, or a message without the payload, changes nothing, yet the message counts
	// as handled.
	if (!pxData)
		return true;
	const bool bPause = pxData->m_bPause != 0;
	if (bPause != IsPaused())
	{
		// The top hears of the pause while the callback is still registered; resuming runs the two
		// steps in reverse.
		if (bPause)
		{
			if (m_pxFirstBehaviour)
				m_pxFirstBehaviour->DoPause();
			UnregisterCallbacks();
		}
		else
		{
			RegisterCallbacks();
			if (m_pxFirstBehaviour)
				m_pxFirstBehaviour->DoUnpause();
		}
	}
	SetFlag(kuPaused, bPause);
	return true;
}

bool Quor_Brain::HandleManager(const Kelvo_Message* pxMessage)
{
	const Quor_Msg_Create_Manager* pxData = pxMessage->GetPayload<Quor_Msg_Create_Manager>();
	if (!pxData)
		return false;
	const u32 uType = pxData->m_uManagerType;
	if (uType < Quor_Behaviour_Manager::TYPE_SEQUENTIAL || uType > Quor_Behaviour_Manager::TYPE_CONCURRENT)
		return false;
	// The factory gets the message so that the manager has its list before PushBehaviour activates
	// it. A manager that cannot be made or started still counts as a handled message; only a
	// missing payload or a type outside 1 to 4 returns false.
	Quor_Behaviour* pxManager = CreateBehaviour(uType, pxMessage);
	if (pxManager && !PushBehaviour(pxManager))
		DestroyBehaviour(pxManager);
	return true;
}

bool Quor_Brain::HandleGamescene(const Kelvo_Message* pxMessage)
{
	// Only the top root and what lies under it are searched; a TYPE_GAMESCENE root lower in the
	// stack is not found, so a new one is pushed above it.
	if (m_pxFirstBehaviour && (m_pxFirstBehaviour->GetType() == Quor_Behaviour::TYPE_GAMESCENE ||
							   Quor_Behaviour::GetChildWithType(m_pxFirstBehaviour, Quor_Behaviour::TYPE_GAMESCENE, true)))
		return PassToBehaviours(pxMessage);
	Quor_Behaviour* pxGamescene = CreateBehaviour(Quor_Behaviour::TYPE_GAMESCENE, nullptr);
	if (!pxGamescene)
		return false;
	if (PushBehaviour(pxGamescene))
		pxGamescene->DoHandleMessage(pxMessage, false);
	else
		DestroyBehaviour(pxGamescene);
	return true;
}

void Quor_Brain::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	s32 iCount = 0;
	for (const Quor_Behaviour* pxRoot = m_pxFirstBehaviour; pxRoot; pxRoot = pxRoot->m_pxStackChild)
		++iCount;
	rxStream << kiRecordVersion << m_uBrainFlags << iCount;
	for (const Quor_Behaviour* pxRoot = m_pxFirstBehaviour; pxRoot; pxRoot = pxRoot->m_pxStackChild)
	{
		rxStream << pxRoot->GetType();
		pxRoot->WriteToChunkStream(rxStream);
	}
}

void Quor_Brain::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	if (iVersion < 1 || iVersion > kiRecordVersion)
		return;
	// Version 4 replaces the whole flags word, version 3 carries only the paused state, and
	// versions 1 and 2 go straight to the count.
	if (iVersion == 4)
		rxStream >> m_uBrainFlags;
	else if (iVersion == 3)
	{
		u32 uPaused = 0;
		rxStream >> uPaused;
		SetFlag(kuPaused, uPaused != 0);
	}
	s32 iCount = 0;
	rxStream >> iCount;
	if (rxStream.HasReadFailed() || !ReadRoots(rxStream, iVersion, iCount))
	{
		DestroyRestoredRoots();
		rxStream.MarkReadFailed();
		return;
	}
	// The restored flag says that callbacks were registered when the record was saved, but the
	// handle is not in the record, so the registration is made anew.
	if (HasFlag(kuCallbacksRegistered))
		RegisterCallbacks();
}

// A version 1 root may carry siblings, which popping would not reach.
void Quor_Brain::DestroyRestoredRoots()
{
	for (Quor_Behaviour* pxRoot = m_pxFirstBehaviour; pxRoot; pxRoot = pxRoot->m_pxStackChild)
	{
		while (Quor_Behaviour* pxSibling = pxRoot->m_pxSibling)
		{
			pxRoot->UnlinkSibling(pxSibling);
			DestroyBehaviour(pxSibling);
		}
	}
	DestroyAllBehaviours();
}

Quor_Behaviour* Quor_Brain::AppendRoot(u32 uType)
{
	Quor_Behaviour* pxRoot = CreateBehaviour(uType, nullptr);
	if (!pxRoot)
	{
		Kelvo_LoadRefusal::Log("Brain %u: record refused: its saved behaviour of type %u cannot be made\n", m_uOwnerGuid,
							   uType);
		return nullptr;
	}
	// The walk goes over the links themselves, so an empty stack needs no special case: ppxLink
	// then still points at m_pxFirstBehaviour. Appending keeps the saved order, top first.
	Quor_Behaviour** ppxLink = &m_pxFirstBehaviour;
	while (*ppxLink)
		ppxLink = &(*ppxLink)->m_pxStackChild;
	*ppxLink = pxRoot;
	return pxRoot;
}

// Version 1 saved each root's siblings after it, each linked after the root.
bool Quor_Brain::ReadRoots(Kelvo_Chunk_Stream& rxStream, s32 iVersion, s32 iCount)
{
	for (s32 i = 0; i < iCount; ++i)
	{
		u32 uType = 0;
		rxStream >> uType;
		// A root is on the stack, and a sibling on its root, before its own record is read, so
		// DestroyRestoredRoots reaches it after a failure.
		Quor_Behaviour* pxRoot = rxStream.HasReadFailed() ? nullptr : AppendRoot(uType);
		if (!pxRoot)
			return false;
		pxRoot->ReadFromChunkStream(rxStream);
		if (iVersion != 1)
			continue;
		s32 iSiblings = 0;
		rxStream >> iSiblings;
		for (s32 j = 0; j < iSiblings && !rxStream.HasReadFailed(); ++j)
		{
			rxStream >> uType;
			Quor_Behaviour* pxSibling = rxStream.HasReadFailed() ? nullptr : CreateBehaviour(uType, nullptr);
			if (!pxSibling)
				return false;
			pxRoot->LinkSibling(pxSibling);
			pxSibling->ReadFromChunkStream(rxStream);
		}
	}
	return !rxStream.HasReadFailed();
}
