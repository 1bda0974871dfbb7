#pragma once
// Writes the chunk-data blocks of the engine's lights as the entity framework reads them, as bytes
// for a light class's chunk buffer:
// - the destructible light's block, version 4 or 5 (60 bytes: the version, red, green, blue, range,
//   brightness, the box, the corona's radius and texture hash, the flag word), or another version's
//   word alone;
// - the advanced light's block in versions 1 to 4 (and any other): the version, the 28 float
//   settings, from version 3 the flag word, the master's GUID and the offset, from version 4 the
//   marker hash, then the destructible light's block.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_LightWriter
{
public:
	typedef std::vector<u8> Bytes;

	// Flag words as the blocks store them.
	static constexpr u32 kuHasCorona = 0x80000000u, kuUseBoundingBox = 0x40000000u,
						 kuCoronaDontFadeWithDistance = 0x20000000u, kuDontLightEnv = 0x10000000u;
	static constexpr u32 kuLoopFade = 0x80000000u, kuLoopRadius = 0x40000000u, kuUseMasterOrient = 0x20000000u,
						 kuActive = 0x10000000u;

	struct Destructible
	{
		s32 m_iVersion = 5;
		f32 m_afColour[3] = {128.0f, 128.0f, 128.0f};
		f32 m_fRange = 8.0f;
		f32 m_fBrightness = 1.0f;
		f32 m_afBox[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}; // MinX, MaxX, MinY, MaxY, MinZ, MaxZ
		f32 m_fCoronaRadius = 0.5f;
		u32 m_uCoronaTexture = 0;
		u32 m_uFlags = 0;
	};

	// The 28 settings in stored order, with their indices.
	enum Setting
	{
		MIN_TIME_OFF, MAX_TIME_OFF, MIN_TIME_ON, MAX_TIME_ON,
		END_R, END_G, END_B, START_R, START_G, START_B,
		MAX_FADE_DOWN, MIN_FADE_DOWN, MAX_FADE_UP, MIN_FADE_UP,
		MIN_START_COLOUR_TIME, MAX_START_COLOUR_TIME, MIN_END_COLOUR_TIME, MAX_END_COLOUR_TIME,
		START_RADIUS, END_RADIUS,
		MAX_RADIUS_DOWN, MIN_RADIUS_DOWN, MAX_RADIUS_UP, MIN_RADIUS_UP,
		MIN_START_RADIUS_TIME, MAX_START_RADIUS_TIME, MIN_END_RADIUS_TIME, MAX_END_RADIUS_TIME,
		SETTING_COUNT
	};

	struct Advanced
	{
		s32 m_iVersion = 4;
		// The engine's defaults: no strobe, no fades, white to black, radii 10.
		f32 m_afSettings[SETTING_COUNT] = {-1, -1, -1, -1, 0, 0, 0, 255, 255, 255, 1, 1, 1, 1,
										   -1, -1, -1, -1, 10, 10, 1, 1, 1, 1, -1, -1, -1, -1};
		u32 m_uFlags = kuLoopFade | kuLoopRadius | kuUseMasterOrient | kuActive;
		u32 m_uMaster = 999;
		f32 m_afOffset[3] = {0.0f, 0.0f, 0.0f};
		u32 m_uMarker = 0;
		Destructible m_xLight;
	};

	static Bytes DestructibleBlock(const Destructible& rxLight);
	static Bytes AdvancedBlock(const Advanced& rxLight);
};
