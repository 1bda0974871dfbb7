#include "Project/Vandrels/Game/Independent/Network/Vand_Client.h"

void Vand_Client::MessageHandler(const Kelvo_Message*) {}
