/*
 * Decodes one light's record in file order, then sets the state that the file does not give.
 */
#include "Kelvo/Independent/Light/Kelvo_Light.h"

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

namespace
{
Kelvo_Vector_3 ReadVector(Kelvo_BE_Cursor& rxCursor)
{
	// Named locals fix the order of the reads, which C++ leaves unspecified among a call's
	// arguments.
	const f32 x = rxCursor.ReadF32();
	const f32 y = rxCursor.ReadF32();
	return Kelvo_Vector_3(x, y, rxCursor.ReadF32());
}
} // namespace

void Kelvo_Light::Read(Kelvo_BE_Cursor& rxCursor)
{
	Position = ReadVector(rxCursor);
	Direction = ReadVector(rxCursor);
	R = rxCursor.ReadF32();
	G = rxCursor.ReadF32();
	B = rxCursor.ReadF32();
	Brightness = rxCursor.ReadF32();
	Range = rxCursor.ReadF32();
	m_fInnerRange = rxCursor.ReadF32();
	Angle = rxCursor.ReadF32();
	ShadowStrength = rxCursor.ReadF32();
	for (f32& rf : m_xBoundingBox.m_fElement)
		rf = rxCursor.ReadF32();
	m_uFlags = rxCursor.ReadU32();
	// 108 - 84 = 24 bytes, which leaves the cursor at the record's end.
	rxCursor.Skip(kuRecordBytes - kuFileBytes);
	BrightnessOverRange = 0.0f;
	OldPosition = Position;
	OldRange = Range;
	HasChanged = true;
}
