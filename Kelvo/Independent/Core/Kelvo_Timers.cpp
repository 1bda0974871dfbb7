#include "Kelvo/Independent/Core/Kelvo_Timers.h"

u32 Kelvo_Timers::s_uFrameNumber = 0;

void Kelvo_Timers::Initialise()
{
	s_uFrameNumber = 0;
	Reset();
}

void Kelvo_Timers::Reset() {}
void Kelvo_Timers::Shutdown() {}

void Kelvo_Timers::HandlePrimaryTimer() { ++s_uFrameNumber; }
