/*
 * Turns a move's ID back into a class name by searching a fixed table. The table is a
 * function-local static that GetMoveNames hands out as a pointer and a count, so it is ready by
 * the time the first lookup reads it. GetMoveNameFromHash walks it from the front and falls back
 * to a fixed text when no row matches. The lookup is static and uses neither an actor nor the
 * registry of moves, so an ID can be named even if no system has such a move registered.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Msg_Move.h"

namespace
{
// One row of the table. The rows here point to string literals, which last as long as the program,
// so a caller may keep the pointer it gets from the lookup and must not free it.
struct MoveName
{
	// This has to be the number AddMove files the move under and a start message carries in m_uID.
	// A row with another value is never found for its move, and the lookup reports that move as
	// unknown.
	u32 m_uID;
	const char* m_szName;
};

// Every move class the game knows. Most IDs are the hash of the class name; the jump moves share
// the second character's IDs, the pole moves hash their names without the underscore after "Pole", and
// five ladder moves and the non-player characters' jump and ladder mount have fixed IDs.
const MoveName* GetMoveNames(u32& ruCount)
{
	// Initialised once, even if two threads make the first call together. In each hashed row the
	// string given to Kelvo_GetHashID decides which ID matches, and the second string is only what
	// gets returned. The Vand_Move_Use row works because that move's constructor hashes the same
	// text; changing the text on one side alone breaks the match. Where the two strings differ,
	// the difference must stay: the hash of "Vand_Jorv_Move_Land" is reported as "Vand_Move_Land".
	// Rows with a number or a named constant must equal the ID their move registers with.
	static const MoveName s_axNames[] = {
		{Kelvo_GetHashID("Vand_Jorv_Move_Glide"), "Vand_Jorv_Move_Glide"},
		{Kelvo_GetHashID("Vand_Jorv_Move_GrappleFly"), "Vand_Jorv_Move_GrappleFly"},
		{Kelvo_GetHashID("Vand_Jorv_Move_GrappleThrow"), "Vand_Jorv_Move_GrappleThrow"},
		{Kelvo_GetHashID("Vand_Jorv_Move_GrappleThrowFall"), "Vand_Jorv_Move_GrappleThrowFall"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_Climb"), "Vand_Jorv_Move_WallClimb_Climb"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_EnterBottom"), "Vand_Jorv_Move_WallClimb_EnterBottom"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_EnterTop"), "Vand_Jorv_Move_WallClimb_EnterTop"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_ExitBottom"), "Vand_Jorv_Move_WallClimb_ExitBottom"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WallClimb_Rest"), "Vand_Jorv_Move_WallClimb_Rest"},
		{Kelvo_GetHashID("Vand_Jorv_Move_Wings"), "Vand_Jorv_Move_Wings"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WireGrab"), "Vand_Jorv_Move_WireGrab"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_ExitDrop"), "Vand_Jorv_Move_WireGrab_ExitDrop"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Forward"), "Vand_Jorv_Move_WireGrab_Forward"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Idle"), "Vand_Jorv_Move_WireGrab_Idle"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Mount"), "Vand_Jorv_Move_WireGrab_Mount"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Stop"), "Vand_Jorv_Move_WireGrab_Stop"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Turn_Left"), "Vand_Jorv_Move_WireGrab_Turn_Left"},
		{Kelvo_GetHashID("Vand_Jorv_Move_WireGrab_Turn_Right"), "Vand_Jorv_Move_WireGrab_Turn_Right"},
		{Kelvo_GetHashID("Vand_Move_AttractorStart"), "Vand_Move_AttractorStart"},
		{Kelvo_GetHashID("Vand_Move_Attractor_ExitJump"), "Vand_Move_Attractor_ExitJump"},
		{Kelvo_GetHashID("Vand_Move_Dazed"), "Vand_Move_Dazed"},
		{Kelvo_GetHashID("Vand_Move_DeathVolume"), "Vand_Move_DeathVolume"},
		{Kelvo_GetHashID("Vand_Move_GoBerserk"), "Vand_Move_GoBerserk"},
		{Kelvo_GetHashID("Vand_Move_HeavyFlinch"), "Vand_Move_HeavyFlinch"},
		{Kelvo_GetHashID("Vand_Move_JumpAttack"), "Vand_Move_JumpAttack"},
		{Kelvo_GetHashID("Vand_Move_KnockdownDazed"), "Vand_Move_KnockdownDazed"},
		{Kelvo_GetHashID("Vand_Move_KnockdownGetUp"), "Vand_Move_KnockdownGetUp"},
		{Kelvo_GetHashID("Vand_Move_KnockdownHitWall"), "Vand_Move_KnockdownHitWall"},
		{Kelvo_GetHashID("Vand_Move_KnockdownLand"), "Vand_Move_KnockdownLand"},
		{Kelvo_GetHashID("Vand_Move_LadderEnterJump"), "Vand_Move_LadderEnterJump"},
		{Kelvo_GetHashID("Vand_Move_LadderEnterTop"), "Vand_Move_LadderEnterTop"},
		{Kelvo_GetHashID("Vand_Move_LadderExitTop"), "Vand_Move_LadderExitTop"},
		{Kelvo_GetHashID("Vand_Move_LadderSlideStop"), "Vand_Move_LadderSlideStop"},
		{Kelvo_GetHashID("Vand_Move_LedgeCorner"), "Vand_Move_LedgeCorner"},
		{Kelvo_GetHashID("Vand_Move_LedgeEnterJump"), "Vand_Move_LedgeEnterJump"},
		{Kelvo_GetHashID("Vand_Move_LedgeEnterTop"), "Vand_Move_LedgeEnterTop"},
		{Kelvo_GetHashID("Vand_Move_LedgeExitTop"), "Vand_Move_LedgeExitTop"},
		{Kelvo_GetHashID("Vand_Move_LedgeMove"), "Vand_Move_LedgeMove"},
		{Kelvo_GetHashID("Vand_Move_LedgeRest"), "Vand_Move_LedgeRest"},
		{Kelvo_GetHashID("Vand_Move_LightFlinch"), "Vand_Move_LightFlinch"},
		{Kelvo_GetHashID("Vand_Move_MediumFlinch"), "Vand_Move_MediumFlinch"},
		{Kelvo_GetHashID("Vand_Move_Melee_Idle"), "Vand_Move_Melee_Idle"},
		{Kelvo_GetHashID("Vand_Move_Punch"), "Vand_Move_Punch"},
		{Kelvo_GetHashID("Vand_Move_Punch_Combo_2"), "Vand_Move_Punch_Combo_2"},
		{Kelvo_GetHashID("Vand_Move_Punch_Combo_2_RunExit"), "Vand_Move_Punch_Combo_2_RunExit"},
		{Kelvo_GetHashID("Vand_Move_Punch_Combo_3"), "Vand_Move_Punch_Combo_3"},
		{Kelvo_GetHashID("Vand_Move_Punch_Combo_Jump"), "Vand_Move_Punch_Combo_Jump"},
		{Kelvo_GetHashID("Vand_Move_Punch_RunExit"), "Vand_Move_Punch_RunExit"},
		{Kelvo_GetHashID("Vand_Move_Radial_Attack"), "Vand_Move_Radial_Attack"},
		{Kelvo_GetHashID("Vand_Move_ReviveBuddy"), "Vand_Move_ReviveBuddy"},
		{Kelvo_GetHashID("Vand_Move_SmallFall"), "Vand_Move_SmallFall"},
		{Kelvo_GetHashID("Vand_Move_Use"), "Vand_Move_Use"},
		{Kelvo_GetHashID("Vand_NPC_Move_BunnyAttack"), "Vand_NPC_Move_BunnyAttack"},
		{Kelvo_GetHashID("Vand_NPC_Move_BunnyReform"), "Vand_NPC_Move_BunnyReform"},
		{Kelvo_GetHashID("Vand_NPC_Move_BunnyShatter"), "Vand_NPC_Move_BunnyShatter"},
		{Kelvo_GetHashID("Vand_NPC_Move_BunnyShatterIdle"), "Vand_NPC_Move_BunnyShatterIdle"},
		{Kelvo_GetHashID("Vand_NPC_Move_DashAttackCharge"), "Vand_NPC_Move_DashAttackCharge"},
		{Kelvo_GetHashID("Vand_NPC_Move_DashAttackHit"), "Vand_NPC_Move_DashAttackHit"},
		{Kelvo_GetHashID("Vand_NPC_Move_DashAttackMiss"), "Vand_NPC_Move_DashAttackMiss"},
		{Kelvo_GetHashID("Vand_NPC_Move_DashAttackRun"), "Vand_NPC_Move_DashAttackRun"},
		{Kelvo_GetHashID("Vand_NPC_Move_Eat"), "Vand_NPC_Move_Eat"},
		{Kelvo_GetHashID("Vand_NPC_Move_FlyDamageMedium"), "Vand_NPC_Move_FlyDamageMedium"},
		{Kelvo_GetHashID("Vand_NPC_Move_HoverDamageHeavy"), "Vand_NPC_Move_HoverDamageHeavy"},
		{Kelvo_GetHashID("Vand_NPC_Move_HoverDamageMedium"), "Vand_NPC_Move_HoverDamageMedium"},
		{Kelvo_GetHashID("Vand_NPC_Move_HoverDamageRecover"), "Vand_NPC_Move_HoverDamageRecover"},
		{Vand_Msg_Move_Start::kuNPCJumpID, "Vand_NPC_Move_Jump"},
		{Kelvo_GetHashID("Vand_NPC_Move_LadderClimbDown"), "Vand_NPC_Move_LadderClimbDown"},
		{Kelvo_GetHashID("Vand_NPC_Move_LadderClimbUp"), "Vand_NPC_Move_LadderClimbUp"},
		{Vand_Msg_Move_Start::kuNPCLadderEnterID, "Vand_NPC_Move_LadderEnter"},
		{Kelvo_GetHashID("Vand_NPC_Move_LadderExit"), "Vand_NPC_Move_LadderExit"},
		{Kelvo_GetHashID("Vand_NPC_Move_Land"), "Vand_NPC_Move_Land"},
		{Kelvo_GetHashID("Vand_NPC_Move_MobAttack"), "Vand_NPC_Move_MobAttack"},
		{Kelvo_GetHashID("Vand_NPC_Move_MobBuild"), "Vand_NPC_Move_MobBuild"},
		{Kelvo_GetHashID("Vand_NPC_Move_Play_Anim"), "Vand_NPC_Move_Play_Anim"},
		{Kelvo_GetHashID("Vand_NPC_Move_Punch"), "Vand_NPC_Move_Punch"},
		{Kelvo_GetHashID("Vand_NPC_Move_Stunned"), "Vand_NPC_Move_Stunned"},
		{Kelvo_GetHashID("Vand_Jorv_Move_StartJump"), "Vand_Move_StartJump"},
		{Kelvo_GetHashID("Vand_Jorv_Move_Land"), "Vand_Move_Land"},
		{Kelvo_GetHashID("Vand_Jorv_Move_Falling"), "Vand_Move_Falling"},
		{Kelvo_GetHashID("Vand_Jorv_Move_InAirJump"), "Vand_Move_InAirJump"},
		{Kelvo_GetHashID("Vand_Move_PoleEnterBottom"), "Vand_Move_Pole_EnterBottom"},
		{Kelvo_GetHashID("Vand_Move_PoleEnterJump"), "Vand_Move_Pole_EnterJump"},
		{Kelvo_GetHashID("Vand_Move_PoleRest"), "Vand_Move_Pole_Rest"},
		{Kelvo_GetHashID("Vand_Move_PoleClimbUp"), "Vand_Move_Pole_ClimbUp"},
		{Kelvo_GetHashID("Vand_Move_PoleSlideDown"), "Vand_Move_Pole_SlideDown"},
		{Kelvo_GetHashID("Vand_Move_PoleSlideStop"), "Vand_Move_Pole_SlideStop"},
		{Kelvo_GetHashID("Vand_Move_PoleTurnLeft"), "Vand_Move_Pole_TurnLeft"},
		{Kelvo_GetHashID("Vand_Move_PoleTurnRight"), "Vand_Move_Pole_TurnRight"},
		{Kelvo_GetHashID("Vand_Move_PoleExitBottom"), "Vand_Move_Pole_ExitBottom"},
		{0x21B9C33Du, "Vand_Move_LadderEnter"},
		{0xA9EB0ACDu, "Vand_Move_LadderRest"},
		{0x998287B5u, "Vand_Move_LadderClimbUp"},
		{0x6C0D3338u, "Vand_Move_LadderSlideDown"},
		{0xFF811B02u, "Vand_Move_LadderExitBottom"},
	};
	// Taken from the array itself, so a new row needs no other edit. The division has to happen
	// here, where s_axNames is still an array, because the caller receives only a pointer. With
	// rows of 16 bytes, three rows would give 48 / 16 = 3.
	ruCount = u32(sizeof(s_axNames) / sizeof(s_axNames[0]));
	return s_axNames;
}
} // namespace

// A linear search, so the cost grows with the table and an unknown ID pays for a full pass. The
// comparison uses the ID alone: the hash of "Vand_Jorv_Move_Falling" yields "Vand_Move_Falling",
// while the hash of "Vand_Move_Falling" has no row of its own.
const char* Vand_Movement_System::GetMoveNameFromHash(u32 uID)
{
	u32 uCount = 0;
	const MoveName* pxNames = GetMoveNames(uCount);
	// The rows need no sorting, since the search does not depend on their order. Only if two rows
	// held the same ID would the order matter, and then the earlier one would be returned.
	for (u32 i = 0; i < uCount; ++i)
		if (pxNames[i].m_uID == uID)
			return pxNames[i].m_szName;
	// A literal and not null, so the result can be printed without a check. Zero gets no special
	// treatment and ends here like any other ID that no row holds.
	return "Unknown move";
}
