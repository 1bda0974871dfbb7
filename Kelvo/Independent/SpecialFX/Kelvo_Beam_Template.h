#pragma once
// How a beam of light looks: its radius and scrolling speed at both ends, how fast it decays, its tile of
// the tiled beam texture (by name hash, and the tile's handle found at run time) and its colours at the
// near and far ends, at its start and at its end.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Beam_Colour
{
	f32 m_afChannels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

struct Kelvo_Beam_Template
{
	f32 fInitialRadius = 0.1f;
	f32 fEndRadius = 0.1f;
	f32 fNearSpeed = 0.0f;
	f32 fFarSpeed = 0.0f;
	f32 fDecayRate = 1.0f;
	u32 uTileHashID = 0;
	s32 iTileHandle = -1;
	Kelvo_Beam_Colour xInitialNearColour;
	Kelvo_Beam_Colour xInitialFarColour;
	Kelvo_Beam_Colour xEndNearColour;
	Kelvo_Beam_Colour xEndFarColour;
};
