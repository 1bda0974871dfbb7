#pragma once
// One entry of a gamescene animation template: the animation an actor plays and how (looped,
// tweened in, backwards, mirrored), in the template's list. The kinds add their own fields; the
// template owns its entries.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Quor_Gamescene_AnimTemplate_Entry
{
public:
	virtual ~Quor_Gamescene_AnimTemplate_Entry() = default;

	// The entry's animation length in seconds from the loaded animations; 0 when not loaded.
	f32 GetAnimLength() const;

	bool m_bLoop = false;
	bool m_bTween = true;
	bool m_bBackwards = false;
	bool m_bLoopTimeInSeconds = false;
	bool m_bMirror = false;
	u32 m_uAnimHashID = 0;
	Quor_Gamescene_AnimTemplate_Entry* m_pxNextEntry = nullptr;
};

// An entry that plays for a time (0: endless) and may idle with fidgets.
class Quor_Gamescene_StaticAnimTemplate_Entry : public Quor_Gamescene_AnimTemplate_Entry
{
public:
	static constexpr u32 kuNoFidget = 0xFFFFFFFFu;
	// The fidget template's unique ID, only for an entry of no set duration.
	u32 GetFidgetBehaviourID() const { return m_fDuration == 0.0f ? m_uFidgetBehaviourID : kuNoFidget; }

	f32 m_fDuration = 0.0f;
	u32 m_uFidgetBehaviourID = kuNoFidget;
};

// An entry looped for seconds or for a number of loops (m_bLoopTimeInSeconds).
class Quor_Gamescene_LoopingAnimTemplate_Entry : public Quor_Gamescene_AnimTemplate_Entry
{
public:
	f32 m_fDuration = 0.0f;
};

// A fidget, chosen by its weight among its template's.
class Quor_Gamescene_FidgetAnimTemplate_Entry : public Quor_Gamescene_AnimTemplate_Entry
{
public:
	f32 m_fFidgetWeight = 1.0f;
};
