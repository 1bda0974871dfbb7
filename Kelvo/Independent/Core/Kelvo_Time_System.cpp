/*
 * Every reading refreshes and returns one shared record, by reference, not a copy.
 */
#include "Kelvo/Independent/Core/Kelvo_Time_System.h"

Kelvo_Time Kelvo_Time_System::s_xTime = {};

const Kelvo_Time& Kelvo_Time_System::GetCurrentDateAndTime()
{
	Platform_FillDateAndTime(s_xTime);
	return s_xTime;
}
