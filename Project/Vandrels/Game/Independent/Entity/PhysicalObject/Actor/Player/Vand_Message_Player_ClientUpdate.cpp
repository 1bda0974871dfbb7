/*
 * Copies a player's power from the server half into the message and on to the client half,
 * alongside the actor's part. UpdateRenderingPosition runs before Extract_Actor, so it still works
 * from the state before this update.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_Message_Player_ClientUpdate.h"

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

void Vand_Message_Player_ClientUpdate::FillIn_Player(const Vand_ServerEntity_Player* pxPlayer)
{
	m_fPower = pxPlayer->m_fPower;
	FillIn_Actor(pxPlayer);
}

void Vand_Message_Player_ClientUpdate::Extract_Player(Vand_ClientEntity_Player* pxPlayer, f32 fServerTime) const
{
	pxPlayer->UpdateRenderingPosition();
	pxPlayer->m_fPower = m_fPower;
	pxPlayer->Extract_Actor(*this, fServerTime);
}
