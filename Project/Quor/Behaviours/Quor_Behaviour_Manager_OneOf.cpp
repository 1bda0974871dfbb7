#include "Project/Quor/Behaviours/Quor_Behaviour_Manager_OneOf.h"

#include "Project/Quor/Brains/Quor_Brain.h"

u32 Quor_Behaviour_Manager_OneOf::GetBestType() const
{
	s32 iBest = 0;
	float fBestScore = 0.0f;
	for (s32 i = 0; i < m_iNumBehaviours; ++i)
	{
		const float fScore = m_pxBrain->EvaluateBehaviour(m_puBehaviourTypes[i]);
		if (fScore > fBestScore)
		{
			fBestScore = fScore;
			iBest = i;
		}
	}
	return m_puBehaviourTypes[iBest];
}

// The type made here counts as the running one, so that an update that scores the same winner keeps
// the child rather than making it again.
bool Quor_Behaviour_Manager_OneOf::Activate()
{
	if (!HasList())
		return false;
	const u32 uType = GetBestType();
	if (!CreateAndLinkChild(uType))
		return false;
	m_uCurrentBehaviourID = uType;
	return true;
}

void Quor_Behaviour_Manager_OneOf::Update(float)
{
	if (!HasList() || IsInError())
		return;
	const u32 uType = GetBestType();
	if (uType == m_uCurrentBehaviourID)
		return;
	if (m_pxChild)
		RemoveChild(m_pxChild);
	StartChild(uType);
	m_uCurrentBehaviourID = uType;
}
