#pragma once
// Beams: textured ribbons between a near and a far point that face the camera, from a static pool of
// 64. Each end may travel along the beam at its own speed, and the width and colours fade from the
// template's initial look to its end look as the life runs from 1 to 0 at the decay rate. A beam may
// be fed its own time slices (the cutscene beam event runs its beam on cutscene time: a slice of 0
// freezes it for that update). Message 112 starts a beam between two points with a template from its
// payload, which the system copies into storage of its own.
//
// The live beams are the first s_uNumActiveBeams entries of a permutation of the pool; removing one
// swaps its pointer with the last live one, so the live order is not stable. Identifiers count from 1
// and restart at every reset. Main thread only; no operation allocates.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render_States.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_Template.h"

class Kelvo_Message;
class Kelvo_RGBA;

class Kelvo_Beam
{
public:
	static constexpr u32 kuInvisible = 1u << 31; // carried, never read
	static constexpr u32 kuDontUpdateUntilRenderedOnce = 1u << 30;

	void SetPositions(const Kelvo_Vector_3& xNear, const Kelvo_Vector_3& xFar);
	Kelvo_Vector_3 CalcCurFarPos() const { return m_xNearPosition + m_xDirection * m_fLength; }
	void CalcCurRadii(f32& rfNear, f32& rfFar) const;
	void CalcCurColours(Kelvo_RGBA& rxNear, Kelvo_RGBA& rxFar) const;
	bool HasFlag(u32 uFlag) const { return (m_uBeamFlags & uFlag) != 0; }

	const Kelvo_Beam_Template* m_pxTemplate = nullptr;
	u32 m_uID = 0; // 0 in a free record
	f32 m_fNearRadiusScale = 1.0f, m_fFarRadiusScale = 1.0f;
	f32 m_fSpeedScale = 1.0f;
	f32 m_fNearAlphaScale = 1.0f, m_fFarAlphaScale = 1.0f;
	f32 m_fLifeTime = 1.0f;
	f32 m_fDecayRate = 1.0f;
	f32 m_fTimesliceOverride = -1.0f; // negative: none pending
	KELVO_TRANSLUCENCY_MODE m_eTranslucencyMode = KELVO_TRANSLUCENCY_GLOWING;
	Kelvo_Vector_3 m_xNearPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xDirection = Kelvo_Vector_3(0.0f, 0.0f, 0.0f); // unit, near to far
	f32 m_fLength = 0.0f;
	u32 m_uBeamFlags = 0;
};

class Kelvo_Beam_System
{
public:
	static constexpr u32 kuMaxBeams = 64;
	static constexpr u16 kusBeamMessage = 112;
	static constexpr u32 kuMessageBytes = 120;

	// Loads the beam texture file in the persistent reset group and empties the pool.
	static void Initialise();
	// Empties the pool: identifiers start at 1 again. The texture stays.
	static void Reset();
	static void Shutdown();
	// Gives each template the slot of its tile (-1 when unknown).
	static void SetupTemplates(Kelvo_Beam_Template* pxTemplates, u32 uCount);
	// A beam from the pool; null when 64 are live, when the template's tile is unknown or when the
	// points are closer than 0.001. The template must outlive the beam.
	static Kelvo_Beam* CreateBeam(const Kelvo_Vector_3& xNear, const Kelvo_Vector_3& xFar, const Kelvo_Beam_Template& rxTemplate);
	// Nothing for 0 or an identifier no live beam has.
	static void DeallocateBeam(u32 uID);
	static Kelvo_Beam* GetBeamByID(u32 uID);
	// Adds the slice to the time the beam's next update uses instead of the frame's.
	static void SetTimesliceForBeam(u32 uID, f32 fSeconds);
	static u32 GetNumberOfActiveBeams() { return s_uNumActiveBeams; }
	// The live beam at a place of the live list (below GetNumberOfActiveBeams()).
	static Kelvo_Beam* GetActiveBeam(u32 uIndex) { return s_apxBeamPtrs[uIndex]; }
	// Ages every live beam and moves its ends; beams whose life runs out are removed.
	static void Update();
	// With a live beam and "Render.Enable.Beams" on: every live beam for every camera.
	static void Render();
	// Message 112: a beam between the payload's points with its template, its decay rate replaced
	// by the payload's last float when that is above 0. Other messages are ignored.
	static void HandleMessage(const Kelvo_Message* pxMsg);

	// The game's hooks (the game defines them).
	static void Project_Initialise();
	static void Project_Reset();
	static void Project_Shutdown();

	// The beam texture is added again at the first draw after start-up.
	static void Platform_Initialise();
	static void Platform_Shutdown();
	static void Platform_RenderStart();
	static void Platform_Render();
	static void Platform_RenderEnd();
	static void RenderBeam(Kelvo_Beam& rxBeam);

	static Kelvo_Beam s_axBeams[kuMaxBeams];
	static Kelvo_Beam* s_apxBeamPtrs[kuMaxBeams];
	static u32 s_uNumActiveBeams;
	static u32 s_uNextBeamID;
	static s32 s_iTiledTextureTextureID;
	// The templates of beams made by message 112, one a pool record.
	static Kelvo_Beam_Template s_axMessageTemplates[kuMaxBeams];

private:
	static void EmptyPool();
	static void RemoveAt(u32 uIndex);
	static bool UpdateBeam(Kelvo_Beam& rxBeam);
};
