#pragma once
// The client twin of a projectile (classification 0x800F), made from its first client update. Each
// update places it as a game physics object's twin and plays the impact sounds the server raised: the
// surface's slingshot-impact sound by the material hit (which the AI hears too) and the person impact
// event, each at the update's volume. When it goes (message 2) an M80 or a gum shot bursts in its
// effect; the boss's fire and laser shake the players' cameras nearby and leave their effects.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"

class Vand_ClientEntity_Projectile : public Vand_ClientEntity_PhysicsObject
{
public:
	static constexpr u16 CLASSIFICATION = 0x800F;
	static constexpr u32 kuPersonImpactSound = 0x202659DF;
	static constexpr u32 kuBurstEffect = 0xFC1F9361;
	static constexpr u32 kuFireEndEffect = 0x9830595D;
	static constexpr u32 kuLaserEndEffect = 0x8813AF9C;
	static constexpr u16 kusEndEffectFlags = 15;

	// Takes the pending client GUID.
	Vand_ClientEntity_Projectile();
	~Vand_ClientEntity_Projectile() override = default;

	// The client-creation row for 0x800F: the twin, handed the message, its model placed.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	// Message 90 (a payload shorter than the update counts as none and is handled); message 2's end
	// effects before the physics object's twin handles it.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	u32 m_eType = 0; // VAND_PROJECTILE
};
