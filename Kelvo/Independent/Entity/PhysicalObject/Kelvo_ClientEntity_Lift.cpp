/*
 * Hands its messages to the inherited client-update handler, which takes message 90.
 */
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_Lift.h"

bool Kelvo_ClientEntity_Lift::HandleMessage(const Kelvo_Message* pxMsg) { return HandleClientUpdateMessage(pxMsg); }
