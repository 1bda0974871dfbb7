// Hardware lights for one object: its three nearest lights (diffuse, colour channel 0), a specular
// highlight from the first of them (alpha channel 0) and a light at the eye whose red channel tells
// how much a surface faces the viewer (colour channel 1).
#include <algorithm>

#include "Host/GX/GX.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX.h"

namespace
{
// Also the length of kaeLightIDs, and the most photons asked for per object.
constexpr u32 kuMaxEntityLights = 3;
constexpr GXLightID kaeLightIDs[kuMaxEntityLights] = {GX_LIGHT0, GX_LIGHT1, GX_LIGHT2};
// Specular attenuation for a shininess of 64: angle (0, 0, 1), distance (64 / 2, 0, 1 - 64 / 2).
constexpr f32 kfShininessHalf = 32.0f;

Kelvo_Vector_3 Centre(const Kelvo_Bounding_Box& rxBox)
{
	return Kelvo_Vector_3((rxBox.MinX + rxBox.MaxX) * 0.5f, (rxBox.MinY + rxBox.MaxY) * 0.5f, (rxBox.MinZ + rxBox.MaxZ) * 0.5f);
}

// Colour channels 0..1 to 0..255, truncated.
u8 ToChannel(f32 fValue) { return static_cast<u8>(std::clamp(fValue, 0.0f, 1.0f) * 255.0f); }

// Only static photons are dimmed by the shadow volume scale. ToChannel clamps afterwards, so a
// scaled value above 1 ends at 255.
GXColor PhotonColour(const Kelvo_Photon& rxPhoton)
{
	const f32 fScale = rxPhoton.IsStatic() ? Kelvo_Photon_System::s_fShadowVolumeScale : 1.0f;
	return GXColor{ToChannel(rxPhoton.m_fR * fScale), ToChannel(rxPhoton.m_fG * fScale), ToChannel(rxPhoton.m_fB * fScale), 255};
}

Vec ToVec(const Kelvo_Vector_3& v) { return Vec{v.x, v.y, v.z}; }

// The position must be in view space, where GX lighting works. The angle terms (1, 0, 0) make
// brightness independent of the light's direction, so the direction given is arbitrary.
void LoadPointLight(const Vec& rxViewPosition, GXColor xColour, f32 fRefDistance, f32 fRefBrightness,
					GXDistAttnFn eFn, GXLightID eLight)
{
	GXLightObj xLight{};
	GXInitLightColor(&xLight, xColour);
	GXInitLightPos(&xLight, rxViewPosition.x, rxViewPosition.y, rxViewPosition.z);
	GXInitLightDir(&xLight, 1.0f, 0.0f, 0.0f);
	GXInitLightAttnA(&xLight, 1.0f, 0.0f, 0.0f);
	GXInitLightDistAttn(&xLight, fRefDistance, fRefBrightness, eFn);
	GXLoadLightObjImm(&xLight, eLight);
}

// Light 3: white, shining from the first light towards the object, for the specular highlight.
void LoadSpecularLight(const Kelvo_Vector_3& rxWorldDirection)
{
	const Vec xWorld = ToVec(rxWorldDirection);
	Vec xView;
	// Rotates without translating, since this is a direction; positions go through MTXMultVec
	// instead.
	MTXMultVecSR(Kelvo_GX::s_xViewMatrix, &xWorld, &xView);
	GXLightObj xLight{};
	GXInitLightColor(&xLight, GXColor{255, 255, 255, 255});
	GXInitSpecularDir(&xLight, xView.x, xView.y, xView.z);
	// With c the cosine between normal and half angle, the highlight is c * c / (32 - 31 * c * c):
	// 1 at c = 1, but only about 0.12 at c = 0.9.
	GXInitLightAttn(&xLight, 0.0f, 0.0f, 1.0f, kfShininessHalf, 0.0f, 1.0f - kfShininessHalf);
	GXLoadLightObjImm(&xLight, GX_LIGHT3);
}

// Colours come from the registers, so vertex colours play no part in the lighting. The ambient 128
// is added to the lights before the white material is applied, leaving an unlit surface at about
// half brightness. Alpha channel 1 has lighting off and simply gives the material's 255.
void SetChannels()
{
	// GX_AF_SPOT is what applies the distance attenuation set in LoadPointLight.
	GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0 | GX_LIGHT1 | GX_LIGHT2, GX_DF_CLAMP, GX_AF_SPOT);
	GXSetChanCtrl(GX_ALPHA0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT3, GX_DF_NONE, GX_AF_SPEC);
	GXSetChanCtrl(GX_COLOR1, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT4, GX_DF_CLAMP, GX_AF_NONE);
	GXSetChanCtrl(GX_ALPHA1, GX_FALSE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
	const GXColor xAmbient{128, 128, 128, 128}, xWhite{255, 255, 255, 255};
	GXSetChanAmbColor(GX_COLOR0A0, xAmbient);
	GXSetChanAmbColor(GX_COLOR1A1, xAmbient);
	GXSetChanMatColor(GX_COLOR0A0, xWhite);
	GXSetChanMatColor(GX_COLOR1A1, xWhite);
}

// Lights uFirst to 2 off and the light at the eye, then the channels.
void LoadRestAndChannels(u32 uFirst)
{
	// Channel 0 always sums lights 0 to 2, so unused ones are loaded black; otherwise an earlier
	// object's lights would still shine. With uFirst 1, lights 1 and 2 go black; with 3, none.
	for (u32 i = uFirst; i < kuMaxEntityLights; ++i)
		LoadPointLight(Vec{0.0f, 0.0f, 0.0f}, GXColor{0, 0, 0, 0}, 1.0f, 0.05f, GX_DA_OFF, kaeLightIDs[i]);
	// In view space the eye is the origin.
	LoadPointLight(Vec{0.0f, 0.0f, 0.0f}, GXColor{255, 0, 0, 255}, 1.0f, 0.05f, GX_DA_OFF, GX_LIGHT4);
	SetChannels();
}
} // namespace

