#pragma once
// A menu object's binding to one console variable, by its dotted name ("HUD.Global.PlayerHealthActive"):
// menus and the game share state only through such variables, console commands and notifications.
// Every operation does nothing (or answers 0) when the name is empty; a variable that does not exist
// gets the variable repository's answers for a name it does not hold.
#include "Kelvo/Independent/Core/Kelvo_String.h"

class Kelvo_Chunk_Stream;

class Kelvo_GUIMenu_ConsoleVar
{
public:
	void GetBoolValue(bool& rbValue) const;
	void GetIntValue(int& riValue) const;
	void GetFloatValue(float& rfValue) const;
	// The string variable's text, at most uMaxChars characters and the terminator (the buffer holds
	// uMaxChars + 1); an empty text when it has none.
	void GetStringValue(char16_t* wszBuffer, u32 uMaxChars) const;
	void SetBoolValue(bool bValue) const;
	void SetIntValue(int iValue) const;
	void SetFloatValue(float fValue) const;
	void SetStringValue(const char16_t* wszValue) const;
	// The string variable's capacity in characters, terminator included; 0 for no such string variable.
	u32 GetStringBufferSize() const;
	bool IsBlank() const { return m_xConsoleVarName.IsEmpty(); }

	// The record: version 0, then the name. False for another version or a record cut short.
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	void Copy(const Kelvo_GUIMenu_ConsoleVar* pxSource) { m_xConsoleVarName = pxSource->m_xConsoleVarName; }

	Kelvo_String m_xConsoleVarName;
};
