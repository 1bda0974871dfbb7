/*
 * Packs a server projectile's state into its client update, sending each impact volume as 0 unless
 * that sound's flag is pending.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_MsgData_Projectile_ClientUpdate.h"

#include <cstring>

#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Projectile/Vand_ServerEntity_Projectile.h"

void Vand_MsgData_Projectile_ClientUpdate::FillIn_Projectile(const Vand_ServerEntity_Projectile* pxProjectile)
{
	// Clearing comes first because it covers the inherited physics fields too; after
	// FillIn_PhysicsObject it would wipe what that call wrote.
	std::memset(static_cast<void*>(this), 0, sizeof(*this));
	FillIn_PhysicsObject(pxProjectile);
	typedef Vand_ServerEntity_Projectile P;
	m_fImpactPersonSoundVolume = pxProjectile->HasFlag(P::kuImpactPersonSoundShouldPlay) ? pxProjectile->m_fImpactPersonSoundVolume : 0.0f;
	m_fImpactMaterialSoundVolume =
		pxProjectile->HasFlag(P::kuImpactSurfaceSoundShouldPlay) ? pxProjectile->m_fImpactMaterialSoundVolume : 0.0f;
	m_sImpactSurfaceSoundSurfaceType = pxProjectile->m_sImpactSurfaceSoundSurfaceType;
	m_eType = pxProjectile->m_eType;
	m_uFirer = pxProjectile->m_uFirer;
}
