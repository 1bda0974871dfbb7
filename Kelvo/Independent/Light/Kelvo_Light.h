#pragma once
// A placed light of the level, as its 108-byte LITE record lays it out; the file gives the first 84
// bytes (position to the flag word), the rest is the light's own state, set when it is read.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

class Kelvo_BE_Cursor;

class Kelvo_Light
{
public:
	// m_uFlags, counted from the most significant bit.
	static constexpr u32 kuHasCorona = 0x80000000u;
	static constexpr u32 kuInfiniteLight = 0x40000000u;
	static constexpr u32 kuAffectsEntities = 0x20000000u;
	static constexpr u32 kuAffectsEnvironment = 0x10000000u;
	static constexpr u32 kuIsVolumetric = 0x08000000u;
	static constexpr u32 kuUseBoundingBox = 0x04000000u;
	static constexpr u32 kuIsShadowVolume = 0x02000000u;
	static constexpr u32 kuRecordBytes = 108;
	static constexpr u32 kuFileBytes = 84;

	// One record at the cursor (the caller has checked that it lies within the data): the file's part
	// kept, the old position and range set from it and the light marked changed.
	void Read(Kelvo_BE_Cursor& rxCursor);

	Kelvo_Vector_3 Position;
	Kelvo_Vector_3 Direction;
	f32 R, G, B;
	f32 Brightness; // 0..255
	f32 Range;
	f32 m_fInnerRange;
	f32 Angle;
	f32 ShadowStrength;
	Kelvo_Bounding_Box m_xBoundingBox;
	u32 m_uFlags;
	f32 BrightnessOverRange;
	Kelvo_Vector_3 OldPosition;
	f32 OldRange;
	bool HasChanged;
};
