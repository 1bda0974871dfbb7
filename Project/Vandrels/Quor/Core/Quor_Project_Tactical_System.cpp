#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

f32 Quor_Project_Tactical_System::s_fRouteRefreshDistance = 2.0f;
f32 Quor_Project_Tactical_System::s_fUnableToMoveDuration = 2.5f;
f32 Quor_Project_Tactical_System::s_fDefaultReachedTargetRange = 1.0f;
f32 Quor_Project_Tactical_System::s_fLadderPositionThreshold = 0.3f;
f32 Quor_Project_Tactical_System::s_fJumpPositionThreshold = 0.3f;
f32 Quor_Project_Tactical_System::s_fSwitchTargetTime = 8.0f;
u32 Quor_Project_Tactical_System::s_auTargetsBeingAttacked[kiMaxTargetsBeingAttacked] = {};
f32 Quor_Project_Tactical_System::s_afBeingAttackedTimers[kiMaxTargetsBeingAttacked] = {};
s32 Quor_Project_Tactical_System::s_iNumTargetGuids = 0;

namespace
{
constexpr f32 kfTwoPi = 6.2831853f;
constexpr f32 kfPi = 3.1415927f;

// Into [-pi, pi).
f32 WrapAngle(f32 fAngle)
{
	fAngle = std::fmod(fAngle, kfTwoPi);
	if (fAngle < -kfPi)
		fAngle += kfTwoPi;
	else if (fAngle >= kfPi)
		fAngle -= kfTwoPi;
	return fAngle;
}
} // namespace

void Quor_Project_Tactical_System::RotateToDirection(const Kelvo_Vector_3& xDirection, f32 fTimeslice, f32 fRotationsPerSec)
{
	Kelvo_Matrix_3x3 xOrientation;
	Kelvo_Maths::OrientationFromDirection(xOrientation, xDirection);
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(xOrientation);
	RotateToOrientation(xAngles, fTimeslice, fRotationsPerSec);
}

void Quor_Project_Tactical_System::RotateToOrientation(const Kelvo_Matrix_3x3& xOrientation, f32 fTimeslice,
													   f32 fRotationsPerSec)
{
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(xOrientation);
	RotateToOrientation(xAngles, fTimeslice, fRotationsPerSec);
}

void Quor_Project_Tactical_System::RotateToOrientation(const Kelvo_Euler_3& xOrientation, f32 fTimeslice,
													   f32 fRotationsPerSec)
{
	if (!m_pxBrain)
		return;
	if (fRotationsPerSec < 0.0f)
	{
		m_pxBrain->SetOrientation(xOrientation);
		return;
	}
	const f32 fCurrent = m_pxBrain->GetActorOrientation().Heading();
	const f32 fMaxTurn = kfTwoPi * fRotationsPerSec * fTimeslice;
	f32 fTurn = WrapAngle(xOrientation.y - fCurrent);
	fTurn = fTurn > fMaxTurn ? fMaxTurn : (fTurn < -fMaxTurn ? -fMaxTurn : fTurn);
	m_pxBrain->SetOrientation(Kelvo_Euler_3(0.0f, fCurrent + fTurn, 0.0f));
}

void Quor_Project_Tactical_System::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion;
}

void Quor_Project_Tactical_System::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const { rxStream << kiRecordVersion; }

void Quor_Project_Tactical_System::AllocateStaticArrays() { s_iNumTargetGuids = 0; }

void Quor_Project_Tactical_System::DeleteStaticArrays() { s_iNumTargetGuids = 0; }

void Quor_Project_Tactical_System::RegisterTargetBeingAttacked(u32 uTargetGuid, f32 fSeconds)
{
	for (s32 i = 0; i < s_iNumTargetGuids; ++i)
	{
		if (s_auTargetsBeingAttacked[i] == uTargetGuid)
		{
			s_afBeingAttackedTimers[i] = fSeconds;
			return;
		}
	}
	if (s_iNumTargetGuids >= kiMaxTargetsBeingAttacked)
		return;
	s_auTargetsBeingAttacked[s_iNumTargetGuids] = uTargetGuid;
	s_afBeingAttackedTimers[s_iNumTargetGuids] = fSeconds;
	++s_iNumTargetGuids;
}

void Quor_Project_Tactical_System::UnregisterTargetBeingAttacked(u32 uTargetGuid)
{
	for (s32 i = 0; i < s_iNumTargetGuids; ++i)
	{
		if (s_auTargetsBeingAttacked[i] != uTargetGuid)
			continue;
		for (s32 j = i + 1; j < s_iNumTargetGuids; ++j)
		{
			s_auTargetsBeingAttacked[j - 1] = s_auTargetsBeingAttacked[j];
			s_afBeingAttackedTimers[j - 1] = s_afBeingAttackedTimers[j];
		}
		--s_iNumTargetGuids;
		return;
	}
}

bool Quor_Project_Tactical_System::IsTargetBeingAttacked(u32 uTargetGuid)
{
	for (s32 i = 0; i < s_iNumTargetGuids; ++i)
		if (s_auTargetsBeingAttacked[i] == uTargetGuid)
			return true;
	return false;
}

// Entries are compacted as they expire, so every entry left is counted down once per call.
void Quor_Project_Tactical_System::UpdateTargetBeingAttackedTimers()
{
	s32 iKept = 0;
	for (s32 i = 0; i < s_iNumTargetGuids; ++i)
	{
		const f32 fLeft = s_afBeingAttackedTimers[i] - Kelvo_Timers::s_fGameTime;
		if (fLeft < 0.0f)
			continue;
		s_auTargetsBeingAttacked[iKept] = s_auTargetsBeingAttacked[i];
		s_afBeingAttackedTimers[iKept] = fLeft;
		++iKept;
	}
	s_iNumTargetGuids = iKept;
}
