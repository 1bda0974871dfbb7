#pragma once
// The game's filter of static messages: a message flagged 0x10000 is held back while exactly one
// local player plays, one flagged 0x20000 while more than one does (0x10000 decides alone when set).
class Kelvo_StaticMessage;

class Vand_StaticMessage_System
{
public:
	// True lets the message go.
	static bool MessageFilterCallback(const Kelvo_StaticMessage* pxMessage);
};