// Fills the local photon list for the box, then loads the lights from it.
void Kelvo_GX::SetUpEntityLights(const Kelvo_Bounding_Box& rxBox, Kelvo_Vector_3* pxLightDirection, GXColor* pxLightColour)
{
	Kelvo_Photon_System::MakePhotonListForBoundingBox(rxBox, Centre(rxBox), true, true, kuMaxEntityLights, true);
	SetUpEntityLightsFromLocalPhotons(rxBox, pxLightDirection, pxLightColour);
}

// Needs a filled local photon list and the current view matrix. Both out pointers may be null, and
// with no photon their targets are left unwritten.
void Kelvo_GX::SetUpEntityLightsFromLocalPhotons(const Kelvo_Bounding_Box& rxBox, Kelvo_Vector_3* pxLightDirection,
												 GXColor* pxLightColour)
{
	const u32 uCount = std::min(Kelvo_Photon_System::NumberOfLocalPhotons, kuMaxEntityLights);
	for (u32 i = 0; i < uCount; ++i)
	{
		const Kelvo_Photon& rxPhoton = *Kelvo_Photon_System::LocalPhotons[i].m_pxPhoton;
		const GXColor xColour = PhotonColour(rxPhoton);
		const Vec xWorld = ToVec(rxPhoton.m_xPosition);
		Vec xView;
		MTXMultVec(s_xViewMatrix, &xWorld, &xView);
		// Half brightness at half the range. For a range of 20 the steep curve gives 0.5 at
		// distance 10 and 0.2 at 20, so the light does not end at its range.
		LoadPointLight(xView, xColour, 0.5f * rxPhoton.m_fRange, 0.5f, GX_DA_STEEP, kaeLightIDs[i]);
		if (i > 0)
			continue;
		// Points from the light to the box's centre: a light at (0, 10, 0) and a centre at (0, 4,
		// 0) give (0, -1, 0).
		Kelvo_Vector_3 xDirection = Centre(rxBox) - rxPhoton.m_xPosition;
		const f32 fLength = xDirection.Magnitude();
		// A light exactly at the centre keeps the zero vector instead of dividing by zero.
		if (fLength != 0.0f)
			xDirection = xDirection / fLength;
		if (pxLightDirection)
			*pxLightDirection = xDirection;
		if (pxLightColour)
			*pxLightColour = xColour;
		LoadSpecularLight(xDirection);
	}
	LoadRestAndChannels(uCount);
}

// From light 0 on, all three are black, so colour channel 0 shows only the ambient.
void Kelvo_GX::SetUpEntityAmbientOnly() { LoadRestAndChannels(0); }
