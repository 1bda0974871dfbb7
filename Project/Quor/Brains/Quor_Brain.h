#pragma once
// The AI framework's brain: what drives one character's behaviours. Here what the actors reach: its
// flags (whether it runs) and the delivery of a message to it at once. The behaviours, schedulers and
// knowledge come with the AI.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;

class Quor_Brain
{
public:
	static constexpr u32 kuActive = 0x80000000u; // m_uBrainFlags

	virtual ~Quor_Brain() = default;

	// Hands the message to the brain at once.
	void DoHandleMessage(const Kelvo_Message* pxMsg) { HandleMessage(pxMsg); }
	virtual void HandleMessage(const Kelvo_Message*) {}
	bool IsActive() const { return (m_uBrainFlags & kuActive) != 0; }

	u32 m_uBrainFlags = 0;
};
