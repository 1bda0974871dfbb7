#pragma once
// One thing a non-player character knows: an actor seen, a sound heard or a blow felt, as one sense
// recorded it. Records live in the shared knowledge pool (Quor_Knowledge_System) and are filed by the
// GUID of what was perceived. They are never saved.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

struct Quor_Knowledge
{
	enum SENSE : s32
	{
		SENSE_VISION = 0,
		SENSE_HEARING = 1,
		SENSE_TOUCH = 2
	};

	u32 m_uKnowledgeID;
	u32 m_uSourceGuid;
	u32 m_uSourceClassification;
	s32 m_iSenseID;
	u32 m_uTypeInformation; // 0 seen; the sound's type; the damage type
	f32 m_fAge;				// seconds since it was made or last refreshed
	f32 m_fThreatValue;		// no sense of this game fills it: 0
	Kelvo_Vector_3 m_xPosition;
	Kelvo_Vector_3 m_xDirection;
	f32 m_fDistance;
};

// The senses' bucketed lists file a record by the GUID of its source.
template <> struct Kelvo_Hashed_List_Key<Quor_Knowledge>
{
	static u32 Get(const Quor_Knowledge& rxKnowledge) { return rxKnowledge.m_uSourceGuid; }
};
