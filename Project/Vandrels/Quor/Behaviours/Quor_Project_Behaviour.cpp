#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

bool Quor_Project_Behaviour::CreateChildWithType(u32 uType, const Kelvo_Message* pxMessage)
{
	Quor_Behaviour* pxChild = m_pxBrain->CreateBehaviour(uType, pxMessage);
	if (!pxChild)
		return false;
	if (!pxChild->DoActivate())
	{
		m_pxBrain->DestroyBehaviour(pxChild);
		return false;
	}
	LinkChild(pxChild);
	return true;
}

void Quor_Project_Behaviour::DestroyChildWithType(u32 uType)
{
	Quor_Behaviour* pxChild = UnlinkChildWithType(this, uType, false);
	if (!pxChild)
		return;
	pxChild->DoDeactivate();
	m_pxBrain->DestroyBehaviour(pxChild);
}

void Quor_Project_Behaviour::DestroyChildren()
{
	while (Quor_Behaviour* pxChild = m_pxChild)
	{
		UnlinkChild(pxChild);
		m_pxBrain->DestroyBehaviour(pxChild);
	}
}
