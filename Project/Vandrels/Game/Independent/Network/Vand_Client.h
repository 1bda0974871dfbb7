#pragma once
// The game's client message handler, which the message layer calls with every client message whose
// ID the engine does not know: dialogue events, camera shakes, the HUD's triggers and tutorial texts.
// Each is acted on only when its payload holds its record (a shorter one is ignored with a line on
// the debugger output); any other ID is ignored.
class Kelvo_Message;

class Vand_Client
{
public:
	static void MessageHandler(const Kelvo_Message* pxMsg);
};
