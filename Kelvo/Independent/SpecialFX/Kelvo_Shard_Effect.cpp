/*
 * Ages and moves the shards of one glass effect, fades it and picks the cameras it is drawn for.
 * Update gathers frame time until a step is due; Step then moves the shards, rebuilds the bounding
 * box and sets the fade or the finished flag. Render tests the sphere round that box, so it relies
 * on the box left by the last step or by the effect's creation.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard_Effect.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard_System.h"

Kelvo_Shard_Effect::~Kelvo_Shard_Effect()
{
	for (s32 i = 0; i < m_iNumberOfActiveShards; ++i)
		Kelvo_Shard_System::DeallocateShard(m_apxShards[i]);
	m_iNumberOfActiveShards = 0;
}

void Kelvo_Shard_Effect::Clear()
{
	for (s32 i = 0; i < m_iNumberOfActiveShards; ++i)
		Kelvo_Shard_System::DeallocateShard(m_apxShards[i]);
	m_iNumberOfActiveShards = 0;
	m_uFlags = 0;
	m_xBB.Reset();
	m_fAlphaOutTime = m_fTimeSinceLastUpdate = m_fAlpha = 0.0f;
	m_uColour = 0xFFFFFFFFu;
	m_iTextureIndex = -2;
	m_iHandle = -1;
}

void Kelvo_Shard_Effect::Update()
{
	const f32 t = m_fTimeSinceLastUpdate + Kelvo_Timers::s_fGameTime;
	m_fTimeSinceLastUpdate = t;
	// The threshold follows the time scale: at scale 0.5 a step is due after 0.02 s of game time.
	// At scale 0 it is 0, and the second test keeps a stopped clock from stepping.
	if (t < kfStep * Kelvo_Timers::s_fGameTimeScale || t == 0.0f)
		return;
	m_fTimeSinceLastUpdate = 0.0f;
	Step(t);
}

void Kelvo_Shard_Effect::Step(f32 dt)
{
	m_xBB.Reset();
	for (s32 i = 0; i < m_iNumberOfActiveShards;)
	{
		Kelvo_Shard& rxShard = *m_apxShards[i];
		if (rxShard.m_fTimeToStayStill <= 0.0f)
			rxShard.Move(dt);
		for (const Kelvo_Vector_3& rxCorner : rxShard.m_axVertices)
			m_xBB.Set(rxCorner);
		rxShard.m_fLifeTimeRemaining -= dt;
		rxShard.m_fTimeToStayStill -= dt;
		if (rxShard.m_fLifeTimeRemaining > 0.0f)
		{
			++i;
			continue;
		}
		Kelvo_Shard_System::DeallocateShard(&rxShard);
		// The last shard fills the gap and i stays put, so the moved shard gets its own turn in
		// this same step.
		m_apxShards[i] = m_apxShards[--m_iNumberOfActiveShards];
	}
	// Shards still listed have life above 0, so the division is reached only with a positive fade
	// time: a fade time of 1 with 0.25 s left gives 0.75.
	if (m_iNumberOfActiveShards == 0)
		m_uFlags |= kuFinished;
	else if (m_apxShards[0]->m_fLifeTimeRemaining < m_fAlphaOutTime)
		m_fAlpha = (m_fAlphaOutTime - m_apxShards[0]->m_fLifeTimeRemaining) / m_fAlphaOutTime;
}

void Kelvo_Shard_Effect::Render()
{
	const Kelvo_Vector_3 xMin(m_xBB.MinX, m_xBB.MinY, m_xBB.MinZ), xMax(m_xBB.MaxX, m_xBB.MaxY, m_xBB.MaxZ);
	const Kelvo_Vector_3 xCentre = (xMin + xMax) * 0.5f;
	const f32 fRadius = (xMax - xMin).Magnitude() * 0.5f;
	u8 ucMask = 0;
	for (s32 c = 0; c < Kelvo_Camera::GetNumberOfCameras() && u32(c) < Kelvo_Camera::kuNumberOfCameraSlots; ++c)
	{
		// InFrustum takes no camera index, so the camera has to be selected first.
		Kelvo_Camera::SetCameraIndex(u32(c));
		if (Kelvo_Camera::IsCameraActive(u32(c)) && Kelvo_Corona_System::InFrustum(xCentre, fRadius))
			ucMask |= Kelvo_Camera::s_ucCameraIndexBitFlag;
	}
	if (ucMask)
		Platform_Render(ucMask);
}
