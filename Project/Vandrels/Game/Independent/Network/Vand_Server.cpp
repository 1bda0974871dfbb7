#include "Project/Vandrels/Game/Independent/Network/Vand_Server.h"

void Vand_Server::MessageHandler(const Kelvo_Message*) {}
