/*
 * Decides which cameras see an effect and moves the particles of its emitters. SetBoundingBox
 * supplies the box that GetCameraFlags tests first against the modules and then against each
 * camera's view, with the answer cached for the frame; RenderParticles asks it before drawing. The
 * particle step is separate from visibility: the member UpdateParticles gathers the effect's
 * plane, gravity point and scale, and the static one applies them to the particles in a fixed
 * order.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"

Kelvo_PFX_Effect::Kelvo_PFX_Effect(u16 usFlags) : m_usPFXFlags(usFlags)
{
	Kelvo_PFX_System::s_xHandler.RegisterEffect(this, Kelvo_PFX_System::s_uNextEffectID++);
}

void Kelvo_PFX_Effect::SetBoundingBox(const Kelvo_Bounding_Box& rxBB)
{
	// An unchanged box keeps its module list, so an effect that stands still does not walk the
	// module tree again. The comparison is exact, so the smallest movement counts as a change.
	if (m_bBoundingBoxValid && rxBB.MinX == m_xBB.MinX && rxBB.MaxX == m_xBB.MaxX && rxBB.MinY == m_xBB.MinY && rxBB.MaxY == m_xBB.MaxY &&
		rxBB.MinZ == m_xBB.MinZ && rxBB.MaxZ == m_xBB.MaxZ)
		return;
	m_xBB = rxBB;
	const f32 fX = rxBB.MaxX - rxBB.MinX, fY = rxBB.MaxY - rxBB.MinY, fZ = rxBB.MaxZ - rxBB.MinZ;
	m_fBoundingRadius = 0.5f * std::sqrt(fX * fX + fY * fY + fZ * fZ);
	// The cached flags may already carry this frame's stamp, so it is cleared to have the new box
	// tested in the same frame.
	m_uCameraFlagsFrameStamp = 0;
	m_bModuleListValid = false;
	m_bBoundingBoxValid = true;
}

u8 Kelvo_PFX_Effect::GetCameraFlags(bool bUseFrustum)
{
	const u32 F = Kelvo_Timers::s_uFrameNumber;
	if (m_uCameraFlagsFrameStamp == F)
		return bUseFrustum ? m_ucCameraFlags : m_ucCameraFlagsIgnoringFrustum;
	// No stamp is written on this path, so a box set later in the same frame is still tested.
	if (!m_bBoundingBoxValid)
		return 0;
	if (F == m_uRestartFrameNumber)
	{
		m_uRestartFrameNumber = 0;
		m_bAbandonModuleList = false;
	}
	Kelvo_Module_Handler& rxModules = Kelvo_Module_System::s_xHandler;
	const bool bIgnoreModules = (m_usPFXFlags & kusIgnoreModuleLinking) != 0;
	// The list filled by the thirtieth walk still serves its own frame. It is dropped here on the
	// next call, which sends the camera loop to the staggered search.
	if (m_bAbandonModuleList)
		m_bModuleListValid = false;
	else if (!bIgnoreModules && !m_bModuleListValid)
	{
		rxModules.SetLengthOfVariableLengthCullingList(16);
		rxModules.TestModuleTree(m_xBB, Kelvo_Module_System::VariableLengthCullingListCallback);
		// When this returns false the list stays invalid: the loop below uses the staggered
		// search, and the tree is walked again in the next frame that asks.
		m_bModuleListValid = rxModules.FillVariableLengthModuleList(m_ausModuleList);
		// A box that changes every frame would walk the tree every frame: after 30 such walks the
		// effect falls back on the staggered search for 1200 frames.
		if (F == m_uPrevCalcFrameNumber + 1 && ++m_uCalcInSuccession == 30)
		{
			m_uRestartFrameNumber = F + 1200;
			m_uCalcInSuccession = 0;
			m_bAbandonModuleList = true;
		}
		m_uPrevCalcFrameNumber = F;
	}

	// The staggered search needs last time's answer, because in seven frames of eight it only
	// repeats the old bit. An effect with id 13 searches in frames 5, 13, 21 and so on, since 13 %
	// 8 is 5, so effects with successive ids spread their searches over the frames.
	const u8 ucOldIgnoringFrustum = m_ucCameraFlagsIgnoringFrustum;
	m_ucCameraFlags = m_ucCameraFlagsIgnoringFrustum = 0;
	const Kelvo_Vector_3 xBoxCentre((m_xBB.MinX + m_xBB.MaxX) * 0.5f, (m_xBB.MinY + m_xBB.MaxY) * 0.5f, (m_xBB.MinZ + m_xBB.MaxZ) * 0.5f);
	for (s32 i = 0; i < Kelvo_Camera::GetNumberOfCameras() && u32(i) < Kelvo_Camera::kuNumberOfCameraSlots; ++i)
	{
		Kelvo_Camera::SetCameraIndex(u32(i));
		const u8 ucBit = u8(1u << i);
		// The low four flag bits choose the cameras allowed to see the effect, so flags without
		// any of them hide it from every camera.
		if (!Kelvo_Camera::IsCameraActive(u32(i)) || !(m_usPFXFlags & ucBit))
			continue;
		bool bSeen = false;
		if (bIgnoreModules)
			bSeen = true;
		else if (m_bModuleListValid)
		{
			// The list ends at 0xFFFF or after 16 entries. Each index is checked against the
			// module count before it is used to read the render list.
			if (rxModules.RenderList)
				for (u32 k = 0; k < 16 && m_ausModuleList[k] != 0xFFFF && !bSeen; ++k)
					bSeen = m_ausModuleList[k] < u32(rxModules.NumberOfModules) && (rxModules.RenderList[m_ausModuleList[k]] & ucBit);
		}
		else if (F % 8 == m_uEffectID % 8)
			bSeen = rxModules.DoesBBIntersectVisibleModule(m_xBB, &m_iLastKnownModule[i]);
		else
			bSeen = (ucOldIgnoringFrustum & ucBit) != 0;
		if (!bSeen)
			continue;
		m_ucCameraFlagsIgnoringFrustum |= ucBit;
		// A sky-box effect's box is relative to the camera, so the camera's position is added
		// before the view test.
		const Kelvo_Vector_3 xCentre = (m_usPFXFlags & kusSkybox) ? xBoxCentre + Kelvo_Camera::GetPosition() : xBoxCentre;
		if (Kelvo_Camera::IsSphereInView(xCentre, m_fBoundingRadius))
			m_ucCameraFlags |= ucBit;
	}
	m_uCameraFlagsFrameStamp = F;
	return bUseFrustum ? m_ucCameraFlags : m_ucCameraFlagsIgnoringFrustum;
}

void Kelvo_PFX_Effect::UpdateParticles(Kelvo_PFX_Particle* pxParticles, u32 uNumParticles, const Kelvo_PFX_Source_Template* pxSourceTemplate,
									   const Kelvo_PFX_Particle_Template* pxPcleTemp) const
{
	if (!uNumParticles)
		return;
	typedef Kelvo_PFX_Source_Template T;
	Kelvo_Vector_3 xCollisionPosition(0.0f, 0.0f, 0.0f), xCollisionDirection(0.0f, 0.0f, 0.0f), xGravityPosition(0.0f, 0.0f, 0.0f);
	// The effect is asked for its plane or gravity point only when the source uses one. The zero
	// vectors are mere placeholders, not read when the matching bool is false.
	const bool bCollide = pxSourceTemplate->HasFlag(T::kuUseParticleDynamics) && GetCollisionPlane(&xCollisionPosition, &xCollisionDirection);
	const bool bPointGravity = pxSourceTemplate->HasFlag(T::kuPointGravity) && GetGravityPosition(&xGravityPosition);
	UpdateParticles(pxParticles, uNumParticles, pxSourceTemplate, bCollide, xCollisionPosition, xCollisionDirection, bPointGravity,
					xGravityPosition, m_fSizeScale, Kelvo_Timers::s_fGameTime, Kelvo_Timers::s_fLocalScaledTime, pxPcleTemp);
}

void Kelvo_PFX_Effect::UpdateParticles(Kelvo_PFX_Particle* pxParticles, u32 uNumParticles, const Kelvo_PFX_Source_Template* pxSourceTemplate,
									   bool bUseCollisionPlane, const Kelvo_Vector_3& rxCollisionPosition,
									   const Kelvo_Vector_3& rxCollisionDirection, bool bUsePointGravity, const Kelvo_Vector_3& rxGravityPosition,
									   f32 fSizeScale, f32 fTimeSlice, f32 fTurbulencePhase, const Kelvo_PFX_Particle_Template* pxPcleTemp)
{
	typedef Kelvo_PFX_Source_Template T;
	if (!uNumParticles || (pxPcleTemp && (pxPcleTemp->m_uFlags & Kelvo_PFX_Particle_Template::kuLooped)))
		return;
	const T& rxSource = *pxSourceTemplate;
	const f32 dt = rxSource.HasFlag(T::kuUseTimeScale) ? fTimeSlice * rxSource.m_fTimeScale : fTimeSlice;
	Kelvo_PFX_Particle* const pxEnd = pxParticles + uNumParticles;

	// Particles move with the velocity of the previous step, so the forces applied below first
	// show in the next frame's positions.
	for (Kelvo_PFX_Particle* p = pxParticles; p != pxEnd; ++p)
		p->m_xPosition = p->m_xPosition + p->m_xVelocity * dt;

	if (bUseCollisionPlane)
	{
		const Kelvo_Vector_3& N = rxCollisionDirection;
		for (Kelvo_PFX_Particle* p = pxParticles; p != pxEnd; ++p)
		{
			// The signed distance from the plane, negative below it; this holds only for a unit
			// normal.
			const f32 d = (p->m_xPosition - rxCollisionPosition) * N;
			if (!(d < 0.0f))
				continue;
			// At d = -0.2 the particle moves 0.4 along the normal and ends 0.2 above the plane.
			p->m_xPosition = p->m_xPosition - N * (2.0f * d);
			const f32 vn = p->m_xVelocity * N;
			// Only a particle still heading into the plane bounces. With vn = -4 and a bounce of
			// 0.5, 6 is added along the normal, so it leaves at 2.
			if (vn < 0.0f)
				p->m_xVelocity = p->m_xVelocity - N * ((1.0f + rxSource.m_fParticleBounce) * vn);
			p->m_xVelocity = p->m_xVelocity - (p->m_xVelocity - N * vn) * (rxSource.m_fParticleFriction * dt);
		}
	}

	// Point gravity replaces directional gravity. If the effect supplies no point, a source with
	// the directional flag still gets that pull.
	if (bUsePointGravity)
	{
		for (Kelvo_PFX_Particle* p = pxParticles; p != pxEnd; ++p)
		{
			// Dividing by the length below makes this a unit direction, so the pull depends on the
			// particle's age and not on its distance.
			const Kelvo_Vector_3 v = rxGravityPosition - p->m_xPosition;
			const f32 fLength = v.Magnitude();
			// A particle at the point itself has no direction to be pulled in.
			if (fLength > 0.0f)
				p->m_xVelocity = p->m_xVelocity + v * (dt / fLength * rxSource.m_xGravityStrength.GetValue(p->m_fAge));
		}
	}
	else if (rxSource.HasFlag(T::kuDirectionalGravity))
		for (Kelvo_PFX_Particle* p = pxParticles; p != pxEnd; ++p)
			p->m_xVelocity = p->m_xVelocity + rxSource.m_xGravityVector * (dt * rxSource.m_xGravityStrength.GetValue(p->m_fAge));

	if (rxSource.HasFlag(T::kuUseTurbulence))
		for (Kelvo_PFX_Particle* p = pxParticles; p != pxEnd; ++p)
		{
			// Each axis samples the noise with the other two coordinates and the time phase, so
			// the three pushes differ and change over time even for a particle at rest.
			const f32 s = dt * rxSource.m_xTurbulenceStrength.GetValue(p->m_fAge);
			const Kelvo_Vector_3 q = p->m_xPosition * rxSource.m_fTurbulenceFrequency;
			p->m_xVelocity.x += s * Kelvo_PerlinNoise_System::GetNoise(Kelvo_Vector_3(q.y, q.z, fTurbulencePhase));
			p->m_xVelocity.y += s * Kelvo_PerlinNoise_System::GetNoise(Kelvo_Vector_3(q.z, q.x, fTurbulencePhase));
			p->m_xVelocity.z += s * Kelvo_PerlinNoise_System::GetNoise(Kelvo_Vector_3(q.x, q.y, fTurbulencePhase));
		}

	if (rxSource.HasFlag(T::kuARPTS))
	{
		// Drag by size needs the template's size curve. As drag is the last stage, returning here
		// skips nothing else.
		if (!pxPcleTemp)
			return;
		const bool bScale = (pxPcleTemp->m_uFlags & Kelvo_PFX_Particle_Template::kuUseSizeScale) != 0;
		for (Kelvo_PFX_Particle* p = pxParticles; p != pxEnd; ++p)
		{
			const f32 fSize = pxPcleTemp->m_xSize.GetValue(p->m_fAge) * (bScale ? fSizeScale : 1.0f);
			// The floor of 0 stops a particle instead of reversing it: size 2, resistance 5 and dt
			// 0.125 would give -0.25.
			p->m_xVelocity = p->m_xVelocity * std::max(0.0f, 1.0f - fSize * rxSource.m_fAirResistance * dt);
		}
	}
	else if (rxSource.HasFlag(T::kuFixedAirResistance))
	{
		// Size plays no part here, so one factor serves the whole batch: resistance 2 and dt 0.05
		// give 0.9.
		const f32 fFactor = std::max(0.0f, 1.0f - rxSource.m_fAirResistance * dt);
		for (Kelvo_PFX_Particle* p = pxParticles; p != pxEnd; ++p)
			p->m_xVelocity = p->m_xVelocity * fFactor;
	}
}

KELVO_PFX_RENDER_TYPE Kelvo_PFX_Effect::GetRenderType() const
{
	// The order of the tests settles mixed flags: an effect with both the HUD and sky-box bits is
	// drawn as HUD.
	if (m_usPFXFlags & kusHUD)
		return KELVO_PFX_RENDER_HUD;
	if (m_usPFXFlags & kusSkybox)
		return KELVO_PFX_RENDER_SKYBOX;
	if (m_usPFXFlags & kusProject)
		return KELVO_PFX_RENDER_PROJECT;
	if (m_usPFXFlags & kusWaterDistorter)
		return KELVO_PFX_RENDER_WATER_DISTORTER;
	return KELVO_PFX_RENDER_NORMAL;
}

void Kelvo_PFX_Effect::RenderParticles(const Kelvo_PFX_Particle* pxParticles, u32 uNumParticles,
									   const Kelvo_PFX_Particle_Template* pxTemplate, const Kelvo_RGBA& rxLightColour, void*)
{
	// Nothing for an effect no camera sees, nor for particles whose texture is not loaded.
	if (!GetCameraFlags(true) || !pxTemplate || pxTemplate->m_iTextureHandle == -1)
		return;
	Platform_RenderParticles(pxParticles, uNumParticles, pxTemplate, rxLightColour);
}
