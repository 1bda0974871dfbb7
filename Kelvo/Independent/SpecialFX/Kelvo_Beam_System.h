#pragma once
// Beams between two points (message 112 starts one). The beams come with the special effects; until then
// the message is accepted and dropped.

class Kelvo_Message;

class Kelvo_Beam_System
{
public:
	static void HandleMessage(const Kelvo_Message* pxMsg);
};
