#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"

#include <cmath>
#include <limits>

bool Kelvo_Fog::s_bFogIsEnabled = false;
Kelvo_RGBA Kelvo_Fog::s_xFogColour;
u32 Kelvo_Fog::s_uFogColourRGB = 0;
f32 Kelvo_Fog::s_fFogNearPlane = 0.0f;
f32 Kelvo_Fog::s_fFogFarPlane = 0.0f;
f32 Kelvo_Fog::s_fFogValueAtFarPlane = 0.0f;
f32 Kelvo_Fog::s_fOneOverFogPlaneSeparation = 0.0f;
f32 Kelvo_Fog::s_fSkyboxFogBlendFactor = 0.0f;
bool Kelvo_Fog::s_bGraphFogEnabled = false;
Kelvo_Vector_2 Kelvo_Fog::s_xGraphFogExtraPoint(0.5f, 0.5f);
Kelvo_Graph<f32>* Kelvo_Fog::s_pxGraphFogGraph = nullptr;

namespace
{
// A channel from 0..1 to a byte, rounded half away from zero. A level's fog chunk can hold any float:
// past the 32-bit range the rounded value saturates, as the console's conversion does, and NaN packs
// as 0, before the low byte is kept.
u32 PackChannel(f32 fChannel)
{
	const f32 f = fChannel * 255.0f;
	const f32 fRounded = f > 0.0f ? f + 0.5f : f - 0.5f;
	if (std::isnan(fRounded))
		return 0;
	const s32 iRounded = fRounded >= 2147483648.0f	  ? std::numeric_limits<s32>::max()
						 : fRounded < -2147483648.0f ? std::numeric_limits<s32>::min()
													 : s32(fRounded);
	return u32(iRounded) & 0xFF;
}
} // namespace

void Kelvo_Fog::Reset() { DeleteGraph(); }

void Kelvo_Fog::DeleteGraph()
{
	delete s_pxGraphFogGraph;
	s_pxGraphFogGraph = nullptr;
}

void Kelvo_Fog::EnableFog(bool bOn)
{
	s_bFogIsEnabled = bOn;
	Platform_UpdateForNewParameters();
}

void Kelvo_Fog::SetFogColour(const Kelvo_RGBA& rxColour)
{
	s_xFogColour = Kelvo_RGBA(rxColour.m_fR, rxColour.m_fG, rxColour.m_fB, 0.0f);
	s_uFogColourRGB = (PackChannel(rxColour.m_fR) << 16) | (PackChannel(rxColour.m_fG) << 8) | PackChannel(rxColour.m_fB);
	Platform_UpdateForNewParameters();
}

void Kelvo_Fog::SetPlaneSeparation()
{
	const f32 fSeparation = s_fFogFarPlane - s_fFogNearPlane;
	s_fOneOverFogPlaneSeparation = fSeparation == 0.0f ? 1.0f : 1.0f / fSeparation;
}

void Kelvo_Fog::SetFogNearPlane(f32 fNear)
{
	s_fFogNearPlane = fNear;
	SetPlaneSeparation();
	Platform_UpdateForNewParameters();
}

void Kelvo_Fog::SetFogFarPlane(f32 fFar)
{
	s_fFogFarPlane = fFar;
	SetPlaneSeparation();
	Platform_UpdateForNewParameters();
}

void Kelvo_Fog::SetFogValueAtFarPlane(f32 fValue)
{
	s_fFogValueAtFarPlane = fValue;
	Platform_UpdateForNewParameters();
}

void Kelvo_Fog::SetSkyboxFogBlendFactor(f32 fFactor)
{
	s_fSkyboxFogBlendFactor = fFactor < 0.0f ? 0.0f : fFactor > 1.0f ? 1.0f : fFactor;
	Platform_UpdateForNewParameters();
}

// Through 0 at the near plane and the far value at the far plane, sampled there, then the middle
// point added.
void Kelvo_Fog::BuildGraph()
{
	DeleteGraph();
	s_pxGraphFogGraph = new Kelvo_Graph<f32>(2, 0.0f, s_fFogValueAtFarPlane, 0.0f, 1.0f);
	s_pxGraphFogGraph->InsertPoint(s_xGraphFogExtraPoint.y, s_xGraphFogExtraPoint.x);
}

void Kelvo_Fog::EnableGraphFog(bool bOn)
{
	s_bGraphFogEnabled = bOn;
	if (bOn != (s_pxGraphFogGraph != nullptr))
	{
		if (bOn)
			BuildGraph();
		else
			DeleteGraph();
	}
	Platform_UpdateForNewParameters();
}

void Kelvo_Fog::SetGraphFogPoint(const Kelvo_Vector_2& rxPoint)
{
	s_xGraphFogExtraPoint = rxPoint;
	if (s_pxGraphFogGraph)
		BuildGraph();
	Platform_UpdateForNewParameters();
}
