/*
 * Fills a beam template from a message payload, reading the fields one after another in their
 * fixed order.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_Template.h"

#include <initializer_list>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

void Kelvo_Beam_Template::Read(Kelvo_BE_Cursor& rxCursor)
{
	fInitialRadius = rxCursor.ReadF32();
	fEndRadius = rxCursor.ReadF32();
	fNearSpeed = rxCursor.ReadF32();
	fFarSpeed = rxCursor.ReadF32();
	fDecayRate = rxCursor.ReadF32();
	uTileHashID = rxCursor.ReadU32();
	iTileHandle = rxCursor.ReadS32();
	// Four colours of four floats take 64 bytes, which with the 28 read above make 92.
	for (Kelvo_Beam_Colour* pxColour : {&xInitialNearColour, &xInitialFarColour, &xEndNearColour, &xEndFarColour})
		for (f32& rfChannel : pxColour->m_afChannels)
			rfChannel = rxCursor.ReadF32();
}
