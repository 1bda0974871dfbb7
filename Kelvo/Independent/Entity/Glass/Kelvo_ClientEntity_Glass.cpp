/*
 * Passes the creation message on to the glass entity it produced.
 */
#include "Kelvo/Independent/Entity/Glass/Kelvo_ClientEntity_Glass.h"

void Kelvo_ClientEntity_Glass::Create(const Kelvo_Message* pxMsg)
{
	if (Kelvo_ClientEntity_Glass* pxGlass = Project_Create(pxMsg))
		pxGlass->HandleMessage(pxMsg);
}
