#pragma once
// Interactive music driven by the music triggers (messages 114 to 116). The music states come with the
// sound system; until then the messages are accepted and dropped.

class Kelvo_Message;

class Kelvo_MetaMusic_System
{
public:
	// Called by the sound system; nothing to do while there are no music states.
	static void Initialise() {}
	static void Reset() {}
	static void Update() {}
	static void Shutdown() {}
	static void HandleMessage(const Kelvo_Message* pxMsg);
};
