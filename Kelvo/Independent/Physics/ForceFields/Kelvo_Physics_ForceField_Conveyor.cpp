/*
 * Moves bodies that overlap an oriented box and draws that box for debugging. Update narrows the
 * bodies with a broadphase query, confirms each against the box itself, then shifts and wakes it.
 * The debug streaks keep no state: each start is recomputed from its index and the time, so the
 * drawing never affects the simulation.
 */
#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField_Conveyor.h"

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugLineRender.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_Query.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Broadphase_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"

namespace
{
const f32 kfStreakLength = 0.1f;

// A fixed integer mixing sequence that scatters the streaks and picks their colours.
u32 Mix(u32 x)
{
	x = (x + 0x7F4A7C15u) * 0x9E3779B1u;
	x ^= x >> 15;
	x *= 0x85EBCA77u;
	x ^= x >> 13;
	return x;
}

// A coordinate brought back into [-h, h] by a modulo over the box's width.
f32 Wrap(f32 f, f32 h)
{
	// Written as a negation so that a NaN half size, like a flat side, gives 0 instead of a modulo
	// by zero.
	if (!(h > 0.0f))
		return 0.0f;
	// fmod keeps the sign of its first argument, hence the correction below. With h = 1, 2.5 gives
	// 1.5 and then 0.5; -2.5 gives -1.5, is raised to 0.5 and ends at -0.5.
	f32 fInside = std::fmod(f + h, 2.0f * h);
	if (fInside < 0.0f)
		fInside += 2.0f * h;
	return fInside - h;
}

// The low 16 bits as a fraction in [0, 1): 0x8000 gives 0.5, and 1 is never reached.
f32 Fraction(u32 uBits) { return static_cast<f32>(uBits & 0xFFFFu) / 65536.0f; }
} // namespace

Kelvo_Physics_ForceField_Conveyor::Kelvo_Physics_ForceField_Conveyor(const Kelvo_AVector3& xVelocity,
																	 const Kelvo_OBB& xVolume)
	: m_xOBB(xVolume), m_xVelocity(xVelocity)
{
}

void Kelvo_Physics_ForceField_Conveyor::Update()
{
	Kelvo_Physics_Broadphase_Query xQuery;
	xQuery.MakeQuery(Kelvo_Physics_Broadphase_System::GetAxisAlignedBox(m_xOBB), false, false, true, true);
	const Kelvo_AVector3 d = m_xVelocity * Kelvo_Physics_System::GetTimeSlice();
	for (const Kelvo_Physics_Broadphase_Entry* px = xQuery.GetFirstEntry(); px; px = px->GetNextEntry())
	{
		Kelvo_Physics_RigidBodyInstance* pxBody = px->GetInstance();
		// The query compared axis-aligned boxes only, so a body near a corner of a turned conveyor
		// may be listed without touching it.
		if (!m_xOBB.Intersects(Kelvo_Physics_Broadphase_System::GetBodyOBB(pxBody)))
			continue;
		pxBody->SetPosition(pxBody->GetRenderingPosition() + d);
		pxBody->WakeUp();
	}
}

Kelvo_AVector3 Kelvo_Physics_ForceField_Conveyor::StreakStart(u32 i, f32 fTime) const
{
	const Kelvo_AVector3& h = m_xOBB.m_xHalfExtents;
	const u32 uX = Mix(i), uY = Mix(uX), uZ = Mix(uY);
	Kelvo_AVector3 xLocal((Fraction(uX) * 2.0f - 1.0f) * h.m_fX, (Fraction(uY) * 2.0f - 1.0f) * h.m_fY,
						  (Fraction(uZ) * 2.0f - 1.0f) * h.m_fZ);
	// The velocity is turned into the box's own axes, where the wrapping is done. The factor makes
	// streaks drift at half the conveyor's speed.
	xLocal += m_xOBB.m_xOrientation.ApplyTranspose(m_xVelocity) * (0.5f * fTime);
	xLocal.Set(Wrap(xLocal.m_fX, h.m_fX), Wrap(xLocal.m_fY, h.m_fY), Wrap(xLocal.m_fZ, h.m_fZ));
	return xLocal * m_xOBB.m_xOrientation + m_xOBB.m_xCentre;
}

void Kelvo_Physics_ForceField_Conveyor::DebugRender()
{
	Kelvo_DebugLineRender_LineSet* pxLines = Kelvo_DebugLineRender::s_pxOneShotLineSet;
	if (!pxLines)
		return;
	const Kelvo_AVector3& h = m_xOBB.m_xHalfExtents;
	Kelvo_Matrix_3x3 xOrientation;
	m_xOBB.m_xOrientation.ToMat3(xOrientation);
	pxLines->AddBoundingBox(Kelvo_Bounding_Box(-h.m_fX, h.m_fX, -h.m_fY, h.m_fY, -h.m_fZ, h.m_fZ),
							m_xOBB.m_xCentre.ToVector3(), xOrientation, kuBoxColour);
	Kelvo_AVector3 xDirection = m_xVelocity;
	xDirection.Normalise();
	for (u32 i = 0; i < kuNumberOfStreaks; ++i)
	{
		const Kelvo_AVector3 xStart = StreakStart(i, Kelvo_Timers::s_fLocalScaledTime);
		// Colours use seeds 100 to 199, apart from the 0 to 99 that start the positions; the top
		// byte is forced to full.
		pxLines->AddLine(xStart.ToVector3(), (xStart + xDirection * kfStreakLength).ToVector3(),
						 0xFF000000u | (Mix(i + kuNumberOfStreaks) & 0x00FFFFFFu));
	}
}
