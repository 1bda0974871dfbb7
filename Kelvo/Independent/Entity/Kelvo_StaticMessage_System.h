#pragma once
// Static (designer) messages: one handler (its two message sets and its delay queue) behind this
// static facade. Blocks and pending delays never outlive a level: Reset, before every level, empties
// both. The game installs a filter that may hold messages back (by their flags).
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"

class Kelvo_StaticMessage_System
{
public:
	typedef bool (*MessageFilter)(const Kelvo_StaticMessage* pxMessage);

	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once per frame, before the entities update: the delayed messages that are due.
	static void Update();
	// Drops every delayed message (before a save is loaded).
	static void ResetDelayedMessages();
	// The probability (no draw for exactly 1.0), then the game's filter.
	static bool ShouldSendMessage(const Kelvo_StaticMessage* pxMessage);
	// Null: no filter.
	static void SetMessageFilterCallback(MessageFilter pfnFilter);

	static Kelvo_StaticMessage_Handler s_xHandler;

private:
	static MessageFilter s_pfnMessageFilter;
};
