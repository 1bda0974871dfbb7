/*
 * Holds an owned array of action and command pairs and runs those that match an input action. Both
 * Execute forms go through Run, and both ways of sizing the array, reading a record and
 * SetActionButtonCount, go through MakeEntries, which throws the old entries away. Copy is the
 * exception: it fills the entries already there and never allocates.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_CommandManager.h"

#include <algorithm>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"

namespace
{
// The shortest entry: the action, the command's version and two empty strings.
constexpr u64 kuMinEntryBytes = 16;
} // namespace

Kelvo_GUIMenu_CommandManager::~Kelvo_GUIMenu_CommandManager() { delete[] m_pxActionButtonCommand; }

void Kelvo_GUIMenu_CommandManager::Run(u32 uAction, const char* szArgsOverride) const
{
	for (u32 i = 0; i < m_uNumActionButtonCommands; ++i)
	{
		// The whole word is compared, not single bits: an action of 0x30 does not run a command
		// set to 0x10.
		if (m_pxActionButtonCommand[i].m_uButtonAction != uAction)
			continue;
		m_pxActionButtonCommand[i].m_xCommand.Execute(szArgsOverride, nullptr);
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_SELECT);
	}
}

void Kelvo_GUIMenu_CommandManager::Execute(u32 uAction) const { Run(uAction, nullptr); }

void Kelvo_GUIMenu_CommandManager::Execute(u32 uAction, int iValue) const
{
	// Twelve characters hold the longest int text, "-2147483648", which is 11 characters and the
	// terminator.
	char acArgs[12];
	Kelvo_PrintfToBfr(acArgs, "%d", sizeof(acArgs), true, iValue);
	Run(uAction, acArgs);
}

void Kelvo_GUIMenu_CommandManager::MakeEntries(u32 uCount)
{
	delete[] m_pxActionButtonCommand;
	m_pxActionButtonCommand = uCount != 0 ? new Kelvo_GUIMenu_ActionButtonCommand[uCount] : nullptr;
	m_uNumActionButtonCommands = uCount;
}

bool Kelvo_GUIMenu_CommandManager::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0, uCount = 0;
	rxStream >> uVersion;
	if (rxStream.HasReadFailed() || uVersion != 0)
		return false;
	rxStream >> uCount;
	if (rxStream.HasReadFailed())
		return false;
	// The constant is 64-bit, so the product cannot wrap: 0x10000000 entries give 0x100000000
	// bytes, where 32 bits would give 0.
	if (uCount * kuMinEntryBytes > rxStream.GetBytesLeft())
	{
		Kelvo_LogLoadFault(rxStream.GetSourceName(), rxStream.GetPosition(),
						   "console commands refused: %u commands do not fit the record", uCount);
		rxStream.MarkReadFailed();
		return false;
	}
	MakeEntries(uCount);
	for (u32 i = 0; i < uCount; ++i)
	{
		rxStream >> m_pxActionButtonCommand[i].m_uButtonAction;
		m_pxActionButtonCommand[i].m_xCommand.ReadFromChunkStream(rxStream);
	}
	return true;
}

void Kelvo_GUIMenu_CommandManager::Copy(const Kelvo_GUIMenu_CommandManager* pxSource)
{
	if (pxSource == this)
		return;
	// Size this manager before copying: three source entries into two copy two, and into an empty
	// manager none. One source entry into three leaves a count of 1, which also caps later copies
	// until the entries are made anew.
	const u32 uCount = std::min(pxSource->m_uNumActionButtonCommands, m_uNumActionButtonCommands);
	for (u32 i = 0; i < uCount; ++i)
	{
		m_pxActionButtonCommand[i].m_uButtonAction = pxSource->m_pxActionButtonCommand[i].m_uButtonAction;
		m_pxActionButtonCommand[i].m_xCommand.Copy(&pxSource->m_pxActionButtonCommand[i].m_xCommand);
	}
	m_uNumActionButtonCommands = uCount;
}

void Kelvo_GUIMenu_CommandManager::SetActionButtonCount(u32 uCount)
{
	if (uCount < MAX_SET_COUNT)
		MakeEntries(uCount);
}

Kelvo_GUIMenu_ActionButtonCommand* Kelvo_GUIMenu_CommandManager::GetActionButtonCommandData(u32 uIndex) const
{
	// The pointer lasts only until the entries are next made anew, by a read or a new count.
	return uIndex < m_uNumActionButtonCommands ? &m_pxActionButtonCommand[uIndex] : nullptr;
}
