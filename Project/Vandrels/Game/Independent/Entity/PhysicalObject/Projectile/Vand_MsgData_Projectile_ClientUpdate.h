#pragma once
// The client update (message 90) of a projectile, 100 bytes: the game physics object's update (bytes
// 0 to 79), the person and surface impact volumes (0 when no such sound is pending), the material of
// the surface hit, two bytes of padding, the kind and the firer.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_MsgData_PhysicsObject_ClientUpdate.h"

class Vand_ServerEntity_Projectile;

struct Vand_MsgData_Projectile_ClientUpdate : Vand_MsgData_PhysicsObject_ClientUpdate
{
	// All 100 bytes from the server projectile (the padding 0).
	void FillIn_Projectile(const Vand_ServerEntity_Projectile* pxProjectile);

	Kelvo_BE<f32> m_fImpactPersonSoundVolume;		   // offset 80
	Kelvo_BE<f32> m_fImpactMaterialSoundVolume;		   // offset 84
	Kelvo_BE<s16> m_sImpactSurfaceSoundSurfaceType;	   // offset 88
	u8 m_aucPadding[2];								   // offset 90
	Kelvo_BE<u32> m_eType;							   // offset 92
	Kelvo_BE<u32> m_uFirer;							   // offset 96
};
static_assert(sizeof(Vand_MsgData_Projectile_ClientUpdate) == 100);
