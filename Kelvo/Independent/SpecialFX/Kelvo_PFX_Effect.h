#pragma once
// A particle effect: an id, a state, its flag word (which gives its render type), its world box with
// the radius the visibility test uses, three scales its creator may set, and its virtual update and
// render. An effect registers itself with the handler when it is made, taking the next effect id, and
// the handler owns it from then on; an effect set to the destroyed state is deleted by the next render
// pass of its type. The particle step every emitter runs over its particles each frame is here too.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Volume.h"

class Kelvo_PFX_Particle_Template;
class Kelvo_PFX_Source;
class Kelvo_PFX_Source_Template;
struct Kelvo_PFX_Particle;

enum KELVO_PFX_EFFECT_STATE
{
	KELVO_PFX_EFFECT_RUNNING = 0,
	KELVO_PFX_EFFECT_STOPPING = 1,
	KELVO_PFX_EFFECT_STANDBY = 2,
	KELVO_PFX_EFFECT_DESTROYED = 3,
};

enum KELVO_PFX_RENDER_TYPE
{
	KELVO_PFX_RENDER_TYPE_INVALID = -1,
	KELVO_PFX_RENDER_NORMAL = 0,
	KELVO_PFX_RENDER_HUD = 1,
	KELVO_PFX_RENDER_SKYBOX = 2,
	KELVO_PFX_RENDER_PROJECT = 3,
	KELVO_PFX_RENDER_WATER_DISTORTER = 4,
};

class Kelvo_PFX_Effect
{
public:
	// m_usPFXFlags.
	static constexpr u16 kusCameraMask = 0x000F;
	static constexpr u16 kusHUD = 0x0010;
	static constexpr u16 kusIgnoreModuleLinking = 0x0020;
	static constexpr u16 kusNoLights = 0x0040;
	static constexpr u16 kusRigid = 0x0080;
	static constexpr u16 kusPreserveWhileInactive = 0x0100;
	static constexpr u16 kusStartInStandby = 0x0200;
	static constexpr u16 kusSkybox = 0x0400;
	static constexpr u16 kusAlwaysOnTop = 0x0800;
	static constexpr u16 kusEntityEffect = 0x1000;
	static constexpr u16 kusProject = 0x2000;
	static constexpr u16 kusWaterDistorter = 0x4000;

	// Registers the effect with the handler under the next effect id.
	explicit Kelvo_PFX_Effect(u16 usFlags = 0);
	virtual ~Kelvo_PFX_Effect() = default;
	Kelvo_PFX_Effect(const Kelvo_PFX_Effect&) = delete;
	Kelvo_PFX_Effect& operator=(const Kelvo_PFX_Effect&) = delete;

	virtual void Render() {}
	virtual void Update() {}
	// The particles' collision plane (a point of it and its unit normal), when the effect has one.
	virtual bool GetCollisionPlane(Kelvo_Vector_3*, Kelvo_Vector_3*) const { return false; }
	// The point that point gravity pulls towards, when the effect has one.
	virtual bool GetGravityPosition(Kelvo_Vector_3*) const { return false; }
	virtual const Kelvo_Matrix_3x3* GetOrientation() const { return nullptr; }
	virtual Kelvo_PFX_Source* GetSource(unsigned int) const { return nullptr; }

	// Stores the box and its radius (half its diagonal); a box different from the one held (or the
	// first) makes the next visibility question work the camera flags out afresh.
	void SetBoundingBox(const Kelvo_Bounding_Box& rxBB);
	// Bit i: camera i sees the effect, after the frustum test (bUseFrustum) or by its modules alone.
	// Worked out at most once a frame: the modules the box touches (a list of at most 16, computed
	// again when the box changes, and given up for 1200 frames after 30 computations in successive
	// frames), else a search for a visible module in one frame of eight by the id; then the sphere
	// about the box against each active camera's view (a sky-box effect's box about the camera). No
	// box, no camera. The last camera tested stays the current one.
	u8 GetCameraFlags(bool bUseFrustum);

	// HUD, else sky box, else project, else water distorter, else normal, by the flags.
	KELVO_PFX_RENDER_TYPE GetRenderType() const;
	// Draws a batch of particles of the template lit by the colour; nothing when no camera sees the
	// effect or the template's texture is unknown.
	void RenderParticles(const Kelvo_PFX_Particle* pxParticles, u32 uNumParticles, const Kelvo_PFX_Particle_Template* pxTemplate,
						 const Kelvo_RGBA& rxLightColour, void* pUserData);

