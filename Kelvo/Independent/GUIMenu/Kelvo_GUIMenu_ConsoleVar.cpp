/*
 * Gives menu objects access to a console variable by name. Nothing is cached: each get or set
 * passes the stored name to the variable repository, so the current value is what callers see. A
 * blank name makes every call a no-op, and the getters then leave the caller's variable as it was,
 * so callers should set a default first.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleVar.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"

typedef Kelvo_CommandConsole_VarRepository Repository;

void Kelvo_GUIMenu_ConsoleVar::GetBoolValue(bool& rbValue) const
{
	if (!IsBlank())
		rbValue = Repository::GetBoolValue(m_xConsoleVarName.Buffer);
}

void Kelvo_GUIMenu_ConsoleVar::GetIntValue(int& riValue) const
{
	if (!IsBlank())
		riValue = Repository::GetIntValue(m_xConsoleVarName.Buffer);
}

void Kelvo_GUIMenu_ConsoleVar::GetFloatValue(float& rfValue) const
{
	if (!IsBlank())
		rfValue = Repository::GetFloatValue(m_xConsoleVarName.Buffer);
}

void Kelvo_GUIMenu_ConsoleVar::GetStringValue(char16_t* wszBuffer, u32 uMaxChars) const
{
	if (IsBlank())
		return;
	// The buffer must have room for uMaxChars + 1 characters: a limit of 15 needs 16 with the
	// terminator. A variable that yields no string gives empty text, unlike a blank name, which
	// leaves the buffer untouched.
	if (const char16_t* wszValue = Repository::GetUnicodeStringValue(m_xConsoleVarName.Buffer))
		Kelvo_PrintfToBfr(wszBuffer, u"%s", uMaxChars + 1, true, wszValue);
	else if (uMaxChars != 0)
		wszBuffer[0] = u'\0';
}

// The setters are const because they change the repository's variable, not this object.
void Kelvo_GUIMenu_ConsoleVar::SetBoolValue(bool bValue) const
{
	if (!IsBlank())
		Repository::SetBoolValue(m_xConsoleVarName.Buffer, bValue);
}

void Kelvo_GUIMenu_ConsoleVar::SetIntValue(int iValue) const
{
	if (!IsBlank())
		Repository::SetIntValue(m_xConsoleVarName.Buffer, iValue);
}

void Kelvo_GUIMenu_ConsoleVar::SetFloatValue(float fValue) const
{
	if (!IsBlank())
		Repository::SetFloatValue(m_xConsoleVarName.Buffer, fValue);
}

void Kelvo_GUIMenu_ConsoleVar::SetStringValue(const char16_t* wszValue) const
{
	if (!IsBlank())
		Repository::SetUnicodeStringValue(m_xConsoleVarName.Buffer, wszValue);
}

u32 Kelvo_GUIMenu_ConsoleVar::GetStringBufferSize() const
{
	const Repository::Var* pxVar = IsBlank() ? nullptr : Repository::Find(m_xConsoleVarName.Buffer);
	// The type is tested before the size is read, so a blank name, a missing variable and a
	// variable of another type all give 0.
	return pxVar && pxVar->m_eType == Repository::Var::TYPE_STRING ? pxVar->m_xData.uBfrSize : 0;
}

bool Kelvo_GUIMenu_ConsoleVar::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	if (rxStream.HasReadFailed() || uVersion != 0)
		return false;
	return rxStream.ReadString(&m_xConsoleVarName);
}
