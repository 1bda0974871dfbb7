/*
 * Drives a tree of behaviours: each Do... call tests this node's flags, then runs its own hook and
 * recurses along the child list in an order that depends on the operation. A node that fails the
 * test returns at once, so its whole subtree is skipped with it. The flags word is the only state
 * these walks consult, and it is also what is saved and restored. Linking and unlinking only
 * rewrite pointers; nothing here frees a node, so an unlinked node is left to whoever asked for
 * it.
 */
#include "Project/Quor/Behaviours/Quor_Behaviour.h"

#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Project/Quor/Brains/Quor_Brain.h"

Quor_Behaviour::Quor_Behaviour(u32 uType) : m_uID(++Quor_Brain::s_uCurrentBehaviourID)
{
	// The unused bits are read from the storage as bytes: the word has no value of its own yet.
	u32 uStorage;
	std::memcpy(&uStorage, static_cast<const void*>(&m_uBehaviourFlags), sizeof(uStorage));
	// Type 5 over zeroed storage gives 0x20000005; type bits above the low 16 are dropped before
	// they can reach the state flags.
	m_uBehaviourFlags = (uStorage & kuUnusedBits) | kuDeprecated | (uType & kuTypeMask);
}

Quor_Behaviour::~Quor_Behaviour() = default;

void Quor_Behaviour::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
	// A record with another version leaves the constructed flags alone, and only its version word
	// has been taken from the stream.
	if (iVersion == kiRecordVersion)
		rxStream >> m_uBehaviourFlags;
}

void Quor_Behaviour::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kiRecordVersion << m_uBehaviourFlags;
}

