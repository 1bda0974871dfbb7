#pragma once
// Interactive music driven by the music triggers (messages 114 to 116). The music states come with the
// sound system; until then the messages are accepted and dropped.

class Kelvo_Message;

class Kelvo_MetaMusic_System
{
public:
	static void HandleMessage(const Kelvo_Message* pxMsg);
};
