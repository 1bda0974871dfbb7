#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"

Kelvo_Dialogue_Event::Kelvo_Dialogue_Event(const char* szName) : m_uHashID(Kelvo_GetHashID(szName))
{
	Kelvo_Dialogue_Storage::s_xHandler.m_xEventTree.Add(m_uHashID, this);
}

Kelvo_Dialogue_Event::~Kelvo_Dialogue_Event()
{
	Kelvo_Dialogue_Event** ppxFiled = Kelvo_Dialogue_Storage::s_xHandler.m_xEventTree.GetDataByHash(m_uHashID, false);
	if (ppxFiled && *ppxFiled == this)
		Kelvo_Dialogue_Storage::s_xHandler.m_xEventTree.Remove(m_uHashID);
}
