/*
 * Queues menu notifications in one fixed buffer held in static members. Posting writes at one
 * index and taking reads at the other, so records come out in the order they were posted.
 * Initialise has to run before a post can succeed, and the taker has to call until it gets null,
 * because that call rewinds both indices.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"

#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"

u8* Kelvo_GUIMenu_MessagePump::m_pucMessage = nullptr;
u32 Kelvo_GUIMenu_MessagePump::m_uMessageIndexToProcess = 0;
u32 Kelvo_GUIMenu_MessagePump::m_uMessageIndexCanPostTo = 0;

namespace
{
Kelvo_Message_GUIMenu_Notify* Records()
{
	return reinterpret_cast<Kelvo_Message_GUIMenu_Notify*>(Kelvo_GUIMenu_MessagePump::m_pucMessage);
}
} // namespace

void Kelvo_GUIMenu_MessagePump::Initialise()
{
	Reset();
	if (!m_pucMessage)
		m_pucMessage = reinterpret_cast<u8*>(new Kelvo_Message_GUIMenu_Notify[MAX_MESSAGES]());
}

void Kelvo_GUIMenu_MessagePump::Reset()
{
	m_uMessageIndexToProcess = 0;
	m_uMessageIndexCanPostTo = 0;
}

void Kelvo_GUIMenu_MessagePump::Shutdown()
{
	delete[] Records();
	m_pucMessage = nullptr;
	Reset();
}

bool Kelvo_GUIMenu_MessagePump::PostMessage(u32 uToID, u32 uFromID, u32 uActionType, u32 uWidgetType, u32 uData)
{
	if (!m_pucMessage || m_uMessageIndexCanPostTo >= MAX_MESSAGES)
		return false;
	Records()[m_uMessageIndexCanPostTo++] = Kelvo_Message_GUIMenu_Notify{uActionType, uWidgetType, uToID, uFromID, uData};
	return true;
}

const Kelvo_Message_GUIMenu_Notify* Kelvo_GUIMenu_MessagePump::GetNextMessage()
{
	// With three records posted, three calls return them and the fourth rewinds to slot 0.
	if (!m_pucMessage || m_uMessageIndexToProcess >= m_uMessageIndexCanPostTo)
	{
		Reset();
		return nullptr;
	}
	return &Records()[m_uMessageIndexToProcess++];
}
