/*
 * Holds the level's lights in one fixed array with the ambient colours beside it, and copies the
 * lights that affect entities into an array of static photons. Storage is allocated first, records
 * are handed out in order, and the photon list is made once they are filled; it does not follow
 * later changes to a light. The photons hold copies, so freeing the lights leaves them as they
 * were.
 */
#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"

#include <cmath>
#include <new>

#include "Kelvo/Independent/Light/Kelvo_Light.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"

Kelvo_Light* Kelvo_Lighting_System::LightStorage = nullptr;
u32 Kelvo_Lighting_System::LightStorageSize = 0;
u32 Kelvo_Lighting_System::NumberOfActiveLights = 0;
f32 Kelvo_Lighting_System::AmbientR = Kelvo_Lighting_System::kfResetAmbient;
f32 Kelvo_Lighting_System::AmbientG = Kelvo_Lighting_System::kfResetAmbient;
f32 Kelvo_Lighting_System::AmbientB = Kelvo_Lighting_System::kfResetAmbient;
f32 Kelvo_Lighting_System::s_fBottomAmbientR = 0.0f;
f32 Kelvo_Lighting_System::s_fBottomAmbientG = 0.0f;
f32 Kelvo_Lighting_System::s_fBottomAmbientB = 0.0f;
f32 Kelvo_Lighting_System::s_fEntityAmbientR = 0.0f;
f32 Kelvo_Lighting_System::s_fEntityAmbientG = 0.0f;
f32 Kelvo_Lighting_System::s_fEntityAmbientB = 0.0f;
u32 Kelvo_Lighting_System::s_uEntityAmbientRGB = 0;
bool Kelvo_Lighting_System::s_bUseHemisphereAmbient = false;

void Kelvo_Lighting_System::Initialise() { Kelvo_Photon_System::Initialise(); }

void Kelvo_Lighting_System::Reset()
{
	FreeLights();
	AmbientR = AmbientG = AmbientB = kfResetAmbient;
	s_fBottomAmbientR = s_fBottomAmbientG = s_fBottomAmbientB = 0.0f;
	SetEntityAmbient(0.0f, 0.0f, 0.0f);
	s_bUseHemisphereAmbient = false;
	// Must follow FreeLights: with no lights left this hands over a null array, which frees the
	// static photons. Kelvo_Photon_System::Reset empties only the dynamic pool.
	MakeStaticPhotonsList();
	Kelvo_Photon_System::Reset();
}

void Kelvo_Lighting_System::Shutdown()
{
	FreeLights();
	Kelvo_Photon_System::Shutdown();
}

void Kelvo_Lighting_System::FreeLights()
{
	delete[] LightStorage;
	LightStorage = nullptr;
	LightStorageSize = 0;
	NumberOfActiveLights = 0;
}

void Kelvo_Lighting_System::AllocateLightStorage(u32 uCount)
{
	FreeLights();
	if (uCount > kuMaxLights)
		uCount = kuMaxLights;
	LightStorage = uCount ? new (std::nothrow) Kelvo_Light[uCount] : nullptr;
	// A failed allocation leaves a size of 0, so AllocateLight returns null rather than index a
	// null array.
	LightStorageSize = LightStorage ? uCount : 0;
}

Kelvo_Light* Kelvo_Lighting_System::AllocateLight()
{
	return NumberOfActiveLights < LightStorageSize ? &LightStorage[NumberOfActiveLights++] : nullptr;
}

namespace
{
// 255 f rounded half away from zero and clamped to a byte. Between 0 and 255 the whole part and the
// fraction are exact in floats, so the fraction's compare rounds as std::round does, without its call.
u32 ChannelByte(f32 f)
{
	const f32 fByte = 255.0f * f;
	// The negated compare also sends a NaN to 0; with the upper bound it keeps the conversion to
	// u32 below in range, where it is defined.
	if (!(fByte > 0.0f))
		return 0u;
	if (fByte >= 255.0f)
		return 255u;
	// For f = 0.5, 127.5 splits into 127 and 0.5 and gives 128.
	const u32 uWhole = u32(fByte);
	return uWhole + (fByte - f32(uWhole) >= 0.5f ? 1u : 0u);
}
} // namespace

void Kelvo_Lighting_System::SetEntityAmbient(f32 fR, f32 fG, f32 fB)
{
	s_fEntityAmbientR = fR;
	s_fEntityAmbientG = fG;
	s_fEntityAmbientB = fB;
	// Red ends up highest: (1.0, 0.5, 0.0) packs to 0xFF8000.
	s_uEntityAmbientRGB = ChannelByte(fR) << 16 | ChannelByte(fG) << 8 | ChannelByte(fB);
}

void Kelvo_Lighting_System::MakeStaticPhotonsList()
{
	u32 uCount = 0;
	for (u32 i = 0; i < NumberOfActiveLights; ++i)
		if ((LightStorage[i].m_uFlags & Kelvo_Light::kuAffectsEntities) && LightStorage[i].Range > 0.0f)
			++uCount;
	// Sized by the same test that the loop below repeats, so the two must change together or the
	// loop overruns the array.
	Kelvo_Photon* pxPhotons = uCount ? new (std::nothrow) Kelvo_Photon[uCount] : nullptr;
	u32 uPhoton = 0;
	for (u32 i = 0; pxPhotons && i < NumberOfActiveLights; ++i)
	{
		const Kelvo_Light& rxLight = LightStorage[i];
		if (!(rxLight.m_uFlags & Kelvo_Light::kuAffectsEntities) || !(rxLight.Range > 0.0f))
			continue;
		Kelvo_Photon& rxPhoton = pxPhotons[uPhoton++];
		const bool bShadow = (rxLight.m_uFlags & Kelvo_Light::kuIsShadowVolume) != 0;
		// A Brightness of 51 gives 0.1, so an R of 0.5 is stored as 0.05.
		const f32 fScale = rxLight.Brightness / 255.0f * 0.5f;
		// A shadow volume carries its strength in place of a colour; the photon search reads it
		// from m_fR.
		rxPhoton.m_fR = bShadow ? rxLight.ShadowStrength : rxLight.R * fScale;
		rxPhoton.m_fG = bShadow ? rxLight.ShadowStrength : rxLight.G * fScale;
		rxPhoton.m_fB = bShadow ? rxLight.ShadowStrength : rxLight.B * fScale;
		rxPhoton.m_xPosition = rxLight.Position;
		rxPhoton.m_fRange = rxLight.Range;
		rxPhoton.m_xBoundingBox = rxLight.m_xBoundingBox;
		rxPhoton.m_iHandle = -1;
		rxPhoton.m_uFlags = Kelvo_Photon::kuActive | Kelvo_Photon::kuIsStatic |
							((rxLight.m_uFlags & Kelvo_Light::kuUseBoundingBox) ? Kelvo_Photon::kuUseBoundingBox : 0) |
							(bShadow ? Kelvo_Photon::kuIsShadowVolume : 0);
	}
	Kelvo_Photon_System::SetStaticPhotons(pxPhotons, uCount);
}
