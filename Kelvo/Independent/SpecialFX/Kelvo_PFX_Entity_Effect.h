#pragma once
// The ordinary particle effect, made by the name hash of an effect template: one emitter for each
// entry of the template, placed relative to the effect. It runs the effect's life (start, looping,
// stopping, standby, destruction), follows the place its owner gives it while keeping its box right
// (a box relative to the effect worked out once; while it moves, the box of its path over the last
// one or two particle lifetimes), and drives its extras: lights that follow the effect or its
// particles, a randomly chosen 3D sound with random pitch and delay, and a positional sound event.
// Callers hold it by id and look it up through the particle handler before each use.
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Effect.h"

class Kelvo_PFX_Effect_Template;
class Kelvo_PFX_Effect_SourceProperties;
class Kelvo_Photon;

class Kelvo_PFX_Entity_Effect : public Kelvo_PFX_Effect
{
public:
	// An effect of the template at the place, or 0: no room for another effect, or the effect is
	// destroyed at once (no such template, or none of its emitters has both its templates).
	static u32 Create(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection, unsigned int uTemplate,
					  const Kelvo_PFX_Volume* pxVolumeOverride, unsigned short usPFXFlags);
	// The same facing along the direction.
	static u32 Create(const Kelvo_Vector_3& xPosition, const Kelvo_Vector_3& xDirection, unsigned int uTemplate,
					  const Kelvo_PFX_Volume* pxVolumeOverride, unsigned short usPFXFlags);

	// Registered with the handler; its emitters made and placed, its box worked out, then started
	// (or in standby with 0x0200). With a volume every emitter sits at the effect and emits from it.
	Kelvo_PFX_Entity_Effect(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection, unsigned int uTemplate,
							const Kelvo_PFX_Volume* pxVolumeOverride, unsigned short usPFXFlags);
	~Kelvo_PFX_Entity_Effect() override;

	void Render() override;
	void Update() override;
	bool GetCollisionPlane(Kelvo_Vector_3* pxPosition, Kelvo_Vector_3* pxNormal) const override;
	// Point gravity pulls towards the effect's position.
	bool GetGravityPosition(Kelvo_Vector_3* pxPosition) const override;
	const Kelvo_Matrix_3x3* GetOrientation() const override { return &m_xDirection; }
	Kelvo_PFX_Source* GetSource(unsigned int uIndex) const override;

	// Restarts from age 0 with every emitter placed again.
	void Start();
	// At once: standby when the effect preserves itself while inactive, else destroyed, its lights and
	// sound gone and its particles cleared. Otherwise it is stopping: it emits no more and ends once
	// its particles have died and its sounds have finished.
	void Stop(bool bImmediate);
	void SetPosition(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection, bool bTeleport)
	{
		SetPosAndOri(xPosition, &xDirection, bTeleport);
	}
	void SetPosition(const Kelvo_Vector_3& xPosition, bool bTeleport) { SetPosAndOri(xPosition, nullptr, bTeleport); }
	// Moves the effect and its emitters (turned too when an orientation is given), its particles where
	// the templates or the rigid flag ask, and its box; a teleport gives new particles no velocity.
	void SetPosAndOri(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3* pxOri, bool bTeleport);
	// Turns the emitters whose entry carries the orientation id (id 0 also turns the effect itself).
	void SetOrientation(const Kelvo_Matrix_3x3& xOrientation, int iOrientationID);
	// Jumps the effect (a fraction of its lifetime) and its emitters to an age.
	void SetAge(float fAge);
	// The particles' collision plane: a point of it and its unit normal.
	void SetCollisionPlane(const Kelvo_Vector_3& rxPosition, const Kelvo_Vector_3& rxNormal)
	{
		m_xCollisionPosition = rxPosition;
		m_xCollisionDirection = rxNormal;
		m_bHasCollisionPlane = true;
	}

	Kelvo_PFX_Effect_Template* m_pxTemplate = nullptr;
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Matrix_3x3 m_xDirection;
	Kelvo_Vector_3 m_xCollisionPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xCollisionDirection = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Photon** m_ppxPhotons = nullptr;
	u32 m_uCurrentNumberOfPhotons = 0;
	s32 m_iSoundID = -1;
	f32 m_fSoundDelay = -1.0f;
	s32 m_iSoundEventHandle = -1;
	f32 m_fAge = 0.0f;
	Kelvo_Bounding_Box m_xRelativeStaticBB = Kelvo_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	Kelvo_Bounding_Box m_xMovementBB;
	Kelvo_Bounding_Box m_xPrevMovementBB;
	f32 m_fMaxParticleLifespan = 0.0f;
	f32 m_fMovementBBTimer = 0.0f;
	bool m_bSourceVolumeOverridden = false;
	bool m_bHasCollisionPlane = false;
	bool m_bPreserveWhileInactive = false;
	bool m_bUsingMovementBBs = false;
	bool m_bNeedToPregenerate = true;
	Kelvo_PFX_Source** m_ppxSources = nullptr;

private:
	void OnStart();
	void CreateSound();
	void UpdateSound(float fTimeSlice);
	void ScheduleSound();
	void InitialisePhotons(unsigned int uMaxTotalParticles);
	void UpdatePhotons();
	void DestroyPhotons();
	// Places emitter i from the position and orientation (its velocity from its entry when asked).
	void PlaceSource(u32 i, const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xDirection, bool bVelocity);
	// Whether the emitter of that index carries lights (every emitter with -1).
	bool IsPhotonSource(u32 i) const;
	u32 NumSources() const;
	// Standby or destroyed by m_bPreserveWhileInactive, the lights and the 3D sound gone.
	void Finish();
	void SetBoxFromMovement();
	void CollapseMovementBoxes();

	// The length of the photon array.
	u32 m_uNumPhotonSlots = 0;
};
