#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"

Kelvo_Hashed_List<Vand_ServerEntity_Tovik> Vand_ServerEntity_Tovik::s_xList(Vand_ServerEntity_Tovik::kuHashSize);

namespace
{
// Every Tovik's field takes the mode; removals during the walk wait for its end.
void SetForAllToviks(s32 Vand_ServerEntity_Tovik::*piMode, s32 iMode)
{
	if (iMode == 0)
		return;
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_Tovik> xIt(Vand_ServerEntity_Tovik::s_xList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->*piMode = iMode;
}
} // namespace

Vand_ServerEntity_Tovik::Vand_ServerEntity_Tovik(u32 uGuid)
	: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(-1, uGuid), Vand_ServerEntity_Actor(uGuid),
	  Vand_ServerEntity_Player(uGuid),
	  m_iTovikballToggleControl(
		  (Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & PlayerUpgradeFlagsUnion::kuTovikballPermitted) ? 1 : 3)
{
	Classification = CLASSIFICATION;
	s_xList.Add(this);
}

Vand_ServerEntity_Tovik::~Vand_ServerEntity_Tovik() { s_xList.Remove(this); }

void Vand_ServerEntity_Tovik::ChangeBallState(VAND_TOVIK_STATE eBallState, bool bCheckResources)
{
	if (bCheckResources && ((eBallState == VAND_TOVIK_FAT_BALL && m_fTovikCalories <= 0.0f) ||
							(eBallState == VAND_TOVIK_GUMMI && m_fGummi <= 0.0f)))
		return;
	if (m_eBallState == VAND_TOVIK_HELIUM_BALL && eBallState != VAND_TOVIK_HELIUM_BALL)
		m_fHelium = 0.0f;
	m_eBallState = eBallState;
}

void Vand_ServerEntity_Tovik::SetTovikballToggleControlForAllToviks(s32 iMode)
{
	SetForAllToviks(&Vand_ServerEntity_Tovik::m_iTovikballToggleControl, iMode);
}

void Vand_ServerEntity_Tovik::SetTovikballSpeedControlForAllToviks(s32 iMode)
{
	SetForAllToviks(&Vand_ServerEntity_Tovik::m_iTovikballSpeedControl, iMode);
}

void Vand_ServerEntity_Tovik::SetTovikballCalorieControlForAllToviks(s32 iMode)
{
	SetForAllToviks(&Vand_ServerEntity_Tovik::m_iTovikballCalorieControl, iMode);
}
