#pragma once
// Static (designer) messages: the level's two message sets and the delayed messages.

class Kelvo_StaticMessage_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
	// Drops every delayed message (before a save is loaded). No static messages exist yet.
	static void ResetDelayedMessages();
};
