#pragma once
// The client update (message 90) of the destructible objects, 96 bytes: the game physics object's
// update (bytes 0 to 79), whether players may target it, its mob target type, its full health,
// whether it burns, shows a health bar and stays targetable while hidden.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"

class Vand_ServerEntity_DestructibleObject;

struct Vand_MsgData_Destructible_ClientUpdate : Vand_MsgData_PhysicsObject_ClientUpdate
{
	// All 96 bytes from the server object (the padding 0).
	void FillDestructible(const Vand_ServerEntity_DestructibleObject* pxObject);

	u8 m_bIsTargetable;			   // offset 80
	u8 m_aucPadding[3];			   // offset 81
	Kelvo_BE<u32> m_uMobTargetType; // offset 84
	Kelvo_BE<f32> m_fInitialHealth; // offset 88
	u8 m_bIsOnFire;				   // offset 92
	u8 m_bShowHealthBar;		   // offset 93
	u8 m_bTargetIfHidden;		   // offset 94
	u8 m_ucPadding;				   // offset 95
};
static_assert(sizeof(Vand_MsgData_Destructible_ClientUpdate) == 96);
