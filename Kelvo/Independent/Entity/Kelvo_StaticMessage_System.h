#pragma once
// Static (designer) messages: the level's two message sets and the delayed messages, held by one
// handler behind this static facade.
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_Handler.h"

class Kelvo_StaticMessage_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Once per frame, before the entities update: the delayed messages that are due.
	static void Update();
	// Drops every delayed message (before a save is loaded).
	static void ResetDelayedMessages();

	static Kelvo_StaticMessage_Handler s_xHandler;
};
