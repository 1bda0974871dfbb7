#pragma once
// What the level's LITE chunk says about light: the ambient colours (the world's, the entities' and
// the ground colour of the hemisphere ambient) and the placed lights. The lights that affect entities
// become the photon system's static photons. It also starts, resets and shuts down the photon system.
//
// Each LITE chunk replaces the lights before it. A level without one keeps ambient 20.0 and no lights.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Light;

class Kelvo_Lighting_System
{
public:
	static constexpr u32 kuMaxLights = 2048;
	static constexpr f32 kfResetAmbient = 20.0f;

	static void Initialise();
	// Every light removed and its storage freed, the ambient colours as at start (20.0, the rest 0),
	// no static photons, the photon system reset.
	static void Reset();
	static void Shutdown();

	// Storage for uCount lights (at most 2048), the lights before freed.
	static void AllocateLightStorage(u32 uCount);
	// The next free record of the storage, or null when it or the 2048 lights are used up.
	static Kelvo_Light* AllocateLight();
	// The static photons again from the lights that affect entities and have a range.
	static void MakeStaticPhotonsList();
	// The entity ambient colour and its packed word (each channel 255 x the colour rounded, within
	// 0..255).
	static void SetEntityAmbient(f32 fR, f32 fG, f32 fB);

	static Kelvo_Light* LightStorage;
	static u32 LightStorageSize;
	static u32 NumberOfActiveLights;
	static f32 AmbientR, AmbientG, AmbientB;
	static f32 s_fBottomAmbientR, s_fBottomAmbientG, s_fBottomAmbientB;
	static f32 s_fEntityAmbientR, s_fEntityAmbientG, s_fEntityAmbientB;
	static u32 s_uEntityAmbientRGB;
	static bool s_bUseHemisphereAmbient;

private:
	static void FreeLights();
};
