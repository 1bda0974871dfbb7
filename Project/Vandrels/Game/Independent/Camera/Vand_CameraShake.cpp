/*
 * Start records the parameters and the start time, and Update derives the current amplitude from
 * them. Apply then turns the orientation by that amplitude, so Update has to come first in each
 * frame. Both measure time from the same start, which keeps the waves and the fall-off in step.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraShake.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"

void Vand_CameraShake::Start(f32 fAmplitude, f32 fFrequency, f32 fDuration, u32 uSourceGuid, f32 fMaxDist)
{
	m_fAmplitude = fAmplitude;
	m_fInitialAmplitude = fAmplitude;
	m_fFrequency = fFrequency;
	m_fPreviousLocalScaledTime = Kelvo_Timers::s_fLocalScaledTime;
	m_fDuration = fDuration;
	m_uSourceGuid = uSourceGuid;
	m_fMaxDist = fMaxDist;
	m_xPosition = Kelvo_Maths::ZeroVector3;
	m_bActive = true;
}

void Vand_CameraShake::Start(f32 fAmplitude, f32 fFrequency, f32 fDuration, const Kelvo_Vector_3& xSourcePosition,
							 f32 fMaxDist)
{
	// Passing 999 keeps Update from looking for an entity. The position is stored afterwards
	// because this call zeroes it.
	Start(fAmplitude, fFrequency, fDuration, kuPositionSource, fMaxDist);
	m_xPosition = xSourcePosition;
}

void Vand_CameraShake::Update(const Kelvo_Vector_3* pxCameraPos)
{
	if (!m_bActive)
		return;
	if (m_fDuration > 0.0f)
	{
		const f32 fElapsed = Kelvo_Timers::s_fLocalScaledTime - m_fPreviousLocalScaledTime;
		// Worked from the initial amplitude each time, so fall-offs do not compound: 0.2 over 2
		// seconds is 0.15 after half a second.
		m_fAmplitude = m_fInitialAmplitude * (1.0f - fElapsed / m_fDuration);
		if (fElapsed > m_fDuration)
			m_bActive = false;
	}
	else
		m_fAmplitude = m_fInitialAmplitude;
	if (m_fMaxDist > 0.0f)
	{
		// A source entity that is gone leaves the shake at its last known position.
		if (m_uSourceGuid != kuPositionSource)
		{
			if (const Kelvo_Entity_Renderable* pxSource = Kelvo_Entity_Renderable::FindEntity(m_uSourceGuid))
				m_xPosition = pxSource->GetCurrentPosition();
		}
		const f32 fDistance = (m_xPosition - *pxCameraPos).Magnitude();
		// At 5 metres of 20 three quarters remain. Beyond 20 the factor is negative and is clamped
		// to 0 below, but the shake stays active and is felt again if the camera comes closer.
		m_fAmplitude *= 1.0f - fDistance / m_fMaxDist;
	}
	if (m_fAmplitude < 0.0f)
		m_fAmplitude = 0.0f;
}

void Vand_CameraShake::Apply(Kelvo_Matrix_3x3* pxOrientation) const
{
	if (!m_bActive)
		return;
	const f32 t = Kelvo_Timers::s_fLocalScaledTime - m_fPreviousLocalScaledTime;
	const f32 A = m_fAmplitude;
	const f32 F = m_fFrequency;
	const Kelvo_Euler_3 xWaves(A * Kelvo_Maths::Sine(F * t),
							   kfSecondWaveAmplitude * A * Kelvo_Maths::Sine(kfSecondWaveFrequency * F * t),
							   kfThirdWaveAmplitude * A * Kelvo_Maths::Sine(kfThirdWaveFrequency * F * t));
	Kelvo_Matrix_3x3 xRotation;
	xWaves.ToMatrix(xRotation);
	*pxOrientation = *pxOrientation * xRotation;
}
