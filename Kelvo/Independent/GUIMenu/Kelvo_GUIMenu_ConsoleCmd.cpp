/*
 * Builds a wide console line from a stored name and arguments and hands it to the command console.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleCmd.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

bool Kelvo_GUIMenu_ConsoleCmd::Execute(const char* szArgsOverride, void (*pfnOutput)(const char16_t*)) const
{
	if (m_xConsoleCmdName.IsEmpty())
		return false;
	// Only a null override falls back to the stored arguments; an override of empty text replaces
	// them.
	const char* szArgs = szArgsOverride ? szArgsOverride : m_xConsoleCmdArgs.Buffer ? m_xConsoleCmdArgs.Buffer : "";
	char16_t wszLine[LINE_CHARS];
	// The name and arguments are narrow strings put into a wide line, at most 255 characters and
	// the terminator.
	Kelvo_PrintfToBfr(wszLine, u"%S %S", LINE_CHARS, true, m_xConsoleCmdName.Buffer, szArgs);
	bool bOK = false;
	Kelvo_CommandConsole::Execute(wszLine, &bOK, pfnOutput);
	return bOK;
}

bool Kelvo_GUIMenu_ConsoleCmd::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	rxStream >> uVersion;
	if (rxStream.HasReadFailed() || uVersion != 0)
		return false;
	rxStream.ReadString(&m_xConsoleCmdName);
	rxStream.ReadString(&m_xConsoleCmdArgs);
	return !rxStream.HasReadFailed();
}

void Kelvo_GUIMenu_ConsoleCmd::Copy(const Kelvo_GUIMenu_ConsoleCmd* pxSource)
{
	m_xConsoleCmdName = pxSource->m_xConsoleCmdName;
	m_xConsoleCmdArgs = pxSource->m_xConsoleCmdArgs;
}
