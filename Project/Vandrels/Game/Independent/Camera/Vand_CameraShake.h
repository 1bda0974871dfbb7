#pragma once
// One running shake of a game camera (each camera has four slots). A shake rocks the camera's
// orientation with three sine waves of different frequencies and sizes and never moves its position.
// Its amplitude dies away linearly over its duration and with the camera's distance from the source,
// a fixed world position or an entity that the shake follows by GUID. Time is the engine's local
// scaled time, so a shake stands still, keeping its phase, while the game's time scale is 0.
//
// The game camera picks the slot and makes the range test before Start, and runs Update and Apply on
// every slot each time it places the engine camera. A slot runs until its duration is over; a shake
// without a positive duration never ends.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_Matrix_3x3;

class Vand_CameraShake
{
public:
	// The second wave has 0.7 times the first's frequency and 0.3 times its amplitude, the third 2.3
	// times the frequency and half the amplitude.
	static constexpr f32 kfSecondWaveFrequency = 0.7f;
	static constexpr f32 kfSecondWaveAmplitude = 0.3f;
	static constexpr f32 kfThirdWaveFrequency = 2.3f;
	static constexpr f32 kfThirdWaveAmplitude = 0.5f;
	static constexpr u32 kuPositionSource = 999;

	// A shake following the entity of that GUID (999 for none: the source stays at the origin until
	// an entity is found).
	void Start(f32 fAmplitude, f32 fFrequency, f32 fDuration, u32 uSourceGuid, f32 fMaxDist);
	// A shake from a fixed position.
	void Start(f32 fAmplitude, f32 fFrequency, f32 fDuration, const Kelvo_Vector_3& xSourcePosition, f32 fMaxDist);
	// This frame's amplitude, by time and by the distance of the camera position from the source.
	void Update(const Kelvo_Vector_3* pxCameraPos);
	// Turns the orientation by the three waves (multiplied on its right).
	void Apply(Kelvo_Matrix_3x3* pxOrientation) const;
	bool IsActive() const { return m_bActive; }

	bool m_bActive = false;
	f32 m_fAmplitude = 0.0f; // radians, this frame's, never below 0 after Update
	f32 m_fInitialAmplitude = 0.0f;
	f32 m_fFrequency = 0.0f;			   // radians per second of game time
	f32 m_fPreviousLocalScaledTime = 0.0f; // the local scaled time at the start
	f32 m_fDuration = 0.0f;				   // seconds; 0 or less: no fall-off, no end
	f32 m_fMaxDist = 0.0f;				   // metres; 0 or less: no fall-off with distance
	u32 m_uSourceGuid = kuPositionSource;
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f}; // the source, or the entity's last known position
};
