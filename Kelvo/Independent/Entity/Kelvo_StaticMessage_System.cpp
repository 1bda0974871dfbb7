/*
 * Passes the static message calls on to one shared handler and decides, through ShouldSendMessage,
 * whether a message may go out.
 */
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"

#include "Kelvo/Independent/Core/Kelvo_Random.h"

Kelvo_StaticMessage_Handler Kelvo_StaticMessage_System::s_xHandler;
Kelvo_StaticMessage_System::MessageFilter Kelvo_StaticMessage_System::s_pfnMessageFilter = nullptr;

void Kelvo_StaticMessage_System::Initialise() { s_xHandler.Shutdown(); }

// Both calls shut the handler down; the installed filter is kept.
void Kelvo_StaticMessage_System::Reset()
{
	Shutdown();
	Initialise();
}

void Kelvo_StaticMessage_System::Shutdown() { s_xHandler.Shutdown(); }

void Kelvo_StaticMessage_System::Update() { s_xHandler.Update(); }

void Kelvo_StaticMessage_System::ResetDelayedMessages() { s_xHandler.ResetDelayedMessages(); }

// A probability of 0.0 passes only when the draw is exactly 0.
bool Kelvo_StaticMessage_System::ShouldSendMessage(const Kelvo_StaticMessage* pxMessage)
{
	// At 0.25, draws up to 536870912 pass. A probability of exactly 1.0 leaves the shared
	// generator untouched, and a failed draw never reaches the filter.
	if (pxMessage->m_fProbability != 1.0f &&
		f64(Kelvo_Random::s_xSharedGenerator.Next()) / 2147483648.0 > f64(pxMessage->m_fProbability))
		return false;
	return !s_pfnMessageFilter || s_pfnMessageFilter(pxMessage);
}

void Kelvo_StaticMessage_System::SetMessageFilterCallback(MessageFilter pfnFilter) { s_pfnMessageFilter = pfnFilter; }
