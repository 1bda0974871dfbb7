/*
 * Small helpers for the hit reactions built on this class, each of which copes with a missing
 * owner. The direction d they take is the way the hit travels, so it points from the attacker
 * towards the owner.
 */
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Flinch.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"

namespace
{
constexpr f32 kfFromBehindDot = 0.5f;
constexpr f32 kfShortestTurnDirection = 0.9f;
} // namespace

bool Vand_Move_Flinch::OwnerIsStill() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	return pxOwner && !pxOwner->HasActorFlag(Vand_ClientEntity_Actor::kuIsFlinching);
}

void Vand_Move_Flinch::PlaySound() const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (m_pxSoundEvent && pxOwner)
		Kelvo_Sound_Event_System::PlayEvent(m_pxSoundEvent, nullptr, &pxOwner->GetCurrentPosition(), 1.0f);
}

bool Vand_Move_Flinch::IsFromBehind(const Kelvo_Vector_3& d) const
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	// A hit from behind travels the way the owner faces. For a d of length 1, 0.5 means within 60
	// degrees of the facing.
	return pxOwner && d * pxOwner->GetCurrentOrientation().GetColumn3() > kfFromBehindDot;
}

void Vand_Move_Flinch::TurnToAttacker(const Kelvo_Vector_3& d)
{
	const Vand_ClientEntity_Actor* pxOwner = GetOwner();
	if (!pxOwner)
		return;
	Kelvo_Vector_3 xFace(-d.x, 0.0f, -d.z);
	Kelvo_Matrix_3x3 xFacing = pxOwner->GetCurrentOrientation();
	// A steep hit says little about where the attacker stands: (0.3, -0.95, 0) has a flat length
	// of 0.3, so the present facing is kept.
	if (xFace.Magnitude() >= kfShortestTurnDirection)
	{
		xFace.Normalise();
		Kelvo_Maths::OrientationFromDirection(xFacing, xFace);
	}
	m_xTargetOrient = Kelvo_Quat(xFacing);
	m_xTargetPosition = pxOwner->GetCurrentPosition();
	// Set last, when both the target position and the orientation hold their values.
	SetMoveFlag(kuTargetPosAndOriSet, true);
}
