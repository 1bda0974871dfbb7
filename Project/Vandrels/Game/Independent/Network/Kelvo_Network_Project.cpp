// The game's hooks of the message layer: every message goes to every client and is handled there,
// and no bot is ever connected.
#include "Kelvo/Independent/Network/Kelvo_Network.h"

bool Kelvo_Network::Project_ShouldMessageBeSentToClient(const Kelvo_Message*, u32) { return true; }
bool Kelvo_Network::Project_ShouldMessageBeHandledOnClient(const Kelvo_Message*) { return true; }
bool Kelvo_Network::Project_IsBotConnected(u32) { return false; }
