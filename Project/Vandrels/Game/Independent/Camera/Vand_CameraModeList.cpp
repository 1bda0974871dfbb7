/*
 * Holds the blended camera modes and the debug camera, and reduces the blended ones to one
 * position, look-at point and field of view. AddNewMode or TrySwapModes decides which mode is in
 * front, UpdateInterpolation shifts weight from the others to it, and the getters sum the slots by
 * weight. Weights are stored in the modes themselves, so moving a pointer between slots moves its
 * weight too.
 */
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraModeList.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_DebugFlyCam.h"

Vand_CameraModeList::~Vand_CameraModeList() { Reset(); }

void Vand_CameraModeList::DeleteSlot(s32 iSlot)
{
	delete m_apxMode[iSlot];
	// Update, the getters and the debug toggle all take a non-null slot as a live mode, so the
	// pointer must be cleared with the delete.
	m_apxMode[iSlot] = nullptr;
}

void Vand_CameraModeList::Reset()
{
	for (s32 i = 0; i < kiNumSlots; ++i)
		DeleteSlot(i);
	m_iNumActiveBlendedModes = 0;
}

void Vand_CameraModeList::ResetBlended(bool bKeepFront)
{
	for (s32 i = bKeepFront ? 1 : 0; i < kiMaxBlendedModes; ++i)
		DeleteSlot(i);
	// Without bKeepFront slot 0 has just been emptied, so the count becomes 0. The debug slot lies
	// past the loop's end and survives.
	m_iNumActiveBlendedModes = m_apxMode[0] ? 1 : 0;
	if (m_apxMode[0])
		m_apxMode[0]->m_fInterpolationWeight = 1.0f;
}

void Vand_CameraModeList::Update()
{
	for (Vand_CameraMode* pxMode : m_apxMode)
	{
		if (!pxMode)
			continue;
		// The target comes first because modes such as the fixed-angle and rail cameras place
		// themselves from it in their Update.
		pxMode->UpdateTargetPosOrient();
		pxMode->Update();
	}
}

void Vand_CameraModeList::ToggleDebugFlyCam()
{
	if (m_apxMode[kiDebugSlot])
		DeleteSlot(kiDebugSlot);
	else
		m_apxMode[kiDebugSlot] = new (std::nothrow) Vand_CameraMode_DebugFlyCam(*m_pxParent);
}

bool Vand_CameraModeList::TrySwapModes(u32 uVolumeGuid, bool bInterpolate)
{
	if (!bInterpolate || m_iNumActiveBlendedModes < 2 || !m_apxMode[0])
		return false;
	for (s32 i = 1; i < m_iNumActiveBlendedModes; ++i)
	{
		if (m_apxMode[i] && m_apxMode[i]->m_uCameraVolumeGuid == uVolumeGuid)
		{
			// Only the two pointers change places, so the weights still add up to 1. With weights
			// 0.7 and 0.3, the returning mode leads at 0.3 and grows from there without a jump.
			Vand_CameraMode* pxFront = m_apxMode[0];
			m_apxMode[0] = m_apxMode[i];
			m_apxMode[i] = pxFront;
			return true;
		}
	}
	return false;
}

void Vand_CameraModeList::AddNewMode(Vand_CameraMode* pxMode, bool bInterpolate)
{
	if (!pxMode)
		return;
	if (!bInterpolate || m_iNumActiveBlendedModes == 0)
	{
		// A cut, and a blend into an empty list (there is nothing to blend from): the new mode alone,
		// with the weight it was made with, 1.
		ResetBlended(false);
		m_apxMode[0] = pxMode;
		m_iNumActiveBlendedModes = 1;
		return;
	}
	f32 fWeight = 0.0f;
	if (m_iNumActiveBlendedModes == kiMaxBlendedModes)
	{
		// Handing the dropped mode's weight to the new one keeps the sum at 1: 0.4, 0.3, 0.2, 0.1
		// becomes 0.1, 0.4, 0.3, 0.2.
		fWeight = m_apxMode[kiMaxBlendedModes - 1]->m_fInterpolationWeight;
		DeleteSlot(kiMaxBlendedModes - 1);
		m_iNumActiveBlendedModes = kiMaxBlendedModes - 1;
	}
	// Runs from the top down so that each pointer is copied before it is overwritten. The last
	// slot is already empty here, either just deleted or never filled, so no mode is lost.
	for (s32 i = kiMaxBlendedModes - 1; i > 0; --i)
		m_apxMode[i] = m_apxMode[i - 1];
	m_apxMode[0] = pxMode;
	pxMode->m_fInterpolationWeight = fWeight;
	++m_iNumActiveBlendedModes;
}

void Vand_CameraModeList::UpdateInterpolation(f32 fBlendTime)
{
	Vand_CameraMode* pxFront = m_apxMode[0];
	if (!pxFront || pxFront->m_fInterpolationWeight >= 1.0f)
		return;
	// A blend of no time (or less, from a volume's data) is a cut to the front mode: a frame of time 0
	// would otherwise take its step as 0 / 0.
	const f32 fOld = pxFront->m_fInterpolationWeight;
	const f32 fNew = fBlendTime > 0.0f ? fOld + Kelvo_Timers::s_fFrameTime / fBlendTime : 1.0f;
	if (fNew >= 1.0f)
	{
		ResetBlended(true);
		return;
	}
	// Scales the older weights to fill what the front leaves. Going from 0.5 to 0.75 gives a
	// factor of 0.5, so 0.3 and 0.2 become 0.15 and 0.1. The early return for a weight of 1 keeps
	// the divisor above 0.
	const f32 fShrink = (1.0f - fNew) / (1.0f - fOld);
	for (s32 i = 1; i < kiMaxBlendedModes; ++i)
	{
		if (m_apxMode[i])
			m_apxMode[i]->m_fInterpolationWeight *= fShrink;
	}
	pxFront->m_fInterpolationWeight = fNew;
}

void Vand_CameraModeList::GetInterpolatedPosition(Kelvo_Vector_3& xPosition) const
{
	xPosition = Kelvo_Maths::ZeroVector3;
	for (s32 i = 0; i < kiMaxBlendedModes; ++i)
	{
		if (const Vand_CameraMode* pxMode = m_apxMode[i])
			xPosition += pxMode->m_xCameraPosition * pxMode->m_fInterpolationWeight;
	}
}

void Vand_CameraModeList::GetInterpolatedLookAtPosition(Kelvo_Vector_3& xPosition) const
{
	xPosition = Kelvo_Maths::ZeroVector3;
	for (s32 i = 0; i < kiMaxBlendedModes; ++i)
	{
		if (const Vand_CameraMode* pxMode = m_apxMode[i])
			xPosition += pxMode->GetLookAtPoint() * pxMode->m_fInterpolationWeight;
	}
}

void Vand_CameraModeList::GetInterpolatedFOV(f32& fFOV, bool& bForceFOV) const
{
	fFOV = 0.0f;
	bForceFOV = false;
	const f32 fReference = m_apxMode[0] ? m_apxMode[0]->GetFOV() : 0.0f;
	for (s32 i = 0; i < kiMaxBlendedModes; ++i)
	{
		const Vand_CameraMode* pxMode = m_apxMode[i];
		if (!pxMode)
			continue;
		const f32 f = pxMode->GetFOV();
		fFOV += f * pxMode->m_fInterpolationWeight;
		if (f != fReference && pxMode->m_fInterpolationWeight > 0.0f)
			bForceFOV = true;
	}
}