	// Draws one batch (the platform renderer): for every active camera that sees the effect, each
	// particle a textured quad (or a flat outline tag in a project batch); counted in the statistics.
	void Platform_RenderParticles(const Kelvo_PFX_Particle* pxParticles, unsigned int uNumParticles,
								  const Kelvo_PFX_Particle_Template* pxTemplate, const Kelvo_RGBA& xLightColour) const;
	// The game's side of a project batch (flag 0x2000): the outline id of the template (by its
	// identity) in this effect, with whether each particle takes its own id (the batch's id plus twice
	// its index); the game's current dynamic id; the game's tag colour of an outline id.
	static u32 Project_GetOutlineID(const Kelvo_PFX_Effect& rxEffect, u32 uTemplateIdentity, bool& rbPerParticle);
	static void Project_SetCurrentDynamicID(u32 uID);
	static u32 Project_GetEncodedTagColour(u32 uOutlineID);

	// One frame of the particle step for one emitter over its particles: the effect's collision plane
	// with particle dynamics, its gravity point with point gravity, its size scale, the frame's game
	// time slice and the scaled game time as the turbulence's phase.
	void UpdateParticles(Kelvo_PFX_Particle* pxParticles, u32 uNumParticles, const Kelvo_PFX_Source_Template* pxSourceTemplate,
						 const Kelvo_PFX_Particle_Template* pxPcleTemp) const;
	// The step itself, in order over all the particles each: motion; the collision plane (a particle
	// below it mirrored above, its velocity into the plane bounced, then friction along it); point
	// gravity, else directional gravity; turbulence from the 3D noise; air resistance (by size, or
	// fixed), never below a stop. Looped particles are their owner's to place and do not move.
	static void UpdateParticles(Kelvo_PFX_Particle* pxParticles, u32 uNumParticles, const Kelvo_PFX_Source_Template* pxSourceTemplate,
								bool bUseCollisionPlane, const Kelvo_Vector_3& rxCollisionPosition,
								const Kelvo_Vector_3& rxCollisionDirection, bool bUsePointGravity, const Kelvo_Vector_3& rxGravityPosition,
								f32 fSizeScale, f32 fTimeSlice, f32 fTurbulencePhase, const Kelvo_PFX_Particle_Template* pxPcleTemp);

	// Visible from every module; drawn in the sky-box pass; drawn as a water distorter.
	void SetIgnoreModuleLinking(bool bSet) { SetPFXFlag(kusIgnoreModuleLinking, bSet); }
	void SetSkyboxEffect(bool bSet) { SetPFXFlag(kusSkybox, bSet); }
	void SetWaterDistorterEffect(bool bSet) { SetPFXFlag(kusWaterDistorter, bSet); }

	KELVO_PFX_EFFECT_STATE m_eState = KELVO_PFX_EFFECT_RUNNING;
	// The effect's last movement; over the frame's time slice, the velocity new particles inherit.
	Kelvo_Vector_3 m_xDelta = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u16 m_usPFXFlags = 0;
	// Bit i: camera i sees the effect (after the frustum test; and before it, by modules alone).
	u8 m_ucCameraFlags = 0xFF;
	u8 m_ucCameraFlagsIgnoringFrustum = 0xFF;
	u32 m_uEffectID = 0;
	Kelvo_Bounding_Box m_xBB = Kelvo_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	f32 m_fBoundingRadius = 0.0f;
	f32 m_fSpeedScale = 1.0f;
	f32 m_fSizeScale = 1.0f;
	f32 m_fReleaseRateScale = 1.0f;
	s32 m_iLastKnownModule[4] = {-1, -1, -1, -1};
	u16 m_ausModuleList[16] = {};
	u32 m_uCameraFlagsFrameStamp = 0;
	u32 m_uRestartFrameNumber = 0;
	u32 m_uPrevCalcFrameNumber = 0;
	u32 m_uCalcInSuccession = 0;
	bool m_bBoundingBoxValid = false;
	bool m_bAbandonModuleList = false;
	bool m_bModuleListValid = false;

private:
	void SetPFXFlag(u16 usFlag, bool bSet) { m_usPFXFlags = u16(bSet ? m_usPFXFlags | usFlag : m_usPFXFlags & ~usFlag); }
};
