#pragma once
// The game's server message handler, which the message layer calls with every message addressed to
// the server that the engine's own handler passes on. The game's server messages come with the level
// start; until then every ID is left alone.
class Kelvo_Message;

class Vand_Server
{
public:
	static void MessageHandler(const Kelvo_Message* pxMsg);
};
