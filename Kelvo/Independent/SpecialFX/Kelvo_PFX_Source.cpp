/*
 * Runs one emitter from release to drawing. Each update ages the stored particles first, then
 * appends new ones behind the survivors, and passes only the survivors to the effect's particle
 * step, because a new particle has already been advanced by its own part of the frame. Ages of
 * emitter and particles are fractions of a duration or a life, not seconds. The particle array
 * appears on the first release and goes again after an update that began and ended empty.
 * Releasing depends on the owning effect's state, so stopping needs that state as well as this
 * emitter.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source.h"

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Dynamics_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Lighting.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

namespace
{
typedef Kelvo_PFX_Source_Template ST;
typedef Kelvo_PFX_Particle_Template PT;
constexpr f32 kfPi = 3.14159265358979f;

// The larger of 0 and every sample of the curve, through the value picked from each sample.
template <class T, class Pick> f32 LargestSample(const Kelvo_Graph<T>& rxGraph, Pick fnPick)
{
	f32 fLargest = 0.0f;
	for (u32 i = 0; i < rxGraph.m_uNumberOfDiscreteSamples; ++i)
		fLargest = std::max(fLargest, fnPick(rxGraph.m_pxDiscreteSamples[i]));
	return fLargest;
}

void Grow(Kelvo_Bounding_Box& rxBox, f32 f)
{
	rxBox.MinX -= f;
	rxBox.MinY -= f;
	rxBox.MinZ -= f;
	rxBox.MaxX += f;
	rxBox.MaxY += f;
	rxBox.MaxZ += f;
}

// Grows each axis of the box on the side of the vector's sign.
void GrowAlong(Kelvo_Bounding_Box& rxBox, const Kelvo_Vector_3& v)
{
	(v.x < 0.0f ? rxBox.MinX : rxBox.MaxX) += v.x;
	(v.y < 0.0f ? rxBox.MinY : rxBox.MaxY) += v.y;
	(v.z < 0.0f ? rxBox.MinZ : rxBox.MaxZ) += v.z;
}
} // namespace

Kelvo_PFX_Source::Kelvo_PFX_Source(Kelvo_PFX_Effect* pxEffect, const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection,
								   unsigned int uTemplate, const Kelvo_PFX_Volume& xVolume)
	: m_pxEffect(pxEffect), m_xPosition(xPosition), m_xDirection(xDirection), m_xVolume(xVolume)
{
	m_pxTemplate = Kelvo_PFX_System::GetSourceTempByHash(uTemplate);
	if (!m_pxTemplate)
		return;
	m_fRangeTimer = m_pxTemplate->m_fRangeDelayTime;
	m_pxParticleTemplate = Kelvo_PFX_System::GetParticleTempByHash(m_pxTemplate->m_uParticleTemplateHash);
	if (m_pxParticleTemplate && m_pxParticleTemplate->HasFlag(PT::kuUseLighting))
		m_pxLighting = new Kelvo_PFX_Lighting;
	m_bInRange = true;
}

Kelvo_PFX_Source::~Kelvo_PFX_Source()
{
	delete m_pxLighting;
	delete[] m_pxParticles;
}

u32 Kelvo_PFX_Source::MaxParticles() const { return m_pxTemplate->m_uMaxParticles; }

f32 Kelvo_PFX_Source::TimeSlice() const
{
	const f32 fSlice = Kelvo_Timers::s_fGameTime;
	return m_pxTemplate->HasFlag(ST::kuUseTimeScale) ? fSlice * m_pxTemplate->m_fTimeScale : fSlice;
}

// Needs i below a count of at least 1. Removing the last particle copies it onto itself, which
// does no harm.
void Kelvo_PFX_Source::RemoveParticle(u32 i) { m_pxParticles[i] = m_pxParticles[--m_uNumParticles]; }

void Kelvo_PFX_Source::MoveParticles(const Kelvo_Vector_3& xOffset)
{
	for (u32 i = 0; i < m_uNumParticles; ++i)
		m_pxParticles[i].m_xPosition += xOffset;
}

void Kelvo_PFX_Source::Update(bool bVisible)
{
	// The duration test also guards the division by the duration below and in CreateParticle.
	if (!m_pxTemplate || !m_pxParticleTemplate || m_pxTemplate->m_fDuration == 0.0f)
		return;
	const ST& rxTemplate = *m_pxTemplate;
	const PT& rxParticleTemplate = *m_pxParticleTemplate;
	// Taken before the age advances, since a burst is released only while the age was still 0.
	const bool bFirstUpdate = m_fAge == 0.0f;
	const u32 uNumOnEntry = m_uNumParticles;
	const f32 dt = TimeSlice();
	m_fAge += dt / rxTemplate.m_fDuration;

	if (rxTemplate.HasFlag(ST::kuUseSourceDynamics))
	{
		Kelvo_Dynamics_System::MoveParticle(m_xPosition, m_xVelocity, rxTemplate.m_fSourceBounce);
		m_xVelocity.y += dt * Kelvo_Dynamics_System::s_fGravity;
	}

	if (rxTemplate.HasFlag(ST::kuUseRange))
	{
		bool bInBand = false;
		for (s32 i = 0; i < Kelvo_Camera::GetNumberOfCameras() && u32(i) < Kelvo_Camera::kuNumberOfCameraSlots && !bInBand; ++i)
		{
			if (!Kelvo_Camera::IsCameraActive(u32(i)))
				continue;
			// GetPosition answers for the selected camera, so the index has to be set before the
			// distance is measured.
			Kelvo_Camera::SetCameraIndex(u32(i));
			const f32 fDistance = (Kelvo_Camera::GetPosition() - m_xPosition).Magnitude();
			bInBand = fDistance > rxTemplate.m_fRangeMin && fDistance < rxTemplate.m_fRangeMax;
		}
		// The timer delays switching both ways and runs on unscaled game time. With a delay of 2
		// it starts at 2: the emitter goes out of range after 2 seconds outside the band, and
		// returns once more than 2 seconds inside it have built up. The clamp must follow the
		// tests, because a timer already held to the delay could never exceed it.
		m_fRangeTimer += bInBand ? Kelvo_Timers::s_fGameTime : -Kelvo_Timers::s_fGameTime;
		if (m_bInRange && m_fRangeTimer <= 0.0f)
			m_bInRange = false;
		else if (!m_bInRange && m_fRangeTimer > rxTemplate.m_fRangeDelayTime)
			m_bInRange = true;
		m_fRangeTimer = std::clamp(m_fRangeTimer, 0.0f, std::max(0.0f, rxTemplate.m_fRangeDelayTime));
	}

	const bool bRestartLooped = rxParticleTemplate.HasFlag(PT::kuLooped) && m_pxEffect->m_eState != KELVO_PFX_EFFECT_STOPPING;
	// The index moves on only when the particle stays; after a removal the same slot holds the
	// former last particle, which still has to be aged.
	for (u32 i = 0; i < m_uNumParticles;)
	{
		Kelvo_PFX_Particle& rxParticle = m_pxParticles[i];
		const f32 fLife = rxParticleTemplate.GetLifetime(rxParticle.m_fSeed);
		// A particle without a life to live dies at once.
		rxParticle.m_fAge = fLife > 0.0f ? rxParticle.m_fAge + dt / fLife : 2.0f;
		if (rxParticle.m_fAge <= 1.0f)
			++i;
		else if (bRestartLooped && fLife > 0.0f)
		{
			// Only the age restarts: the particle keeps its position, velocity and seed, and with
			// the seed the same lifetime.
			rxParticle.m_fAge = 0.0f;
			++i;
		}
		else
			RemoveParticle(i);
	}
	// Nothing is removed after this point, so the particles released below sit at index N and
	// above. The particle step gets N as its count; giving it the new total would move the new
	// ones twice in this frame.
	const u32 N = m_uNumParticles;

	if (m_fAge < 1.0f && bVisible && m_bInRange)
	{
		if (rxTemplate.HasFlag(ST::kuBurst))
		{
			// One attempt is made for each free slot, as if a whole slice ago. Attempts can be
			// declined, so a burst may leave slots empty.
			if (bFirstUpdate)
				for (u32 i = N; i < MaxParticles(); ++i)
					CreateParticle(dt);
		}
		else
		{
			const f32 fRate = rxTemplate.m_xReleaseRate.GetValue(m_fAge) * m_pxEffect->m_fReleaseRateScale;
			if (fRate > 0.0f)
			{
				// The fraction left over carries into the next frame, which keeps the spacing even
				// at any frame rate. With 0.25 carried, rate 50 and a slice of 0.05 the counter
				// reaches 2.75: releases 1.75 / 50 = 0.035 and 0.75 / 50 = 0.015 seconds ago, and
				// 0.75 is kept. A declined release still uses up its count.
				m_fParticleReleaseCounter += fRate * dt;
				while (m_fParticleReleaseCounter >= 1.0f)
				{
					m_fParticleReleaseCounter -= 1.0f;
					CreateParticle(m_fParticleReleaseCounter / fRate);
				}
			}
		}
	}

	if (rxParticleTemplate.HasFlag(PT::kuUseLighting) && m_uNumParticles && bVisible && m_pxLighting)
		m_pxLighting->UpdateLighting(m_pxParticleTemplate, m_xPosition);

	if (bVisible && m_uNumParticles)
		m_pxEffect->UpdateParticles(m_pxParticles, N, m_pxTemplate, m_pxParticleTemplate);

	// Waiting for a whole empty update spares an emitter that runs dry for a moment from freeing
	// and allocating its array again.
	if (m_pxParticles && !uNumOnEntry && !m_uNumParticles)
	{
		delete[] m_pxParticles;
		m_pxParticles = nullptr;
	}
}

void Kelvo_PFX_Source::CreateParticle(float fReleaseTimer)
{
	if (m_pxEffect->m_eState != KELVO_PFX_EFFECT_RUNNING || !m_pxTemplate)
		return;
	const ST& rxTemplate = *m_pxTemplate;
	Kelvo_RandomGenerator& rxRandom = Kelvo_Random::s_xSharedGenerator;
	// Drawn before the maximum is tested, so a full emitter still takes a number from the shared
	// generator. A chance of 0.3 lets about three in ten through.
	if (rxRandom.NextUnit() > rxTemplate.m_xReleaseRand.GetValue(m_fAge))
		return;
	if (m_uNumParticles >= MaxParticles())
		return;
	const f32 t = fReleaseTimer;
	const f32 fSlice = TimeSlice();
	// The effect's movement this frame as a velocity; a zero slice gives none instead of dividing
	// by 0.
	const Kelvo_Vector_3 E = fSlice > 0.0f ? m_pxEffect->m_xDelta / fSlice : Kelvo_Vector_3(0.0f, 0.0f, 0.0f);

	const Kelvo_PFX_Particle* pxParent = nullptr;
	// The particle starts from a random live particle of another emitter. If the index finds no
	// emitter, it falls back to this emitter's own position.
	if (rxTemplate.m_iSpawnSourceIndex != -1)
		if (const Kelvo_PFX_Source* pxSpawn = m_pxEffect->GetSource(u32(rxTemplate.m_iSpawnSourceIndex)))
		{
			if (!pxSpawn->m_uNumParticles)
				return;
			pxParent = &pxSpawn->m_pxParticles[rxRandom.NextBelow(pxSpawn->m_uNumParticles)];
		}

	// The emitter's age at the moment of release, used to read the curves: age 0.5 with t = 0.1
	// and a duration of 4 gives 0.475.
	const f32 a = std::clamp(m_fAge - t / rxTemplate.m_fDuration, 0.0f, 1.0f);
	if (!m_pxParticles)
		m_pxParticles = new Kelvo_PFX_Particle[MaxParticles()];
	Kelvo_PFX_Particle& rxParticle = m_pxParticles[m_uNumParticles];

	// The start is taken back to where the parent or the emitter was t seconds ago. The effect's
	// own movement is taken off too, unless particles travel with the source.
	Kelvo_Vector_3 xPosition = pxParent ? pxParent->m_xPosition - pxParent->m_xVelocity * t : m_xPosition;
	if (rxTemplate.HasFlag(ST::kuUseSourceDynamics))
		xPosition -= m_xVelocity * t;
	if (!rxTemplate.HasFlag(ST::kuMovePclesWithSource))
		xPosition -= E * t;
	Kelvo_Vector_3 xPoint(0.0f, 0.0f, 0.0f);
	m_xVolume.GeneratePointInVolume(rxRandom, xPoint);
	if (m_xVolume.UsesOrientation())
		xPoint = xPoint * m_xDirection;
	xPosition += xPoint;

	const f32 fSpeed = rxTemplate.m_xSpeed.GetValue(a);
	const Kelvo_Vector_3 A = rxTemplate.m_xAngle.GetValue(a);
	const f32 fSpeedSpread = rxTemplate.m_xSpeedSpread.GetValue(a);
	const Kelvo_Vector_3 S = rxTemplate.m_xAngleSpread.GetValue(a);

	const f32 r1 = rxRandom.NextUnit();
	// The spread only slows: speed 10, spread 0.2 and a draw of 0.5 give 10 x 0.9 = 9.
	f32 fReleaseSpeed = fSpeed * (1.0f - fSpeedSpread * r1);
	if (rxTemplate.HasFlag(ST::kuUseSpeedScale))
		fReleaseSpeed *= m_pxEffect->m_fSpeedScale;
	const Kelvo_Vector_3 L(0.0f, 0.0f, fReleaseSpeed);

	const f32 r2 = rxRandom.NextUnit();
	const f32 r3 = rxRandom.NextUnit();
	// Angles are in half turns, and the spread is a share of a draw between -180 and 180 degrees.
	// A.x = 0.25, S.x = 0.1 and r3 = 0.75 give 45 + 9 = 54 degrees. The earlier draw, r2, belongs
	// to y.
	const f32 ax = kfPi * A.x + S.x * (2.0f * kfPi * r3 - kfPi);
	const f32 ay = kfPi * A.y + S.y * (2.0f * kfPi * r2 - kfPi);
	const f32 sx = std::sin(ax * 0.5f), cx = std::cos(ax * 0.5f), sy = std::sin(ay * 0.5f), cy = std::cos(ay * 0.5f);
	// The quaternion of the turn about x followed by the turn about y. The turn about z is applied
	// last; done first it would have no effect, as L lies along z.
	const Kelvo_Vector_3 u1(sx * cy, cx * sy, -sx * sy);
	const f32 w1 = cx * cy;
	const f32 r4 = rxRandom.NextUnit();
	const f32 az = kfPi * A.z + S.z * (2.0f * kfPi * r4 - kfPi);
	const Kelvo_Vector_3 u2(0.0f, 0.0f, std::sin(az * 0.5f));
	const f32 w2 = std::cos(az * 0.5f);
	// q = q2 q1.
	const f32 w = w2 * w1 - u2 * u1;
	const Kelvo_Vector_3 u = u2 * w1 + u1 * w2 + (u2 ^ u1);
	const Kelvo_Vector_3 xTurned = (u ^ L) * (2.0f * w) + u * (2.0f * (u * L)) + L * (w * w - u.MagnitudeSquared());
	Kelvo_Vector_3 xVelocity = xTurned * m_xDirection;
	if (rxTemplate.HasFlag(ST::kuInheritVelocity))
		xVelocity += E * rxTemplate.m_fVelocityInheritance;

	const f32 fSeed = rxRandom.NextUnit();
	const f32 fLife = m_pxParticleTemplate ? m_pxParticleTemplate->GetLifetime(fSeed) : 0.0f;
	// A particle without a life to live dies in the frame of its release: it is never stored.
	if (!(fLife > 0.0f))
		return;
	rxParticle.m_fSeed = fSeed;
	// An age capped at 1 still counts as alive, so even a particle released longer ago than its
	// life is stored until the next update.
	rxParticle.m_fAge = std::min(t / fLife, 1.0f);
	rxParticle.m_xVelocity = xVelocity;
	// The particle is carried forward from its release point to where it should be now, so
	// releases within one frame do not bunch up.
	rxParticle.m_xPosition = xPosition + xVelocity * t;
	if (rxTemplate.HasFlag(ST::kuDirectionalGravity))
		rxParticle.m_xPosition += rxTemplate.m_xGravityVector * (0.5f * t * t);
	// Counted only once it is complete; the return above leaves the slot to the next release.
	++m_uNumParticles;
}

void Kelvo_PFX_Source::Generate(float fStart, float fDuration)
{
	// An emitter without a cycle, or releasing nothing, has nothing to pre-release.
	if (!m_pxTemplate || !m_pxParticleTemplate || !(m_pxTemplate->m_fDuration > 0.0f))
		return;
	const f32 fRate = m_pxTemplate->m_xReleaseRate.GetValue(m_fAge) * m_pxEffect->m_fReleaseRateScale;
	if (!(fRate > 0.0f))
		return;
	const f32 fGap = 1.0f / fRate;
	const f32 fSpan = std::min(m_pxParticleTemplate->GetLongestLifetime(), fDuration);
	// Releases run from the oldest to the newest: rate 10, a longest life of 3 and a duration of 5
	// give 30 attempts, from 2.9 seconds before fStart up to fStart. If the maximum is reached,
	// the newest are the ones missing. The fraction left in the counter carries into the next
	// update.
	m_fParticleReleaseCounter = fRate * fSpan;
	while (m_fParticleReleaseCounter >= 1.0f)
	{
		m_fParticleReleaseCounter -= 1.0f;
		CreateParticle(m_fParticleReleaseCounter * fGap + fStart);
	}
}

void Kelvo_PFX_Source::ExpandBoundingBox(Kelvo_Bounding_Box& xOutputBB) const
{
	if (!m_pxTemplate || !m_pxParticleTemplate)
		return;
	const ST& rxTemplate = *m_pxTemplate;
	Kelvo_Bounding_Box xBox(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	switch (m_xVolume.m_eType)
	{
	case Kelvo_Volume_Cuboid:
		xBox = m_xVolume.m_xCuboidDesc.m_xBB;
		break;
	case Kelvo_Volume_Sphere:
	{
		const f32 r = m_xVolume.m_xSphereDesc.m_fRadius;
		xBox = Kelvo_Bounding_Box(-r, r, -r, r, -r, r);
		break;
	}
	case Kelvo_Volume_Spheroid:
	{
		const Kelvo_Volume_Spheroid_Desc& rxS = m_xVolume.m_xSpheroidDesc;
		xBox = Kelvo_Bounding_Box(-rxS.m_fExtentX, rxS.m_fExtentX, -rxS.m_fExtentY, rxS.m_fExtentY, -rxS.m_fExtentZ, rxS.m_fExtentZ);
		break;
	}
	default:
		break;
	}
	// A sphere is the same in every direction, so it needs no turning.
	if ((m_xVolume.m_eType == Kelvo_Volume_Cuboid || m_xVolume.m_eType == Kelvo_Volume_Spheroid) && m_xVolume.UsesOrientation())
		xBox.FromOBB(xBox, m_xDirection, false);
	xBox.MinX += m_xPosition.x;
	xBox.MaxX += m_xPosition.x;
	xBox.MinY += m_xPosition.y;
	xBox.MaxY += m_xPosition.y;
	xBox.MinZ += m_xPosition.z;
	xBox.MaxZ += m_xPosition.z;

	const f32 fSpeed = LargestSample(rxTemplate.m_xSpeed, [](f32 f) { return f; });
	const f32 fSpread = LargestSample(rxTemplate.m_xAngleSpread, [](const Kelvo_Vector_3& v) { return std::max(v.x, v.y); });
	const f32 fAngle = LargestSample(rxTemplate.m_xAngle, [](const Kelvo_Vector_3& v) { return std::max(v.x, v.y); });
	// The widest angle from the forward axis in half turns, where 1 is straight back.
	const f32 c = std::min(1.0f, fAngle + fSpread);
	const f32 L = m_pxParticleTemplate->GetLongestLifetime();
	const f32 D = fSpeed * L;

	// The sideways reach is greatest at 90 degrees, hence the cap at 0.5. With D = 10, c = 0.25
	// gives W = 7.07 and z from 0 to 10; c = 0.75 gives W = 10 and z from -7.07 to 10.
	const f32 W = D * std::sin(kfPi * std::min(c, 0.5f));
	Kelvo_Bounding_Box xTravel(-W, W, -W, W, c > 0.5f ? D * std::cos(kfPi * c) : 0.0f, D);
	xTravel.FromOBB(xTravel, m_xDirection, false);
	xBox.MinX += xTravel.MinX;
	xBox.MaxX += xTravel.MaxX;
	xBox.MinY += xTravel.MinY;
	xBox.MaxY += xTravel.MaxY;
	xBox.MinZ += xTravel.MinZ;
	xBox.MaxZ += xTravel.MaxZ;

	if (rxTemplate.HasFlag(ST::kuDirectionalGravity) || rxTemplate.HasFlag(ST::kuPointGravity))
	{
		// The strength may change sign along its curve, so both extremes are kept: fMax is at
		// least 0 and fMin at most 0. A negative strength pushes against the vector and grows the
		// opposite side.
		const f32 fMax = LargestSample(rxTemplate.m_xGravityStrength, [](f32 f) { return f; });
		const f32 fMin = -LargestSample(rxTemplate.m_xGravityStrength, [](f32 f) { return -f; });
		if (rxTemplate.HasFlag(ST::kuDirectionalGravity))
		{
			if (fMin < 0.0f)
				GrowAlong(xBox, rxTemplate.m_xGravityVector * (fMin * 0.5f * L * L));
			// Strength 10 over a life of 2 along (0, -1, 0) gives 0.5 x 10 x 4 = 20, taken off
			// MinY.
			if (fMax > 0.0f)
				GrowAlong(xBox, rxTemplate.m_xGravityVector * (fMax * 0.5f * L * L));
		}
		else
			Grow(xBox, 0.5f * L * L * std::max(fMax, -fMin));
	}

	if (rxTemplate.HasFlag(ST::kuUseSourceDynamics))
	{
		Grow(xBox, m_xVelocity.Magnitude() * rxTemplate.m_fDuration);
		xBox.MaxY += 0.5f * Kelvo_Dynamics_System::kfGravity * rxTemplate.m_fDuration * rxTemplate.m_fDuration;
	}

	Grow(xBox, LargestSample(m_pxParticleTemplate->m_xSize, [](f32 f) { return f; }));
	xOutputBB.MinX = std::min(xOutputBB.MinX, xBox.MinX);
	xOutputBB.MaxX = std::max(xOutputBB.MaxX, xBox.MaxX);
	xOutputBB.MinY = std::min(xOutputBB.MinY, xBox.MinY);
	xOutputBB.MaxY = std::max(xOutputBB.MaxY, xBox.MaxY);
	xOutputBB.MinZ = std::min(xOutputBB.MinZ, xBox.MinZ);
	xOutputBB.MaxZ = std::max(xOutputBB.MaxZ, xBox.MaxZ);
}

void Kelvo_PFX_Source::Render(bool bDontQueue)
{
	if (!m_pxTemplate || !m_pxParticleTemplate || !m_uNumParticles)
		return;
	const bool bHeatHaze = m_pxParticleTemplate->m_eTranslucency == PT::kiTranslucencyHeatHaze;
	// If the system declines the source, the particles are drawn at once below and never queued.
	if (bHeatHaze && Kelvo_PFX_System::AddHeatHazeSource(this))
		return;
	const Kelvo_RGBA xColour = m_pxLighting ? m_pxLighting->m_xLightingValues : Kelvo_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
	if (bDontQueue || bHeatHaze)
		m_pxEffect->RenderParticles(m_pxParticles, m_uNumParticles, m_pxParticleTemplate, xColour, nullptr);
	else
		Kelvo_PFX_System::QueueParticles(m_pxParticleTemplate, m_pxParticles, m_uNumParticles, xColour, m_pxEffect, nullptr);
}

void Kelvo_PFX_Source::Stop(bool bImmediate)
{
	// The array stays allocated, and a later update that finds the emitter empty frees it. Without
	// this the particles live on, looped ones only until the end of their present life once the
	// effect is stopping.
	if (bImmediate || (m_pxTemplate && m_pxTemplate->HasFlag(ST::kuStopInstantly)))
		m_uNumParticles = 0;
}
