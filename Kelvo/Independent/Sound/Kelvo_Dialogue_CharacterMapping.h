#pragma once
// The speakers of a dialogue event's lines: per character of the event (by its name hash) the entity
// that speaks it. A list of them travels with a request to play an event.
#include "Kelvo/Independent/Core/Kelvo_HeapArray.h"

struct Kelvo_Dialogue_CharacterMapping
{
	u32 m_uCharacterHashID;
	u32 m_uCharacterGuid;
};

struct Kelvo_Dialogue_CharacterMappingList
{
	Kelvo_HeapArray<Kelvo_Dialogue_CharacterMapping> m_xMappings;
};
