#pragma once
// The reverb of one module: a reverb type of the sound system (ReverbType), or -1 for the default.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_ModuleReverb
{
	s32 m_iReverbType = -1;
};
