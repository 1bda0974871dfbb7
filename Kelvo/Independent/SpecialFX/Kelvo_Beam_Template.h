#pragma once
// How a beam looks: its half-width at its start and its end, the speeds at which its near and far
// ends travel along it, the life it loses a second, its tile of the beam texture (by name hash, and
// the tile's slot found at run time) and its colours at both ends at its start and at its end. In a
// message payload it takes 92 bytes, big-endian, the fields in this order.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_BE_Cursor;

struct Kelvo_Beam_Colour
{
	f32 m_afChannels[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // red, green, blue, alpha; 0 to 1
};

struct Kelvo_Beam_Template
{
	static constexpr u32 kuPayloadBytes = 92;

	f32 fInitialRadius = 0.1f;
	f32 fEndRadius = 0.1f;
	f32 fNearSpeed = 0.0f;
	f32 fFarSpeed = 0.0f;
	f32 fDecayRate = 1.0f; // life lost a second; 0 keeps the beam until it is removed
	u32 uTileHashID = 0;
	s32 iTileHandle = -1; // -1: the tile is not known
	Kelvo_Beam_Colour xInitialNearColour;
	Kelvo_Beam_Colour xInitialFarColour;
	Kelvo_Beam_Colour xEndNearColour;
	Kelvo_Beam_Colour xEndFarColour;

	// Reads the 92 bytes of a payload.
	void Read(Kelvo_BE_Cursor& rxCursor);
};
