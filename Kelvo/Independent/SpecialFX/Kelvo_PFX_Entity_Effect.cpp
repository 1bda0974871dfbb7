/*
 * Runs one particle effect from construction to its end, driven by m_eState, which the handler
 * also reads. The constructor finds the template, makes one source for each template entry and
 * either waits in standby or goes through OnStart. Update then moves m_fAge on as a fraction of
 * the lifetime, restarts a looping effect or sets it stopping, and brings lights, sources and
 * sounds up to date before Finish ends it. PlaceSource is the shared step that puts a source
 * relative to the effect, so template entry i and m_ppxSources[i] must stay in step. Nothing here
 * deletes a finished effect: it is marked destroyed, and the handler deletes it during Render.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Light/Kelvo_Photon.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Handler.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SoundProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_SourceProperties.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

namespace
{
typedef Kelvo_PFX_Effect_Template ET;
typedef Kelvo_PFX_Source_Template ST;

// Grows the box of a place or path by a box relative to that place. A path from x = 0 to 5 with a
// relative box from -1 to 2 gives -1 to 7, which covers the relative box at each point of the
// path.
void AddBoxes(Kelvo_Bounding_Box& rxBox, const Kelvo_Bounding_Box& rxRelative)
{
	rxBox.MinX += rxRelative.MinX;
	rxBox.MaxX += rxRelative.MaxX;
	rxBox.MinY += rxRelative.MinY;
	rxBox.MaxY += rxRelative.MaxY;
	rxBox.MinZ += rxRelative.MinZ;
	rxBox.MaxZ += rxRelative.MaxZ;
}

Kelvo_Bounding_Box PointBox(const Kelvo_Vector_3& p) { return Kelvo_Bounding_Box(p.x, p.x, p.y, p.y, p.z, p.z); }
} // namespace

u32 Kelvo_PFX_Entity_Effect::Create(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection, unsigned int uTemplate,
									const Kelvo_PFX_Volume* pxVolumeOverride, unsigned short usPFXFlags)
{
	// Asked before construction, because RegisterEffect gives no slot to an effect beyond the
	// limit.
	if (!Kelvo_PFX_System::CanCreateEffect())
		return 0;
	// The handler owns the effect from its construction on, a destroyed one too.
	Kelvo_PFX_Entity_Effect* pxEffect = new Kelvo_PFX_Entity_Effect(xPosition, xDirection, uTemplate, pxVolumeOverride, usPFXFlags);
	// A failed effect must not be deleted here: its slot still points to it until the handler's
	// Render meets the destroyed state and frees both.
	return pxEffect->m_eState == KELVO_PFX_EFFECT_DESTROYED ? 0 : pxEffect->m_uEffectID;
}

u32 Kelvo_PFX_Entity_Effect::Create(const Kelvo_Vector_3& xPosition, const Kelvo_Vector_3& xDirection, unsigned int uTemplate,
									const Kelvo_PFX_Volume* pxVolumeOverride, unsigned short usPFXFlags)
{
	// Sources turn their offsets and velocities by a whole matrix, so a single direction has to
	// become an orientation first.
	Kelvo_Matrix_3x3 xOrientation;
	Kelvo_Maths::OrientationFromDirection(xOrientation, xDirection);
	return Create(xPosition, xOrientation, uTemplate, pxVolumeOverride, usPFXFlags);
}

Kelvo_PFX_Entity_Effect::Kelvo_PFX_Entity_Effect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection,
												 unsigned int uTemplate, const Kelvo_PFX_Volume* pxVolumeOverride,
												 unsigned short usPFXFlags)
	: Kelvo_PFX_Effect(usPFXFlags), m_xPosition(xPosition), m_xDirection(xDirection)
{
	CollapseMovementBoxes();
	// Set before the sources are made, since PlaceSource reads it to choose between the effect's
	// own place and the entry's offset.
	m_bSourceVolumeOverridden = pxVolumeOverride != nullptr;
	m_bPreserveWhileInactive = (usPFXFlags & kusPreserveWhileInactive) != 0;
	m_pxTemplate = Kelvo_PFX_System::GetEffectTempByHash(uTemplate);
	if (!m_pxTemplate)
		m_eState = KELVO_PFX_EFFECT_DESTROYED;
	else
	{
		// Counts live users of the template; the destructor takes this one off again, so both
		// sides depend on m_pxTemplate staying the same.
		++m_pxTemplate->m_uNumInstances;
		const u32 uSources = NumSources();
		// From the end of the loop below, each entry holds a source, valid or not. Other methods
		// index the array without a null test and check the source's templates where they need
		// them.
		m_ppxSources = new Kelvo_PFX_Source*[uSources];
		bool bAnyValid = false;
		for (u32 i = 0; i < uSources; ++i)
		{
			const Kelvo_PFX_Effect_SourceProperties& rxEntry = m_pxTemplate->m_pxSources[i];
			m_ppxSources[i] = new Kelvo_PFX_Source(this, m_xPosition, m_xDirection, rxEntry.m_uTemplate,
												   pxVolumeOverride ? *pxVolumeOverride : rxEntry.m_xVolume);
			PlaceSource(i, m_xPosition, m_xDirection, true);
			const Kelvo_PFX_Source& rxSource = *m_ppxSources[i];
			bAnyValid = bAnyValid || rxSource.IsValid();
			// The longest particle life among the sources sets how long a movement box must be
			// kept before no particle born along it can still be alive.
			if (rxSource.m_pxParticleTemplate)
				m_fMaxParticleLifespan = std::max(m_fMaxParticleLifespan, rxSource.m_pxParticleTemplate->GetLongestLifetime());
		}
		// Also the way out for a template without sources, as the loop never ran and bAnyValid is
		// still false.
		if (!bAnyValid)
			m_eState = KELVO_PFX_EFFECT_DESTROYED;
		else
		{
			if (usPFXFlags & kusStartInStandby)
				m_eState = KELVO_PFX_EFFECT_STANDBY;
			else
				OnStart();
			Kelvo_Bounding_Box xBox;
			xBox.Reset();
			for (u32 i = 0; i < uSources; ++i)
				m_ppxSources[i]->ExpandBoundingBox(xBox);
			// The sources report their boxes in world space, so the effect's position is taken
			// off: at x = 10, a box from 8 to 13 is kept as -2 to 3. Later moves add it to a point
			// or a path without asking the sources again.
			m_xRelativeStaticBB = Kelvo_Bounding_Box(xBox.MinX - m_xPosition.x, xBox.MaxX - m_xPosition.x, xBox.MinY - m_xPosition.y,
													 xBox.MaxY - m_xPosition.y, xBox.MinZ - m_xPosition.z, xBox.MaxZ - m_xPosition.z);
			SetBoundingBox(xBox);
		}
		if (m_pxTemplate->HasFlag(ET::kuAlwaysOnTop))
			m_usPFXFlags |= kusAlwaysOnTop | kusHUD;
	}
	// Set on a destroyed effect too. GetEntityEffect tests this bit before its static_cast, so an
	// effect of another class must not carry it.
	m_usPFXFlags |= kusEntityEffect;
}

Kelvo_PFX_Entity_Effect::~Kelvo_PFX_Entity_Effect()
{
	// The source count comes from the template, so the template must outlive the effect and keep
	// its count, or the wrong number of sources would be deleted.
	if (m_pxTemplate)
	{
		--m_pxTemplate->m_uNumInstances;
		for (u32 i = 0; i < NumSources(); ++i)
			delete m_ppxSources[i];
	}
	delete[] m_ppxSources;
	DestroyPhotons();
	if (m_iSoundID != -1)
		Kelvo_Sound_System::DestroySound(m_iSoundID);
	if (m_iSoundEventHandle != -1)
		Kelvo_Sound_Event_System::Stop(m_iSoundEventHandle);
}

// Gives 0 without a template or without entries. Loops bounded by it can therefore read
// m_pxTemplate and its entries with no test of their own.
u32 Kelvo_PFX_Entity_Effect::NumSources() const { return m_pxTemplate && m_pxTemplate->m_pxSources ? m_pxTemplate->m_uNumSources : 0; }

// False until SetCollisionPlane has been called, and then neither output is written.
bool Kelvo_PFX_Entity_Effect::GetCollisionPlane(Kelvo_Vector_3* pxPosition, Kelvo_Vector_3* pxNormal) const
{
	if (!pxPosition || !pxNormal || !m_bHasCollisionPlane)
		return false;
	*pxPosition = m_xCollisionPosition;
	*pxNormal = m_xCollisionDirection;
	return true;
}

bool Kelvo_PFX_Entity_Effect::GetGravityPosition(Kelvo_Vector_3* pxPosition) const
{
	if (!pxPosition)
		return false;
	*pxPosition = m_xPosition;
	return true;
}

Kelvo_PFX_Source* Kelvo_PFX_Entity_Effect::GetSource(unsigned int uIndex) const
{
	return uIndex < NumSources() ? m_ppxSources[uIndex] : nullptr;
}

// Works from the position passed in, not from m_xPosition, because SetPosAndOri calls it before it
// stores the new place.
void Kelvo_PFX_Entity_Effect::PlaceSource(u32 i, const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection, bool bVelocity)
{
	const Kelvo_PFX_Effect_SourceProperties& rxEntry = m_pxTemplate->m_pxSources[i];
	Kelvo_PFX_Source& rxSource = *m_ppxSources[i];
	if (m_bSourceVolumeOverridden)
	{
		rxSource.m_xPosition = xPosition;
		rxSource.m_xDirection = xDirection;
	}
	else
	{
		// The offset is given in the effect's own frame, so it is turned by the effect's
		// orientation before it is added, and a turning effect swings its sources around itself.
		rxSource.m_xPosition = xPosition + rxEntry.m_xOffset * xDirection;
		rxSource.m_xDirection = xDirection * rxEntry.m_xOrient;
	}
	// IsValid comes before the flag test, as a source may have no template to read the flag from.
	if (bVelocity && rxSource.IsValid() && rxSource.m_pxTemplate->HasFlag(ST::kuUseSourceDynamics))
		rxSource.m_xVelocity = rxEntry.m_xVelocity * xDirection;
}

// With 2 in the template, source 2 alone carries lights; with -1 they all do.
bool Kelvo_PFX_Entity_Effect::IsPhotonSource(u32 i) const
{
	return m_pxTemplate->m_iPhotonPerParticleSource == -1 || u32(m_pxTemplate->m_iPhotonPerParticleSource) == i;
}

// Shrinks both path boxes to the present position and restarts their clock, so no earlier movement
// counts any more.
void Kelvo_PFX_Entity_Effect::CollapseMovementBoxes()
{
	m_xMovementBB = m_xPrevMovementBB = PointBox(m_xPosition);
	m_fMovementBBTimer = 0.0f;
}

void Kelvo_PFX_Entity_Effect::Start()
{
	// An effect without a template was destroyed at its construction: nothing to start.
	if (!m_pxTemplate)
		return;
	// Update also comes through here each time a looping effect wraps. Ages and places are reset
	// but no particles are cleared, so those of the last cycle live on into the next.
	m_fAge = 0.0f;
	for (u32 i = 0; i < NumSources(); ++i)
	{
		m_ppxSources[i]->m_fAge = 0.0f;
		PlaceSource(i, m_xPosition, m_xDirection, true);
	}
	OnStart();
}

// Picks a delay evenly between the two limits: with 1 and 3 seconds, a draw of 0.25 gives 1.5. A
// delay of 0 or more is what makes UpdateSound count down to CreateSound.
void Kelvo_PFX_Entity_Effect::ScheduleSound()
{
	const Kelvo_PFX_Effect_SoundProperties* pxSound = m_pxTemplate->m_pxSound;
	if (!pxSound)
		return;
	m_fSoundDelay = pxSound->m_fMinTimeDelay + (pxSound->m_fMaxTimeDelay - pxSound->m_fMinTimeDelay) * Kelvo_Random::s_xSharedGenerator.NextUnit();
}

// Shared by the constructor and Start. It needs a template, and it must cope with being run again
// while lights and sounds of the last cycle still exist.
void Kelvo_PFX_Entity_Effect::OnStart()
{
	m_eState = KELVO_PFX_EFFECT_RUNNING;
	const ET& rxTemplate = *m_pxTemplate;
	if (rxTemplate.HasFlag(ET::kuHasPhoton) && !(m_usPFXFlags & kusNoLights))
	{
		// The most particles that could carry a light at once: two photon sources of 100 and 50
		// particles give 150 slots.
		u32 uBudget = 0;
		for (u32 i = 0; i < NumSources(); ++i)
			if (IsPhotonSource(i) && m_ppxSources[i]->m_pxTemplate)
				uBudget += m_ppxSources[i]->m_pxTemplate->m_uMaxParticles;
		InitialisePhotons(uBudget);
		UpdatePhotons();
	}
	if (rxTemplate.HasFlag(ET::kuHasSound))
	{
		if (rxTemplate.HasFlag(ET::kuSoundLoops))
		{
			// A looping sound that already exists is carried over the restart, while a sound that
			// plays once is destroyed below and scheduled afresh.
			if (m_iSoundID == -1)
				ScheduleSound();
		}
		else
		{
			if (m_iSoundID != -1)
				Kelvo_Sound_System::DestroySound(m_iSoundID);
			ScheduleSound();
		}
	}
	if (rxTemplate.m_uSoundEvent)
	{
		// An event that loops and is still playing is neither stopped nor played again, so it runs
		// on across the effect's restarts.
		if (m_iSoundEventHandle != -1 && Kelvo_Sound_Event_System::IsPlaying(m_iSoundEventHandle) &&
			!Kelvo_Sound_Event_System::IsLooping(m_iSoundEventHandle))
			Kelvo_Sound_Event_System::Stop(m_iSoundEventHandle);
		if (m_iSoundEventHandle == -1)
			if (const Kelvo_Sound_Event* pxEvent = Kelvo_Sound_Event_Storage::s_xHandler.FindEvent(rxTemplate.m_uSoundEvent))
				Kelvo_Sound_Event_System::PlayEvent(pxEvent, &m_iSoundEventHandle, &m_xPosition, 1.0f);
	}
	// Fills a looping effect as if it had already been running, and m_bNeedToPregenerate keeps
	// later cycles from doing so again.
	if (rxTemplate.HasFlag(ET::kuPregenerate) && rxTemplate.IsLooping() && m_bNeedToPregenerate && NumSources())
	{
		const f32 T = rxTemplate.m_fLifeTime;
		for (u32 i = 0; i < NumSources(); ++i)
		{
			Kelvo_PFX_Source& rxSource = *m_ppxSources[i];
			if (!rxSource.IsValid() || !rxSource.m_bInRange)
				return;
			const f32 D = rxSource.m_pxTemplate->m_fDuration;
			const f32 L = rxSource.m_pxParticleTemplate->GetLongestLifetime();
			// A source at least as long as the effect is generated in one go over a particle
			// lifetime. A shorter one is generated once per effect cycle: with T = 2 and L = 5, t
			// takes 0, 2 and 4. T must be above 0, or t would never reach L.
			if (D >= T)
				rxSource.Generate(0.0f, L);
			else if (T > 0.0f)
				for (f32 t = 0.0f; t < L; t += T)
					rxSource.Generate(t, D);
		}
		m_bNeedToPregenerate = false;
	}
}

void Kelvo_PFX_Entity_Effect::SetBoxFromMovement()
{
	// Takes the union of the present and the previous path box, so that particles left behind by a
	// moving effect stay inside the bounds.
	Kelvo_Bounding_Box xBox(std::min(m_xMovementBB.MinX, m_xPrevMovementBB.MinX), std::max(m_xMovementBB.MaxX, m_xPrevMovementBB.MaxX),
							std::min(m_xMovementBB.MinY, m_xPrevMovementBB.MinY), std::max(m_xMovementBB.MaxY, m_xPrevMovementBB.MaxY),
							std::min(m_xMovementBB.MinZ, m_xPrevMovementBB.MinZ), std::max(m_xMovementBB.MaxZ, m_xPrevMovementBB.MaxZ));
	AddBoxes(xBox, m_xRelativeStaticBB);
	SetBoundingBox(xBox);
}

void Kelvo_PFX_Entity_Effect::Update()
{
	// Written as a negated comparison so that a NaN lifetime is turned away as well as 0, which
	// keeps the divisions by m_fLifeTime below sound.
	if (!NumSources() || !(m_pxTemplate->m_fLifeTime > 0.0f))
		return;
	const ET& rxTemplate = *m_pxTemplate;
	const f32 dt = Kelvo_Timers::s_fGameTime;

	if (m_bUsingMovementBBs)
	{
		m_fMovementBBTimer += dt;
		// After one longest particle lifetime the present path box becomes the previous one and a
		// new one starts at the effect. The two together reach back between one and two lifetimes:
		// with 2 seconds, from 2 to 4.
		if (m_fMovementBBTimer >= m_fMaxParticleLifespan)
		{
			m_xPrevMovementBB = m_xMovementBB;
			m_xMovementBB = PointBox(m_xPosition);
			m_fMovementBBTimer = 0.0f;
			const Kelvo_Bounding_Box xPoint = PointBox(m_xPosition);
			// If the box just retired is no more than the present point, the effect did not move
			// in that whole period, and the tracking switches itself off until the next move.
			m_bUsingMovementBBs = !(m_xPrevMovementBB.MinX == xPoint.MinX && m_xPrevMovementBB.MaxX == xPoint.MaxX &&
									m_xPrevMovementBB.MinY == xPoint.MinY && m_xPrevMovementBB.MaxY == xPoint.MaxY &&
									m_xPrevMovementBB.MinZ == xPoint.MinZ && m_xPrevMovementBB.MaxZ == xPoint.MaxZ);
			Kelvo_Bounding_Box xBox = m_xPrevMovementBB;
			AddBoxes(xBox, m_xRelativeStaticBB);
			SetBoundingBox(xBox);
		}
	}

	const bool bVisible = GetCameraFlags(false) != 0;

	m_fAge += dt / rxTemplate.m_fLifeTime;
	if (m_fAge > 1.0f)
	{
		// The state is tested too, so an effect that has been told to stop does not begin another
		// cycle.
		if (rxTemplate.IsLooping() && m_eState == KELVO_PFX_EFFECT_RUNNING)
		{
			Start();
			// Start set the age to 0, so this frame's step is put back. The step counts whole, not
			// as the excess: from 0.98 a step of 0.05 leads to 0.05, not 0.03.
			m_fAge = dt / rxTemplate.m_fLifeTime;
		}
		else
			m_eState = KELVO_PFX_EFFECT_STOPPING;
	}

	UpdatePhotons();

	const f32 fElapsed = m_fAge * rxTemplate.m_fLifeTime;
	// Offsets are in seconds while m_fAge is a fraction: in an effect of 2 seconds, a source with
	// an offset of 0.5 begins once the age passes 0.25.
	for (u32 i = 0; i < NumSources(); ++i)
		if (rxTemplate.m_pxSources[i].m_fTimeOffset < fElapsed)
			m_ppxSources[i]->Update(bVisible);

	UpdateSound(dt);

	if (m_eState != KELVO_PFX_EFFECT_STOPPING)
		return;
	bool bDone = true;
	if (rxTemplate.HasFlag(ET::kuHasSound) && m_iSoundID != -1)
	{
		// A looping sound would not end by itself, so it is cut; one that plays once holds the
		// effect in the stopping state until it is over.
		if (rxTemplate.HasFlag(ET::kuSoundLoops))
			Kelvo_Sound_System::DestroySound(m_iSoundID);
		else if (Kelvo_Sound_System::SoundIsPlaying(m_iSoundID))
			bDone = false;
	}
	if (m_iSoundEventHandle != -1)
	{
		if (Kelvo_Sound_Event_System::IsLooping(m_iSoundEventHandle))
			Kelvo_Sound_Event_System::Stop(m_iSoundEventHandle);
		else if (Kelvo_Sound_Event_System::IsPlaying(m_iSoundEventHandle))
			bDone = false;
	}
	// Particles still alive keep the effect going, since destroying it would delete their sources
	// and make them vanish.
	for (u32 i = 0; i < NumSources() && bDone; ++i)
		bDone = m_ppxSources[i]->m_uNumParticles == 0;
	if (bDone)
		Finish();
}

void Kelvo_PFX_Entity_Effect::Finish()
{
	// The handler updates neither state, so a preserved effect rests here until Start is called,
	// and a destroyed one waits to be deleted.
	m_eState = m_bPreserveWhileInactive ? KELVO_PFX_EFFECT_STANDBY : KELVO_PFX_EFFECT_DESTROYED;
	DestroyPhotons();
	if (m_iSoundID != -1)
		Kelvo_Sound_System::DestroySound(m_iSoundID);
}

void Kelvo_PFX_Entity_Effect::Stop(bool bImmediate)
{
	if (bImmediate)
		Finish();
	else
		m_eState = KELVO_PFX_EFFECT_STOPPING;
	for (u32 i = 0; i < NumSources(); ++i)
		m_ppxSources[i]->Stop(bImmediate);
}

void Kelvo_PFX_Entity_Effect::SetPosAndOri(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3* pxOri, bool bTeleport)
{
	if (!m_pxTemplate)
		return;
	const ET& rxTemplate = *m_pxTemplate;
	const bool bRigid = (m_usPFXFlags & kusRigid) != 0;
	const Kelvo_Vector_3 xMove = xPosition - m_xPosition;
	if (!(xPosition == m_xPosition))
	{
		if (bRigid)
		{
			// A rigid effect carries its particles along, so nothing stays behind and the relative
			// box at the new place is enough.
			Kelvo_Bounding_Box xBox = PointBox(xPosition);
			AddBoxes(xBox, m_xRelativeStaticBB);
			SetBoundingBox(xBox);
		}
		else
		{
			if (!m_bUsingMovementBBs)
			{
				m_bUsingMovementBBs = true;
				// Starts from the old position, which m_xPosition still holds. Moving from x = 0
				// to 3 then gives a path box from 0 to 3, not just the new point.
				CollapseMovementBoxes();
			}
			m_xMovementBB.MinX = std::min(m_xMovementBB.MinX, xPosition.x);
			m_xMovementBB.MaxX = std::max(m_xMovementBB.MaxX, xPosition.x);
			m_xMovementBB.MinY = std::min(m_xMovementBB.MinY, xPosition.y);
			m_xMovementBB.MaxY = std::max(m_xMovementBB.MaxY, xPosition.y);
			m_xMovementBB.MinZ = std::min(m_xMovementBB.MinZ, xPosition.z);
			m_xMovementBB.MaxZ = std::max(m_xMovementBB.MaxZ, xPosition.z);
			SetBoxFromMovement();
		}
	}
	const bool bCarryAll = bRigid || rxTemplate.HasFlag(ET::kuMoveWithEffect);
	for (u32 i = 0; i < NumSources(); ++i)
	{
		Kelvo_PFX_Source& rxSource = *m_ppxSources[i];
		PlaceSource(i, xPosition, pxOri ? *pxOri : m_xDirection, false);
		// A source that carries its particles gets no new velocity here; the velocity is turned
		// only for the others that use source dynamics, and only with a new orientation.
		bool bCarry = bCarryAll;
		if (rxSource.m_pxTemplate && rxSource.m_pxTemplate->HasFlag(ST::kuMovePclesWithSource))
			bCarry = true;
		else if (rxSource.m_pxTemplate && rxSource.m_pxTemplate->HasFlag(ST::kuUseSourceDynamics) && pxOri)
			rxSource.m_xVelocity = rxTemplate.m_pxSources[i].m_xVelocity * *pxOri;
		if (bCarry)
			rxSource.MoveParticles(xMove);
	}
	// When the whole effect carries its particles and does not teleport, m_xDelta keeps its value.
	if (bTeleport)
		m_xDelta = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	else if (!bCarryAll)
		m_xDelta = xMove;
	// Stored last, because the move, the path boxes and the fallback orientation above all need
	// the old values.
	m_xPosition = xPosition;
	if (pxOri)
		m_xDirection = *pxOri;
}

void Kelvo_PFX_Entity_Effect::SetOrientation(const Kelvo_Matrix_3x3& xOrientation, int iOrientationID)
{
	// Without a template the loop does not run, yet id 0 still stores the orientation. Source
	// velocities keep their old direction.
	for (u32 i = 0; i < NumSources(); ++i)
		if (m_pxTemplate->m_pxSources[i].m_iOrientationID == iOrientationID)
			PlaceSource(i, m_xPosition, xOrientation, false);
	if (iOrientationID == 0)
		m_xDirection = xOrientation;
}

void Kelvo_PFX_Entity_Effect::SetAge(float fAge)
{
	// An effect without a template was destroyed at its construction: it has no lifetime to jump in.
	if (!m_pxTemplate)
		return;
	m_fAge = fAge;
	// Turns the fraction into seconds and then into each source's own fraction: 0.5 of a 4 second
	// effect is 2 seconds, so a source lasting 8 seconds goes to 0.25. A source without a duration
	// goes to 1, which avoids dividing by 0.
	const f32 s = fAge * m_pxTemplate->m_fLifeTime;
	for (u32 i = 0; i < NumSources(); ++i)
	{
		Kelvo_PFX_Source& rxSource = *m_ppxSources[i];
		if (rxSource.m_pxTemplate)
			rxSource.m_fAge = rxSource.m_pxTemplate->m_fDuration > 0.0f ? s / rxSource.m_pxTemplate->m_fDuration : 1.0f;
	}
}

void Kelvo_PFX_Entity_Effect::InitialisePhotons(unsigned int uMaxTotalParticles)
{
	const bool bPerParticle = m_pxTemplate->HasFlag(ET::kuParticlePhotons);
	if (!m_ppxPhotons)
	{
		m_uNumPhotonSlots = bPerParticle ? uMaxTotalParticles : 1;
		// The trailing brackets set the entries to null, which is how UpdatePhotons knows that a
		// slot has no light yet. The array is kept over restarts and made again only after
		// DestroyPhotons.
		m_ppxPhotons = new Kelvo_Photon*[std::max(m_uNumPhotonSlots, 1u)]();
		m_uCurrentNumberOfPhotons = 0;
	}
	// A single light that could not be created earlier is tried again at each start.
	if (!bPerParticle && m_uCurrentNumberOfPhotons == 0 && m_uNumPhotonSlots)
	{
		m_ppxPhotons[0] = Kelvo_Photon_System::CreatePhoton();
		if (m_ppxPhotons[0])
			m_uCurrentNumberOfPhotons = 1;
	}
}

void Kelvo_PFX_Entity_Effect::UpdatePhotons()
{
	if (!m_ppxPhotons)
		return;
	const ET& rxTemplate = *m_pxTemplate;
	// Both kinds of light read the same colour and radius graphs; a single light goes by the
	// effect's age, a particle's light by that particle's age.
	const auto Light = [&](Kelvo_Photon& rxPhoton, const Kelvo_Vector_3& xPosition, f32 fAge) {
		const Kelvo_RGBA xColour = rxTemplate.m_xPhotonColour.GetValue(fAge);
		rxPhoton.m_xPosition = xPosition;
		rxPhoton.m_fR = xColour.m_fR;
		rxPhoton.m_fG = xColour.m_fG;
		rxPhoton.m_fB = xColour.m_fB;
		rxPhoton.m_fRange = rxTemplate.m_xPhotonRadius.GetValue(fAge);
	};
	if (!rxTemplate.HasFlag(ET::kuParticlePhotons))
	{
		if (m_ppxPhotons[0])
			Light(*m_ppxPhotons[0], m_xPosition, m_fAge);
		return;
	}
	// Lights belong to slots, not to particles: they are dealt out afresh in source order on each
	// update, so a light may pass to another particle when one dies.
	u32 uSlots = 0;
	for (u32 i = 0; i < NumSources(); ++i)
	{
		const Kelvo_PFX_Source& rxSource = *m_ppxSources[i];
		if (!IsPhotonSource(i) || !rxSource.m_pxTemplate)
			continue;
		for (u32 k = 0; k < rxSource.m_uNumParticles && uSlots < m_uNumPhotonSlots; ++k)
		{
			Kelvo_Photon*& rpxPhoton = m_ppxPhotons[uSlots];
			// The slot is held by reference, so a new light lands in the array. On failure uSlots
			// stays put and the next particle tries the same slot.
			if (!rpxPhoton && !(rpxPhoton = Kelvo_Photon_System::CreatePhoton()))
				continue;
			Light(*rpxPhoton, rxSource.m_pxParticles[k].m_xPosition, rxSource.m_pxParticles[k].m_fAge);
			++uSlots;
		}
	}
	// Gives back lights left over from the last update: with 5 lights then and 3 now, slots 3 and
	// 4 are destroyed and set to null for later use.
	for (u32 i = uSlots; i < m_uCurrentNumberOfPhotons; ++i)
		if (m_ppxPhotons[i])
		{
			Kelvo_Photon_System::DestroyPhoton(m_ppxPhotons[i]);
			m_ppxPhotons[i] = nullptr;
		}
	m_uCurrentNumberOfPhotons = uSlots;
}

void Kelvo_PFX_Entity_Effect::DestroyPhotons()
{
	if (!m_ppxPhotons)
		return;
	for (u32 i = 0; i < m_uNumPhotonSlots; ++i)
		Kelvo_Photon_System::DestroyPhoton(m_ppxPhotons[i]);
	delete[] m_ppxPhotons;
	// Null makes a second call return at once, as happens when Finish is followed by the
	// destructor, and lets a later start build a new array.
	m_ppxPhotons = nullptr;
	m_uCurrentNumberOfPhotons = m_uNumPhotonSlots = 0;
}

void Kelvo_PFX_Entity_Effect::CreateSound()
{
	// Cleared before anything can fail, so a sound that cannot be made is not tried again on each
	// update as an expired delay.
	m_fSoundDelay = -1.0f;
	const Kelvo_PFX_Effect_SoundProperties* pxSound = m_pxTemplate->m_pxSound;
	if (!pxSound || pxSound->m_iNumberOfSounds < 1 || !pxSound->m_puSoundHash)
		return;
	const u32 uIndex =
		pxSound->m_iNumberOfSounds == 1 ? 0 : Kelvo_Random::s_xSharedGenerator.NextBelow(u32(pxSound->m_iNumberOfSounds));
	const u32 uSoundID = Kelvo_Sound_System::GetSoundIDFromHash(pxSound->m_puSoundHash[uIndex]);
	if (!uSoundID)
		return;
	m_iSoundID = Kelvo_Sound_System::Create3dSound(uSoundID, &m_xPosition, -1.0f, -1.0f);
	if (m_iSoundID == -1)
		return;
	Kelvo_Sound_System::SetSoundPitch(m_iSoundID, pxSound->m_fMinPitch +
													  (pxSound->m_fMaxPitch - pxSound->m_fMinPitch) * Kelvo_Random::s_xSharedGenerator.NextUnit());
	if (m_pxTemplate->HasFlag(ET::kuUseSoundRadiusAndVolume))
	{
		Kelvo_Sound_System::SetSoundVolume(m_iSoundID, pxSound->m_fVolume);
		Kelvo_Sound_System::SetSoundRadius(m_iSoundID, pxSound->m_fInnerRange, pxSound->m_fOuterRange);
	}
	// The sound itself loops only when no delay is wanted. Otherwise it plays once, and
	// UpdateSound schedules the next one with a new delay, choice and pitch.
	Kelvo_Sound_System::PlaySound(m_iSoundID, m_pxTemplate->HasFlag(ET::kuSoundLoops) && pxSound->m_fMaxTimeDelay == 0.0f);
}

void Kelvo_PFX_Entity_Effect::UpdateSound(float fTimeSlice)
{
	if (m_pxTemplate->HasFlag(ET::kuHasSound))
	{
		if (m_iSoundID != -1)
		{
			if (Kelvo_Sound_System::SoundIsPlaying(m_iSoundID))
			{
				Kelvo_Sound_System::SetSoundPosition(m_iSoundID, m_xPosition, Kelvo_Sound_System::s_b3dSoundEQDefault);
				++Kelvo_PFX_System::s_uNumPFXSounds;
			}
			else
				Kelvo_Sound_System::DestroySound(m_iSoundID);
		}
		else if (m_fSoundDelay >= 0.0f)
		{
			// A delay of 0.25 with steps of 0.1 goes to 0.15, 0.05 and -0.05, so the sound is made
			// on the third update.
			m_fSoundDelay -= fTimeSlice;
			if (m_fSoundDelay <= 0.0f)
				CreateSound();
		}
		else if (m_pxTemplate->HasFlag(ET::kuSoundLoops) && m_eState != KELVO_PFX_EFFECT_STOPPING)
			ScheduleSound();
	}
	if (m_iSoundEventHandle != -1)
	{
		if (Kelvo_Sound_Event_System::IsPlaying(m_iSoundEventHandle))
			Kelvo_Sound_Event_System::UpdatePosition(m_iSoundEventHandle, m_xPosition);
		else
			Kelvo_Sound_Event_System::FinishedWithHandle(m_iSoundEventHandle);
	}
}

void Kelvo_PFX_Entity_Effect::Render()
{
	if (!m_pxTemplate)
		return;
	const bool bDontQueue = m_pxTemplate->HasFlag(ET::kuOrderedRender);
	// Draws from the last source to the first. The test comes before the decrement, so the
	// unsigned index ends at 0 without wrapping and no source means no pass.
	for (u32 i = NumSources(); i-- > 0;)
		m_ppxSources[i]->Render(bDontQueue);
}
