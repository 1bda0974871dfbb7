#pragma once
// Payloads of the framework brain's own messages.
//
// Message 41 asks a brain for a manager that runs a list of behaviour types. The list travels inside
// the payload, after a fixed head, rather than as a pointer to the sender's array: a brain that is
// updating queues a copy of the message, and the copy then carries its own list, whatever becomes of
// the sender's.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Quor_Msg_Create_Manager
{
	Kelvo_BE<u32> m_uVersion; // not read
	Kelvo_BE<u32> m_uManagerType; // 1 sequential, 2 one-of, 3 random, 4 concurrent
	Kelvo_BE<s32> m_iNumBehaviours; // the types that follow the head
	Kelvo_BE<s32> m_iNumLoops; // sequential and random; 0 for ever
	u8 m_bOnceOnlyExecution; // random: each type once a pass, shuffled
	u8 m_aucPadding[3];
	// then m_iNumBehaviours Kelvo_BE<u32> behaviour types
};
static_assert(sizeof(Quor_Msg_Create_Manager) == 20);

// Message 42: pause (1) or resume (0) the brain.
struct Quor_Msg_Set_Paused
{
	Kelvo_BE<u32> m_uVersion;
	u8 m_bPause;
};
static_assert(sizeof(Quor_Msg_Set_Paused) == 5);
