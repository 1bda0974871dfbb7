// The client player's developer aids: bringing every friendly character to the player on a square
// spiral ("Player.TeleportFriendliesToMe"), and the movement figures and animation tree as debug text
// ("Player.ShowStats", "Player.ShowAnims", "Player.ShowAttachments").
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"

namespace
{
constexpr u32 kuMetricsColumn = 3;
constexpr u32 kuMetricsFirstRow = 12;
constexpr u32 kuMetricsColour = 0xFFFFFFFFu;

// One teleport run's walk outwards: each friendly takes the current point, then the point steps one
// metre along the direction, which turns a quarter at the end of each leg.
struct TeleportSpiral
{
	Kelvo_Vector_3 m_xPoint;
	f32 m_fDeltaX = 1.0f;
	f32 m_fDeltaZ = 0.0f;
	// Friendlies per leg. It grows by 2 after every fourth leg, so the rings hold 8, 16, 24 places
	// and close around the player's own spot, which is not used.
	s32 m_iLegLength = 2;
	// Place within the current leg, counted from 1 because the starting point is already the first
	// place of the first leg.
	s32 m_iSteps = 1;
	s32 m_iTurns = 0;
};
} // namespace

// Steps the direction through +Z, +X, -Z, -X and back to +Z. The exact float tests hold because
// the pair is only ever assigned 0, 1 and -1; any other pair would come back unchanged, and the
// spiral would run on in a straight line.
void Vand_ClientEntity_Player::AdjustTeleportDeltas(f32& rfDeltaX, f32& rfDeltaZ)
{
	if (rfDeltaX == 0.0f && rfDeltaZ == 1.0f)
	{
		rfDeltaX = 1.0f;
		rfDeltaZ = 0.0f;
	}
	else if (rfDeltaX == 1.0f && rfDeltaZ == 0.0f)
	{
		rfDeltaX = 0.0f;
		rfDeltaZ = -1.0f;
	}
	else if (rfDeltaX == 0.0f && rfDeltaZ == -1.0f)
	{
		rfDeltaX = -1.0f;
		rfDeltaZ = 0.0f;
	}
	else if (rfDeltaX == -1.0f && rfDeltaZ == 0.0f)
	{
		rfDeltaX = 0.0f;
		rfDeltaZ = 1.0f;
	}
}

// Update calls this while the request flag is set. As (x, z) offsets from the player, the first
// eight friendlies land on (0,1), (1,1), (1,0), (1,-1), (0,-1), (-1,-1), (-1,0) and (-1,1); the
// ninth opens the next ring at (-1,2).
void Vand_ClientEntity_Player::TeleportFriendlies()
{
	TeleportSpiral xSpiral;
	// One metre up (Y points down) and one along +Z from the player.
	xSpiral.m_xPoint = GetCurrentPosition() + Kelvo_Vector_3(0.0f, -1.0f, 1.0f);
	const Kelvo_Matrix_3x3 xOrientation = GetCurrentOrientation();

	// The client and server halves share the process, so the player moves the server actors itself.
	auto fnPlace = [&xSpiral, &xOrientation](Vand_ServerActor_NPC* pxActor) {
		pxActor->TeleportTo(xSpiral.m_xPoint, xOrientation, true);
		if (xSpiral.m_iSteps == xSpiral.m_iLegLength)
		{
			++xSpiral.m_iTurns;
			if (xSpiral.m_iTurns == 4)
			{
				// The ring is full, so the point steps once more along the old direction before
				// turning: from (-1,1) to (-1,2). Turning first would lead to (0,1), which the
				// first friendly already holds.
				xSpiral.m_xPoint += Kelvo_Vector_3(xSpiral.m_fDeltaX, 0.0f, xSpiral.m_fDeltaZ);
				AdjustTeleportDeltas(xSpiral.m_fDeltaX, xSpiral.m_fDeltaZ);
				xSpiral.m_iTurns = 0;
				xSpiral.m_iLegLength += 2;
			}
			else
			{
				// Inside a ring the turn comes first, so the corner just filled is left along the
				// new leg: from (1,1) to (1,0).
				AdjustTeleportDeltas(xSpiral.m_fDeltaX, xSpiral.m_fDeltaZ);
				xSpiral.m_xPoint += Kelvo_Vector_3(xSpiral.m_fDeltaX, 0.0f, xSpiral.m_fDeltaZ);
			}
			// The increment below brings this to 1, so the point just reached counts as the first
			// place of the new leg.
			xSpiral.m_iSteps = 0;
		}
		else
			xSpiral.m_xPoint += Kelvo_Vector_3(xSpiral.m_fDeltaX, 0.0f, xSpiral.m_fDeltaZ);
		++xSpiral.m_iSteps;
	};
	// The walks guard the lists: an actor removed by its teleport is freed when the walk ends.
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xBuddies); !xIt.Done(); xIt.Next())
		if (xIt.GetCurrent()->IsActive())
			fnPlace(xIt.GetCurrent());
	// The same spiral carries on from where the buddies ended, so the two groups don't overlap.
	// Unlike the buddies, these are moved whether active or not.
	for (Kelvo_Hashed_List_It<Vand_ServerActor_NPC> xIt(Vand_ServerActor_NPC::s_xMob); !xIt.Done(); xIt.Next())
		fnPlace(xIt.GetCurrent());

	// Without this the friendlies would be pulled back to the player every frame. Update returns
	// early in dance mode, so a request made then stays set until that mode ends.
	s_bTeleportFriendliesToMe = false;
}