bool Quor_Behaviour::DoActivate()
{
	if (IsActivated())
		return true;
	if (IsPaused())
	{
		DoUnpause();
		return true;
	}
	// Set before the hook runs, so IsActivated already answers true inside Activate.
	SetFlag(kuActivateCalled, true);
	if (!Activate())
		return false;
	// Clears what an earlier run left behind. It follows the hook, so a finished or error mark set
	// inside Activate is wiped too.
	SetFlag(kuIsPaused | kuIsFinished | kuIsInError, false);
	bool bAll = true;
	// The &= does not short-circuit: one failing child makes the result false, but its later
	// siblings are still activated.
	for (Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		bAll &= pxChild->DoActivate();
	return bAll;
}

void Quor_Behaviour::DeactivateChildrenAndSelf()
{
	for (Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		pxChild->DoDeactivate();
	Deactivate();
	// The finished and error bits survive, so an owner can still ask IsInError after DoDeactivate.
	SetFlag(kuActivateCalled | kuIsPaused, false);
}

// A paused node is deactivated without being resumed first; one paused without being activated (a
// restored record can say so) is resumed, then deactivated.
void Quor_Behaviour::DoDeactivate()
{
	if (IsActivated())
		DeactivateChildrenAndSelf();
	else if (IsPaused())
	{
		DoUnpause();
		DeactivateChildrenAndSelf();
	}
}

void Quor_Behaviour::DoPause()
{
	if (!IsActivated() || IsPaused())
		return;
	for (Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		pxChild->DoPause();
	Pause();
	SetFlag(kuIsPaused, true);
}

void Quor_Behaviour::DoUnpause()
{
	if (!IsPaused())
		return;
	Unpause();
	SetFlag(kuIsPaused, false);
	// Children that were paused on their own before this node was paused are resumed as well; no
	// record of that is kept.
	for (Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		pxChild->DoUnpause();
}

void Quor_Behaviour::DoPerFrameUpdate(float fTimeslice)
{
	if (!IsActivated() || IsPaused())
		return;
	for (Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		pxChild->DoPerFrameUpdate(fTimeslice);
	// The flags are not tested again, so a child that pauses this node during its update does not
	// stop this call.
	PerFrameUpdate(fTimeslice);
}

void Quor_Behaviour::DoUpdate(float fTimeslice)
{
	if (!IsActivated() || IsPaused())
		return;
	for (Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		pxChild->DoUpdate(fTimeslice);
	Update(fTimeslice);
}

void Quor_Behaviour::DoRenderDebugInfo()
{
	if (!IsActivated() || IsPaused())
		return;
	RenderDebugInfo();
	for (Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		pxChild->DoRenderDebugInfo();
}

bool Quor_Behaviour::DoHandleMessage(const Kelvo_Message* pxMessage, bool bAlwaysHandle)
{
	if (!IsActivated() && !bAlwaysHandle)
		return false;
	// A paused node still receives messages, and one that handles a message does not keep it from
	// its children.
	bool bHandled = HandleMessage(pxMessage);
	for (Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		bHandled |= pxChild->DoHandleMessage(pxMessage, bAlwaysHandle);
	return bHandled;
}

// Appends at the end of the chain. The node must not be in the chain already, since that would
// close it into a loop.
void Quor_Behaviour::LinkSibling(Quor_Behaviour* pxBehaviour)
{
	Quor_Behaviour* pxLast = this;
	while (pxLast->m_pxSibling)
		pxLast = pxLast->m_pxSibling;
	pxLast->m_pxSibling = pxBehaviour;
}

void Quor_Behaviour::LinkChild(Quor_Behaviour* pxBehaviour)
{
	if (m_pxChild)
		m_pxChild->LinkSibling(pxBehaviour);
	else
		m_pxChild = pxBehaviour;
}

Quor_Behaviour* Quor_Behaviour::GetSiblingWithType(u32 uType) const
{
	for (Quor_Behaviour* pxSibling = m_pxSibling; pxSibling; pxSibling = pxSibling->m_pxSibling)
		if (pxSibling->GetType() == uType)
			return pxSibling;
	return nullptr;
}

// With children B (type 1) and C (type 7), and a type 7 node under B, a search for 7 returns C,
// because a level is finished before any descent.
Quor_Behaviour* Quor_Behaviour::GetChildWithType(const Quor_Behaviour* pxStartBehaviour, u32 uBehaviourType,
												 bool bFullTreeSearch)
{
	if (!pxStartBehaviour)
		return nullptr;
	for (Quor_Behaviour* pxChild = pxStartBehaviour->m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		if (pxChild->GetType() == uBehaviourType)
			return pxChild;
	if (!bFullTreeSearch)
		return nullptr;
	for (Quor_Behaviour* pxChild = pxStartBehaviour->m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		if (Quor_Behaviour* pxFound = GetChildWithType(pxChild, uBehaviourType, true))
			return pxFound;
	return nullptr;
}

bool Quor_Behaviour::UnlinkSibling(Quor_Behaviour* pxBehaviour)
{
	for (Quor_Behaviour* pxPrevious = this; pxPrevious->m_pxSibling; pxPrevious = pxPrevious->m_pxSibling)
	{
		if (pxPrevious->m_pxSibling == pxBehaviour)
		{
			pxPrevious->m_pxSibling = pxBehaviour->m_pxSibling;
			// Cut loose, so linking the node elsewhere does not drag its former siblings along.
			pxBehaviour->m_pxSibling = nullptr;
			return true;
		}
	}
	return false;
}

bool Quor_Behaviour::UnlinkChild(Quor_Behaviour* pxChildBehaviour)
{
	if (!m_pxChild || !pxChildBehaviour)
		return false;
	// The first child hangs from m_pxChild and has no previous sibling, so UnlinkSibling could not
	// remove it.
	if (m_pxChild == pxChildBehaviour)
	{
		m_pxChild = pxChildBehaviour->m_pxSibling;
		pxChildBehaviour->m_pxSibling = nullptr;
		return true;
	}
	if (m_pxChild->UnlinkSibling(pxChildBehaviour))
		return true;
	for (Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		if (pxChild->UnlinkChild(pxChildBehaviour))
			return true;
	return false;
}

Quor_Behaviour* Quor_Behaviour::UnlinkSiblingWithType(u32 uType)
{
	Quor_Behaviour* pxFound = GetSiblingWithType(uType);
	if (pxFound)
		UnlinkSibling(pxFound);
	return pxFound;
}

Quor_Behaviour* Quor_Behaviour::UnlinkChildWithType(Quor_Behaviour* pxStartBehaviour, u32 uBehaviourType,
													bool bFullTreeSearch)
{
	if (!pxStartBehaviour)
		return nullptr;
	for (Quor_Behaviour* pxChild = pxStartBehaviour->m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
	{
		if (pxChild->GetType() == uBehaviourType)
		{
			pxStartBehaviour->UnlinkChild(pxChild);
			return pxChild;
		}
	}
	if (!bFullTreeSearch)
		return nullptr;
	for (Quor_Behaviour* pxChild = pxStartBehaviour->m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
		if (Quor_Behaviour* pxFound = UnlinkChildWithType(pxChild, uBehaviourType, true))
			return pxFound;
	return nullptr;
}
