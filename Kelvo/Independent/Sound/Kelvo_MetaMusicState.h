#pragma once
// The states of the interactive music: the intro, the three loops of rising intensity (ambient,
// tension, action), a transition between each pair of loops and an outro for each loop. Each state
// belongs to one loop: a transition to the loop it leads to, an outro to the loop it ends.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum Kelvo_MetaMusicState : s32
{
	KELVO_METAMUSIC_NOSTATE = -1,
	KELVO_METAMUSIC_INTRO = 0,
	KELVO_METAMUSIC_AMBIENTOUTRO = 1,
	KELVO_METAMUSIC_TENSIONOUTRO = 2,
	KELVO_METAMUSIC_ACTIONOUTRO = 3,
	KELVO_METAMUSIC_AMBIENT = 4,
	KELVO_METAMUSIC_AMBIENT_TO_TENSION = 5,
	KELVO_METAMUSIC_AMBIENT_TO_ACTION = 6,
	KELVO_METAMUSIC_TENSION = 7,
	KELVO_METAMUSIC_TENSION_TO_AMBIENT = 8,
	KELVO_METAMUSIC_TENSION_TO_ACTION = 9,
	KELVO_METAMUSIC_ACTION = 10,
	KELVO_METAMUSIC_ACTION_TO_AMBIENT = 11,
	KELVO_METAMUSIC_ACTION_TO_TENSION = 12,
	KELVO_METAMUSIC_NUMSTATES = 13,
};

inline bool Kelvo_MetaMusic_IsLoopState(s32 eState)
{
	return eState == KELVO_METAMUSIC_AMBIENT || eState == KELVO_METAMUSIC_TENSION || eState == KELVO_METAMUSIC_ACTION;
}
inline bool Kelvo_MetaMusic_IsOutroState(s32 eState)
{
	return eState >= KELVO_METAMUSIC_AMBIENTOUTRO && eState <= KELVO_METAMUSIC_ACTIONOUTRO;
}
