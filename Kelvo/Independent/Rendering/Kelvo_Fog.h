#pragma once
// The level's fog parameters: on or off, the colour, the near and far planes with the amount reached
// at the far plane, the amount used for the skybox, and the optional fog curve (graph fog) over the
// normalised depth between the planes. A level sets them with its "FOG " chunk; the skybox switches
// them for its pass. Every change ends in Platform_UpdateForNewParameters, which hands them to the
// platform's renderer, and the effects render calls Platform_Render while fog is on; this platform
// draws no fog, so both do nothing and fog changes no pixel.
//
// The parameters live for the whole run: only the curve is deleted at Reset and Shutdown, so a level
// without fog keeps the last level's (graph fog staying on without a curve until it is switched
// again). Initialise, Reset and Shutdown belong to the weather system. Main thread and loading thread
// (the chunk), never at once.
#include "Kelvo/Independent/Core/Kelvo_Graph.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_RGBA.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"

class Kelvo_Fog
{
public:
	static void Initialise() {}
	static void Reset();
	static void Shutdown() { Reset(); }

	static void EnableFog(bool bOn);
	// The colour without its alpha, and packed as 0x00RRGGBB with each channel rounded half away
	// from zero.
	static void SetFogColour(const Kelvo_RGBA& rxColour);
	static void SetFogNearPlane(f32 fNear);
	static void SetFogFarPlane(f32 fFar);
	// The curve keeps the value it was built with until it is built again.
	static void SetFogValueAtFarPlane(f32 fValue);
	// Clamped to 0..1.
	static void SetSkyboxFogBlendFactor(f32 fFactor);
	// On builds the curve through 0 at the near plane and the far value at the far plane with the
	// middle point added; off deletes it. Nothing but the platform update when the curve already
	// matches.
	static void EnableGraphFog(bool bOn);
	// The curve's middle point (normalised depth, amount); a curve that exists is built again.
	static void SetGraphFogPoint(const Kelvo_Vector_2& rxPoint);

	static void Platform_UpdateForNewParameters();
	static void Platform_Render();

	static bool s_bFogIsEnabled;
	static Kelvo_RGBA s_xFogColour;
	static u32 s_uFogColourRGB;
	static f32 s_fFogNearPlane;
	static f32 s_fFogFarPlane;
	static f32 s_fFogValueAtFarPlane;
	static f32 s_fOneOverFogPlaneSeparation;
	static f32 s_fSkyboxFogBlendFactor;
	static bool s_bGraphFogEnabled;
	static Kelvo_Vector_2 s_xGraphFogExtraPoint;
	static Kelvo_Graph<f32>* s_pxGraphFogGraph;

private:
	static void BuildGraph();
	static void DeleteGraph();
	static void SetPlaneSeparation();
};
