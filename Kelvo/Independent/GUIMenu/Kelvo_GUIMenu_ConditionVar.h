#pragma once
// A display condition on one console variable: the variable's value compared with a stated value
// (kept as text, parsed as the variable's type when asked). Whatever cannot be compared is met: no
// name, no such variable, a string variable, stated text that is not a number of the type.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleVar.h"

enum Kelvo_GUIMenu_Display_Condition : u32
{
	KELVO_GUIMENU_DISPLAY_CONDITION_NONE = 0,
	KELVO_GUIMENU_DISPLAY_CONDITION_EQUAL = 1,
	KELVO_GUIMENU_DISPLAY_CONDITION_GREATER = 2,
	KELVO_GUIMENU_DISPLAY_CONDITION_GREATER_EQUAL = 3,
	KELVO_GUIMENU_DISPLAY_CONDITION_LESS = 4,
	KELVO_GUIMENU_DISPLAY_CONDITION_LESS_EQUAL = 5,
};

class Kelvo_GUIMenu_ConditionVar
{
public:
	bool IsConditionMet() const;
	// The record: version 0, a console variable record, the stated value, the condition.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	void Copy(const Kelvo_GUIMenu_ConditionVar* pxSource);

	Kelvo_GUIMenu_ConsoleVar m_xVar;
	Kelvo_String m_xValue;
	u32 m_eCondition = KELVO_GUIMENU_DISPLAY_CONDITION_NONE; // Kelvo_GUIMenu_Display_Condition
};
