#pragma once
// The static-message handler: the level's blocks of designer messages and the queue of delayed ones.
// Until the level's blocks are read, a block fires nothing.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_StaticMessage_Handler
{
public:
	// Fires a block: each of its messages is sent to its destination from uFromGuid, at once or after
	// its delay plus fExtraDelay.
	void SendMessages(int iBlockID, unsigned int uFromGuid, float fExtraDelay);
	// Counts the delays down and sends the due messages.
	void Update();
};
