/*
 * Steps m_iBehaviourIndex through the list, one child at a time, and counts finished passes in
 * m_iLoopIndex.
 */
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Sequential.h"

#include "Project/Quor/Brains/Quor_Msg_Brain.h"

void Quor_Behaviour_Manager_Sequential::ReadManagerFields(const Quor_Msg_Create_Manager& rxData)
{
	m_iNumLoops = rxData.m_iNumLoops;
}

bool Quor_Behaviour_Manager_Sequential::Activate()
{
	m_iBehaviourIndex = 0;
	m_iLoopIndex = 0;
	return HasList() && CreateAndLinkChild(m_puBehaviourTypes[0]);
}

void Quor_Behaviour_Manager_Sequential::Deactivate()
{
	Quor_Behaviour_Manager::Deactivate();
	m_iBehaviourIndex = 0;
	m_iLoopIndex = 0;
}

void Quor_Behaviour_Manager_Sequential::Update(float)
{
	if (!HasList() || !m_pxChild || !m_pxChild->IsFinished())
		return;
	RemoveChild(m_pxChild);
	if (++m_iBehaviourIndex >= m_iNumBehaviours)
	{
		// With 3 types and m_iNumLoops 2, the sixth finished child brings the loop index to 2 and
		// ends the manager; with 0 loops the index is not counted.
		if (m_iNumLoops != 0 && ++m_iLoopIndex >= m_iNumLoops)
		{
			SetFinished(true);
			return;
		}
		m_iBehaviourIndex = 0;
	}
	StartChild(m_puBehaviourTypes[m_iBehaviourIndex]);
}
