#pragma once
// One emitter of a particle effect. It owns its particles (an array allocated once, for its maximum,
// on the first release; a dead particle's slot takes the last live one, so the order is not kept),
// ages them, releases new ones at the rate and in the directions its source template gives, runs its
// effect's particle step over them, lights them (a lit particle template keeps a lighting cache),
// hands them to the renderer, and answers the box its particles may fill.
//
// All random fractions come from the engine's shared generator, so the order of the draws is part of
// what an emitter does.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Volume.h"

class Kelvo_PFX_Effect;
class Kelvo_PFX_Lighting;
class Kelvo_PFX_Particle_Template;
class Kelvo_PFX_Source_Template;
struct Kelvo_PFX_Particle;

class Kelvo_PFX_Source
{
public:
	// Placed, with a copy of the volume; its templates looked up by hash. Without a source template
	// the emitter does nothing and is out of range; with one, its range timer starts full, it is in
	// range, and a lit particle template gives it its lighting cache.
	Kelvo_PFX_Source(Kelvo_PFX_Effect* pxEffect, const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection,
					 unsigned int uTemplate, const Kelvo_PFX_Volume& xVolume);
	~Kelvo_PFX_Source();
	Kelvo_PFX_Source(const Kelvo_PFX_Source&) = delete;
	Kelvo_PFX_Source& operator=(const Kelvo_PFX_Source&) = delete;

	// One frame: the emitter's age and own motion, the camera range, the particles aged (a looped one
	// restarts while the effect runs), new ones released (a burst only in the first update), the
	// lighting, then the particle step over the particles older than this frame. An emitter no camera
	// sees ages its particles but neither moves them nor releases. A duration of 0 freezes it.
	void Update(bool bVisible);
	// Draws the particles at once, or through the particle system's queue.
	void Render(bool bDontQueue);
	// At once (or when the template stops instantly) every particle goes; otherwise they age out.
	void Stop(bool bImmediate);
	// Releases one particle as if released fReleaseTimer seconds ago; it may decline (the effect not
	// running, the release chance, the maximum, an empty spawn source).
	void CreateParticle(float fReleaseTimer);
	// Releases what fDuration seconds of emission, ending fStart seconds ago, would have left alive
	// (at most one particle life's worth).
	void Generate(float fStart, float fDuration);
	// Grows the box to cover everything the particles may reach: the volume, their travel within the
	// cone, gravity, the emitter's own motion and the particle size.
	void ExpandBoundingBox(Kelvo_Bounding_Box& xOutputBB) const;

	// Removes particle i, moving the last one into its slot.
	void RemoveParticle(u32 i);
	// Moves every particle by the offset.
	void MoveParticles(const Kelvo_Vector_3& xOffset);
	bool IsValid() const { return m_pxTemplate && m_pxParticleTemplate; }

	Kelvo_PFX_Effect* m_pxEffect;
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Matrix_3x3 m_xDirection;
	Kelvo_Vector_3 m_xVelocity = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_PFX_Volume m_xVolume;
	Kelvo_PFX_Particle* m_pxParticles = nullptr;
	u32 m_uNumParticles = 0;
	Kelvo_PFX_Source_Template* m_pxTemplate = nullptr;
	Kelvo_PFX_Particle_Template* m_pxParticleTemplate = nullptr;
	f32 m_fParticleReleaseCounter = 0.0f;
	f32 m_fAge = 0.0f;
	f32 m_fRangeTimer = 0.0f;
	Kelvo_PFX_Lighting* m_pxLighting = nullptr;
	bool m_bInRange = false;

private:
	u32 MaxParticles() const;
	// The frame's time slice, scaled by the template's time scale when it uses one.
	f32 TimeSlice() const;
};
