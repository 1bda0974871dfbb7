#pragma once
// A sound trigger of an animation: the animation sound id played when the clip passes the time (in
// played-fraction units).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Animation_Sound
{
	f32 m_fTime;
	s32 m_iAnimSoundID;
};
