/*
 * Activation makes and links one child per list entry, duplicates included, and an update walks
 * the sibling chain only as far as the first finished child.
 */
#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_Concurrent.h"

bool Quor_Behaviour_Manager_Concurrent::Activate()
{
	if (!HasList())
		return false;
	for (s32 i = 0; i < m_iNumBehaviours; ++i)
		if (!CreateAndLinkChild(m_puBehaviourTypes[i]))
			return false;
	return true;
}

void Quor_Behaviour_Manager_Concurrent::Update(float)
{
	for (const Quor_Behaviour* pxChild = m_pxChild; pxChild; pxChild = pxChild->m_pxSibling)
	{
		if (pxChild->IsFinished())
		{
			SetFinished(true);
			return;
		}
	}
}
