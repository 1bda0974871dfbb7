#pragma once
// Raw per-key input of a keyboard-like device, one byte per key number: this frame's and the frame
// before's. Nothing on this platform fills them (the remotes come through Kelvo_Input), so they stay
// zero; the game's console toggle reads key 96 here.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_UserInput
{
public:
	static constexpr u32 NUM_KEYS = 533;
	static constexpr u32 KEY_CONSOLE_TOGGLE = 96;

	static u8 CurrentInput[NUM_KEYS];
	static u8 PreviousInput[NUM_KEYS];
};
