/*
 * Holds the shared upgrade state, zero until Initialise runs. The starting word 0x9D800000 has
 * bits 19 and 20 clear, so a new game begins at health level 0.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"

PlayerUpgradeFlagsUnion Vand_PlayerUpgrades::m_xFlags = {0};
u32 Vand_PlayerUpgrades::m_uHaldaMobLevel = 0;
u32 Vand_PlayerUpgrades::m_uJorvSlingshotLevel = 0;
u32 Vand_PlayerUpgrades::m_uJorvGlideLevel = 0;
u32 Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = 0;

void Vand_PlayerUpgrades::Initialise()
{
	m_xFlags.m_uAllFlags = kuStartingFlags;
	m_uHaldaMobLevel = 1;
	m_uJorvSlingshotLevel = 1;
	m_uJorvGlideLevel = 1;
	m_uWennSaxaphoneStunLevel = 1;
}
