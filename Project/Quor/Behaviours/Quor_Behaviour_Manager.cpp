/*
 * Holds what the managers share: taking the list of types from the creation message, and making
 * and removing children through the brain's factory. HandleMessage replaces the list and then
 * calls ReadManagerFields, so a subclass reads its own fields with the new list already in place.
 * A subclass's Activate links children with CreateAndLinkChild, and later changes of child go
 * through RemoveChild and StartChild.
 */
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager.h"

#include <algorithm>
#include <new>

#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Concurrent.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_OneOf.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Random.h"
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Sequential.h"
#include "Project/Quor/Brains/Quor_Brain.h"
#include "Project/Quor/Brains/Quor_Msg_Brain.h"

Quor_Behaviour_Manager::~Quor_Behaviour_Manager() { delete[] m_puBehaviourTypes; }

u32 Quor_Behaviour_Manager::GetLargestSize()
{
	return u32(std::max({sizeof(Quor_Behaviour_Manager_Sequential), sizeof(Quor_Behaviour_Manager_OneOf),
						 sizeof(Quor_Behaviour_Manager_Random), sizeof(Quor_Behaviour_Manager_Concurrent)}));
}

bool Quor_Behaviour_Manager::HandleMessage(const Kelvo_Message* pxMessage)
{
	if (pxMessage->GetMsgID() != Quor_Brain::MSG_MANAGER)
		return false;
	const Quor_Msg_Create_Manager* pxData = pxMessage->GetPayload<Quor_Msg_Create_Manager>();
	if (!pxData)
		return false;
	const s32 iCount = pxData->m_iNumBehaviours;
	// Whole entries that fit after the 20-byte head: 28 bytes of data give (28 - 20) / 4 = 2, so a
	// count of 3 is refused.
	const u32 uRoom = (pxMessage->GetDataSize() - u32(sizeof(Quor_Msg_Create_Manager))) / sizeof(u32);
	if (iCount <= 0 || u32(iCount) > uRoom)
		return false;
	u32* puTypes = new (std::nothrow) u32[u32(iCount)];
	if (!puTypes)
		return false;
	const auto* pxTypes = reinterpret_cast<const Kelvo_BE<u32>*>(pxData + 1);
	for (s32 i = 0; i < iCount; ++i)
		puTypes[i] = pxTypes[i];
	// The old list goes only once the new one is filled, so a refused message leaves the manager
	// as it was.
	delete[] m_puBehaviourTypes;
	m_puBehaviourTypes = puTypes;
	m_iNumBehaviours = iCount;
	ReadManagerFields(*pxData);
	return true;
}

void Quor_Behaviour_Manager::Deactivate()
{
	while (Quor_Behaviour* pxChild = m_pxChild)
	{
		UnlinkChild(pxChild);
		m_pxBrain->DestroyBehaviour(pxChild);
	}
}

bool Quor_Behaviour_Manager::CreateAndLinkChild(u32 uType)
{
	Quor_Behaviour* pxChild = m_pxBrain->CreateBehaviour(uType, nullptr);
	if (!pxChild)
		return false;
	LinkChild(pxChild);
	return true;
}

void Quor_Behaviour_Manager::RemoveChild(Quor_Behaviour* pxChild)
{
	UnlinkChild(pxChild);
	pxChild->DoDeactivate();
	m_pxBrain->DestroyBehaviour(pxChild);
}

void Quor_Behaviour_Manager::StartChild(u32 uType)
{
	Quor_Behaviour* pxChild = m_pxBrain->CreateBehaviour(uType, nullptr);
	if (!pxChild)
	{
		SetInError(true);
		return;
	}
	pxChild->DoActivate();
	LinkChild(pxChild);
}
