// The client half's share of the hand-over between humans and buddies: the per-player melee console
// variables that follow the owner.
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

namespace
{
// Lets the melee metrics of a character be tuned from the console under the name of the player who
// owns it. One table drives both directions: adding registers a variable for each row, and
// removing builds the same names again and takes them away. The GUID used at registration is kept
// in between, because the names depend on it; NO_GUID there means that nothing is registered.
struct MeleeVar
{
	const char16_t* m_wszSuffix;
	// A pointer to member, so one constant table serves every character; it is applied to
	// m_xMetrics when the variable is added.
	f32 Vand_Player_Metrics::* m_pfField;
	f32 m_fMax;
};

// Each points into the character's own metrics; every one has the minimum 0.1.
constexpr MeleeVar kaxMeleeVars[] = {
	{u"NormalAttackDamage", &Vand_Player_Metrics::m_fNormalPunchDamage, 100.0f},
	{u"NormalAttackRange", &Vand_Player_Metrics::m_fNormalPunchRange, 10.0f},
	{u"NormalAttackHeight", &Vand_Player_Metrics::m_fNormalPunchHeight, 10.0f},
	{u"NormalAttackAngle", &Vand_Player_Metrics::m_fNormalPunchHalfAngle, 3.2f},
	{u"PowerAttackDamage", &Vand_Player_Metrics::m_fComboEndPunchDamage, 100.0f},
	{u"PowerAttackRange", &Vand_Player_Metrics::m_fComboEndPunchRange, 10.0f},
	{u"PowerAttackHeight", &Vand_Player_Metrics::m_fComboEndPunchHeight, 10.0f},
	{u"PowerAttackAngle", &Vand_Player_Metrics::m_fComboEndPunchHalfAngle, 3.2f},
	{u"UnblockableAttackDamage", &Vand_Player_Metrics::m_fComboEndJumpDamage, 100.0f},
	{u"UnblockableAttackRange", &Vand_Player_Metrics::m_fComboEndJumpRange, 10.0f},
	{u"UnblockableAttackHeight", &Vand_Player_Metrics::m_fComboEndJumpHeight, 10.0f},
	{u"UnblockableAttackAngle", &Vand_Player_Metrics::m_fComboEndJumpHalfAngle, 3.2f},
	{u"RadialAttackDamage", &Vand_Player_Metrics::m_fRadialAttackDamage, 100.0f},
	{u"RadialAttackRange", &Vand_Player_Metrics::m_fRadialAttackRange, 10.0f},
	{u"RadialAttackHeight", &Vand_Player_Metrics::m_fRadialAttackHeight, 10.0f},
	{u"JumpAttackDamage", &Vand_Player_Metrics::m_fJumpAttackDamage, 100.0f},
	{u"JumpAttackRange", &Vand_Player_Metrics::m_fJumpAttackRange, 10.0f},
	{u"JumpAttackHeight", &Vand_Player_Metrics::m_fJumpAttackHeight, 10.0f},
	{u"JumpAttackAngle", &Vand_Player_Metrics::m_fJumpAttackHalfAngle, 3.2f},
};
constexpr f32 kfMeleeVarMin = 0.1f;

// The full name of a variable for the owner: "Player1.Melee." for 1000, "Player2.Melee." for any
// other owner. The longest name has 37 characters.
struct MeleeVarName
{
	MeleeVarName(u32 uPlayerGuid, const char16_t* wszSuffix)
	{
		Kelvo_PrintfToBfr(m_awcName, u"Player%d.Melee.%s", kuMaxChars, true, uPlayerGuid == 1000 ? 1 : 2, wszSuffix);
	}
	// The prefix takes 14 characters and "UnblockableAttackDamage" 23, which with the terminator
	// makes 38. A longer suffix must still fit.
	static constexpr u32 kuMaxChars = 48;
	char16_t m_awcName[kuMaxChars];
};
} // namespace

void Vand_ClientEntity_Player::AddActivePlayerCommands(u32 uPlayerGuid)
{
	// Clears what an earlier owner left. Going from owner 1000 to 1001, the "Player1" names go
	// before the "Player2" names are added.
	RemoveActivePlayerCommands();
	for (const MeleeVar& rxVar : kaxMeleeVars)
		Kelvo_CommandConsole::AddVar(MeleeVarName(uPlayerGuid, rxVar.m_wszSuffix).m_awcName, &(m_xMetrics.*rxVar.m_pfField),
									 kfMeleeVarMin, rxVar.m_fMax, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	m_uActivePlayerCommandsGuid = uPlayerGuid;
}

void Vand_ClientEntity_Player::RemoveActivePlayerCommands()
{
	// Makes the call harmless when nothing is registered, so callers need not check.
	if (m_uActivePlayerCommandsGuid == NO_GUID)
		return;
	// Uses the GUID from registration and not m_uOwnerGUID, which TakeOwner has already changed by
	// the time it calls this.
	for (const MeleeVar& rxVar : kaxMeleeVars)
		Kelvo_CommandConsole::RemoveVar(MeleeVarName(m_uActivePlayerCommandsGuid, rxVar.m_wszSuffix).m_awcName);
	m_uActivePlayerCommandsGuid = NO_GUID;
}
