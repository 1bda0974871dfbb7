#pragma once
// What an event's item is: a line or an event, found in the dialogue store by its name hash. A
// permanent record (one loaded before the sound system's reset point) outlives level resets.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Dialogue_Playable
{
public:
	Kelvo_Dialogue_Playable() = default;
	virtual ~Kelvo_Dialogue_Playable() = default;
	Kelvo_Dialogue_Playable(const Kelvo_Dialogue_Playable&) = delete;
	Kelvo_Dialogue_Playable& operator=(const Kelvo_Dialogue_Playable&) = delete;

	virtual bool IsLine() const = 0;

	bool m_bPermanent = false;
	u32 m_uHashID = 0;
};