// Runs after UpdateDynamics in the frame, so it shows the heading and velocity just handed to the
// body. The sections share one row counter and stack downwards, whichever of them are switched on.
void Vand_ClientEntity_Player::UpdateMetrics()
{
	u32 uRow = kuMetricsFirstRow;
	u32 uCol = kuMetricsColumn;
	if (s_bShowStats)
	{
		Kelvo_Vector_3 xVelocity;
		GetCurrentVelocity(xVelocity);
		const Kelvo_Vector_3& xPosition = GetCurrentPosition();
		// Stays zero without a body, so the velocity lines still print.
		Kelvo_Vector_3 xLinear(0.0f, 0.0f, 0.0f);
		if (m_pxDynamicObject)
		{
			Kelvo_Vector_3 xAngular;
			m_pxDynamicObject->GetVelocities(xLinear, xAngular);
		}
		// Dropping Y leaves the speed over the ground, whichever way the character faces: (3, 5,
		// 4) shows as 5.0.
		const Kelvo_Vector_3 xFlat(xLinear.x, 0.0f, xLinear.z);
		const Vand_Move* pxMove = m_pxMovementSystem ? m_pxMovementSystem->GetCurrentMove() : nullptr;

		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Player Health %.0f / %.0f", m_fHealth,
									  m_fInitialHealth);
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Requested Player Speed %1.1f",
									  xVelocity.Magnitude());
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Player pos (%1.1f, %1.1f, %1.1f)", xPosition.x,
									  xPosition.y, xPosition.z);
		// The heading is in radians.
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Player Ori (%1.1f)", m_fOrientY);
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0,
									  "Actual Player Linear Velocity %+1.1f %+1.1f %+1.1f", xLinear.x, xLinear.y, xLinear.z);
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Actual Player Forward Speed %1.1f",
									  xFlat.Magnitude());
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Last Player Jump Height %1.1f", m_fLastJumpHeight);
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Last Player Jump Distance %1.1f",
									  m_fLastJumpDistance);
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Last Player In Air Jump Height %1.1f",
									  m_fLastInAirJumpHeight);
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Last Player In Air Jump Distance %1.1f",
									  m_fLastInAirJumpDistance);
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Move: %s", pxMove ? pxMove->GetName() : "None");
		// The second component is the world Z speed, not a height. UpdatePlayerCommandData sets
		// the pair only during a velocity-based move, so at other times the last request remains
		// on show.
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Requested Air Speed: %f (%f, %f)",
									  m_xRequestedAirVel.Magnitude(), m_xRequestedAirVel.x, m_xRequestedAirVel.y);
		if (m_pxDynamicObject)
			Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "IsInContactWithFloor: %s",
										  m_pxDynamicObject->IsInContactWithFloor() ? "True" : "False");
	}

	const Kelvo_Animation* pxAnim = GetCurrentAnim();
	if (s_bShowAnims && pxAnim)
	{
		// Leaves a gap below the figures. With a body they fill rows 12 to 24, so the heading
		// lands on row 27; with the figures off it lands on row 14.
		uRow += 2;
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "Animation");
		Kelvo_DebugText::AddTextBlock(uCol, uRow++, kuMetricsColour, 0, "---------");
		pxAnim->m_xRootControllerGroup.PrintDebugInfo(uRow, uCol);
	}
	if (s_bShowAttachments && pxAnim)
		pxAnim->PrintDebugInfo(uCol, uRow);
}
