#pragma once
// The game's client message handler, which the message layer calls with every client message that
// the engine's own handler passes on. The game's client messages come with the level start; until
// then every ID is left alone.
class Kelvo_Message;

class Vand_Client
{
public:
	static void MessageHandler(const Kelvo_Message* pxMsg);
};
