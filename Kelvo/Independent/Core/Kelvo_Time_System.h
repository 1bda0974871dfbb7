#pragma once
// The date and time of day, as the platform reports it. This platform reports none: every field of
// the record reads 0 (the clock trigger and the game's save header read it).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Time
{
	u16 m_usYear;
	u8 m_ucMonth;
	u8 m_ucDayOfMonth;
	u8 m_ucDayOfWeek;
	u8 m_ucHour;
	u8 m_ucMinute;
	u8 m_ucSecond;
};

class Kelvo_Time_System
{
public:
	static const Kelvo_Time& GetCurrentDateAndTime();

	// The shared record that every reading returns. The platform fills nothing, so it keeps what it
	// holds; tests write it to stand for the passing of time.
	static Kelvo_Time s_xTime;

private:
	static void Platform_FillDateAndTime(Kelvo_Time& rxTime);
};
