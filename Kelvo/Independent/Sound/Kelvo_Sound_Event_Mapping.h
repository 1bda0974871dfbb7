#pragma once
// An entry of the event store's event tree: the event a name or alias hash stands for, and whether the
// entry stays through level resets.
class Kelvo_Sound_Event;

struct Kelvo_Sound_Event_Mapping
{
	Kelvo_Sound_Event* m_pxEvent = nullptr;
	bool m_bPermanent = false;
};
