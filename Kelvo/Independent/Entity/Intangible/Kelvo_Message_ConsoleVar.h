#pragma once
// Message 88: a change of a level's console variable, sent to its console-variable entity (the server
// twin forwards it to the client twin, which owns the variable). The low byte of the flags is the
// operation: 0 set, 1 add, 2 multiply, 3 toggle; any other does nothing.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Kelvo_Message_Change_ConsoleVar
{
	static constexpr u16 MSG_ID = 88;
	enum OPERATION : u8
	{
		OPERATION_SET = 0,
		OPERATION_ADD = 1,
		OPERATION_MULTIPLY = 2,
		OPERATION_TOGGLE = 3,
	};

	Kelvo_BE<s32> m_iFlags;
	Kelvo_BE<f32> m_fData; // the operand
};
static_assert(sizeof(Kelvo_Message_Change_ConsoleVar) == 8);
