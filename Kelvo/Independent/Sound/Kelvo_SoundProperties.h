#pragma once
// The properties of one loaded sample slot: whether it is an ID mapping (and of which slot), the name
// hash of its file, and the scales and default ranges its sounds play with. A slot's record is set to
// these defaults whenever a sample or a mapping is loaded into it; the resource file's sound-property
// tables change the four floats.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_SoundProperties
{
	s32 m_iLoadedSoundIndexMapping = -1; // not -1: a mapping that plays this slot's sample
	u32 m_uHashID = 0;
	f32 m_fPitchScale = 1.0f;
	f32 m_fVolumeScale = 1.0f;
	f32 m_fDefaultInnerRadius = 1.0f; // used when a caller passes -1.0
	f32 m_fDefaultOuterRadius = 20.0f;
};
