#pragma once
// A timed event of a cutscene. The cutscene reads its kind, trigger time and flags (and a time
// scale for the time-scale kind) and calls its operations in array order; the kinds of event give
// the operations their behaviour, and the base does nothing.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Cutscene;

class Kelvo_Cutscene_Event
{
public:
	enum
	{
		TYPE_TIME_SCALE = 1,
		TYPE_MESSAGE_TRIGGER = 4,
	};
	// Events with this flag do not fire while the cutscene advances to a time.
	static constexpr u32 kuFlagIgnoreWhenAdvancingToTime = 0x80000000u;

	virtual ~Kelvo_Cutscene_Event() = default;
	virtual void Initialise() {}
	virtual void Finish() {}
	// The trigger test against the cutscene's clock.
	virtual void Update(Kelvo_Cutscene*) {}
	virtual void Trigger(Kelvo_Cutscene*) {}
	virtual void PreDestructionCleanup(Kelvo_Cutscene*) {}

	int m_iType = 0;
	float m_fTriggerTime = 0.0f;
	u32 m_uEventFlags = 0;
	float m_fTimeScale = 1.0f; // the time-scale kind's game time scale from its trigger time on
};
