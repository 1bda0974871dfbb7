/*
 * Picks the next type to run from the list the base class holds. Update waits for the single child
 * to finish, removes it and starts another. In once-only mode m_iBehaviourIndex walks the shuffled
 * list and m_iLoopIndex counts the passes; the other mode uses neither and does not finish itself.
 */
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Random.h"

#include <utility>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Quor/Brains/Quor_Msg_Brain.h"

void Quor_Behaviour_Manager_Random::ReadManagerFields(const Quor_Msg_Create_Manager& rxData)
{
	m_iNumLoops = rxData.m_iNumLoops;
	m_bOnceOnlyExecution = rxData.m_bOnceOnlyExecution != 0;
	if (m_bOnceOnlyExecution)
		Shuffle();
}

void Quor_Behaviour_Manager_Random::Shuffle()
{
	// With 4 entries, i = 0 swaps with one of places 1 to 3 and i = 2 with place 3; a single entry
	// skips the loop, and with it a remainder by 0.
	for (s32 i = 0; i + 1 < m_iNumBehaviours; ++i)
	{
		const u32 uOffset = Kelvo_Random::s_xSharedGenerator.Next() % u32(m_iNumBehaviours - 1 - i);
		std::swap(m_puBehaviourTypes[i], m_puBehaviourTypes[i + 1 + s32(uOffset)]);
	}
}

u32 Quor_Behaviour_Manager_Random::DrawType() const
{
	return m_puBehaviourTypes[Kelvo_Random::s_xSharedGenerator.Next() % u32(m_iNumBehaviours)];
}

bool Quor_Behaviour_Manager_Random::Activate()
{
	m_iLoopIndex = 0;
	m_iBehaviourIndex = 0;
	if (!HasList())
		return false;
	return CreateAndLinkChild(m_bOnceOnlyExecution ? m_puBehaviourTypes[0] : DrawType());
}

void Quor_Behaviour_Manager_Random::Deactivate()
{
	Quor_Behaviour_Manager::Deactivate();
	m_iBehaviourIndex = 0;
	m_iLoopIndex = 0;
}

void Quor_Behaviour_Manager_Random::Update(float)
{
	if (!HasList() || !m_pxChild || !m_pxChild->IsFinished())
		return;
	RemoveChild(m_pxChild);
	if (!m_bOnceOnlyExecution)
	{
		StartChild(DrawType());
		return;
	}
	if (++m_iBehaviourIndex >= m_iNumBehaviours)
	{
		if (m_iNumLoops != 0 && ++m_iLoopIndex >= m_iNumLoops)
		{
			SetFinished(true);
			return;
		}
		m_iBehaviourIndex = 0;
		Shuffle();
	}
	StartChild(m_puBehaviourTypes[m_iBehaviourIndex]);
}
