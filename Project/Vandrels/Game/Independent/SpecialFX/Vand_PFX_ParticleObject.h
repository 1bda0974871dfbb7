#pragma once
// A game effect whose particles sit still on the caller's points (in the effect's frame) and follow
// the position and orientation its owner sets each frame: sparkles clinging to a character. Its
// particles keep age 0.5 and their seeds; its emitters, lights and sound are never updated, so it runs
// until its owner ends it through the particle handler. The caller's points are kept, not copied: they
// must outlive the object.
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_Effect.h"

struct Kelvo_PFX_Particle;
class Kelvo_PFX_Particle_Template;

class Vand_PFX_ParticleObject : public Vand_PFX_Effect
{
public:
	// At the origin, unturned: -1 (all bits) when the particle system is full, else the object's id,
	// also for an object destroyed at once for want of its template.
	static u32 Create(const Kelvo_Vector_3* pxPositions, unsigned int uNumParticles, unsigned int uTemplate);
	Vand_PFX_ParticleObject(const Kelvo_Vector_3* pxPositions, unsigned int uNumParticles, unsigned int uTemplate,
							const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation);
	~Vand_PFX_ParticleObject() override;

	// While active and with particles: each particle at the position plus the orientation's rows dotted
	// with its point, the box round them; the position kept in any case.
	void SetPosition(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation) override;
	// Nothing: the particles neither age, move nor die.
	void Update() override {}
	// While active, with particles and a particle template: all the particles, white.
	void Render() override;

	Kelvo_PFX_Particle* m_pxParticles = nullptr;
	u32 m_uNumberOfParticles = 0;
	// The last position given to SetPosition (the effect's own place is the base's).
	Kelvo_Vector_3 m_xObjectPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xOffset = Kelvo_Vector_3(0.0f, 0.0f, 0.0f); // unused
	const Kelvo_Vector_3* m_pxParticlePositions = nullptr;
	Kelvo_PFX_Particle_Template* m_pxParticleTemplate = nullptr;
};
