#pragma once
// A stretch of an animation, in played-fraction units, during which the flag bits are reported.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Animation_Flag_Interval
{
	s32 Flag;
	f32 StartTime;
	f32 EndTime;
};
