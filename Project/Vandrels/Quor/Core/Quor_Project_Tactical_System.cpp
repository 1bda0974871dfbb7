#include "Project/Vandrels/Quor/Core/Quor_Project_Tactical_System.h"

#include <cmath>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Quor/Brains/Quor_Project_Brain.h"

f32 Quor_Project_Tactical_System::s_fRouteRefreshDistance = 2.0f;
f32 Quor_Project_Tactical_System::s_fUnableToMoveDuration = 2.5f;
f32 Quor_Project_Tactical_System::s_fDefaultReachedTargetRange = 1.0f;
f32 Quor_Project_Tactical_System::s_fLadderPositionThreshold = 0.3f;
f32 Quor_Project_Tactical_System::s_fJumpPositionThreshold = 0.3f;
f32 Quor_Project_Tactical_System::s_fSwitchTargetTime = 8.0f;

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
