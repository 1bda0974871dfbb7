#pragma once
// How the level's media triggers send their requests: a message from the pool with classification 0
// and a zeroed payload of the record's size, addressed from the trigger to every client machine (To 8)
// and sent to be returned to the pool after delivery, time-stamped. A message the pool cannot give is
// not sent.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;

namespace Kelvo_MediaMessages
{
// A message of the ID with uSize zeroed payload bytes, or null.
Kelvo_Message* Create(u16 usMsgID, u32 uSize);
// Sends it to all clients from the GUID.
void SendToClients(Kelvo_Message* pxMsg, u32 uFrom);
} // namespace Kelvo_MediaMessages
