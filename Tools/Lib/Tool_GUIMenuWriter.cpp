#include "Tools/Lib/Tool_GUIMenuWriter.h"

#include <bit>

#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
u32 CountOf(s64 iOverride, size_t uSize) { return iOverride >= 0 ? u32(iOverride) : u32(uSize); }
} // namespace

u32 Tool_GUIMenuWriter::Bits(f32 fValue) { return std::bit_cast<u32>(fValue); }

void Tool_GUIMenuWriter::WriteAudio(Tool_ChunkWriter& rxWriter, const std::vector<u32>& auHashes, s32 iVersion)
{
	rxWriter.Begin("UIAU", iVersion).U32(u32(auHashes.size()));
	for (u32 uHash : auHashes)
		rxWriter.U32(uHash);
	rxWriter.End();
}

void Tool_GUIMenuWriter::WriteSequences(Tool_ChunkWriter& rxWriter, const std::vector<Sequence>& axSequences, s32 iVersion)
{
	rxWriter.Begin("UIAN", iVersion).U32(u32(axSequences.size()));
	for (const Sequence& rxSequence : axSequences)
	{
		rxWriter.String(rxSequence.m_xName.c_str());
		WriteSequence(rxWriter, rxSequence);
	}
	rxWriter.End();
}

void Tool_GUIMenuWriter::WriteSequence(Tool_ChunkWriter& rxWriter, const Sequence& rxSequence)
{
	rxWriter.U32(rxSequence.m_uVersion).U32(rxSequence.m_uStateFlags).U32(rxSequence.m_uModifyType);
	rxWriter.U32(rxSequence.m_uDataType).U32(CountOf(rxSequence.m_iCountOverride, rxSequence.m_afTimes.size()));
	for (f32 fTime : rxSequence.m_afTimes)
		rxWriter.F32(fTime);
	for (f32 fValue : rxSequence.m_afValues)
		rxWriter.F32(fValue);
	rxWriter.F32(rxSequence.m_fDuration).U32(rxSequence.m_uFlags);
}

void Tool_GUIMenuWriter::WriteConsoleVar(Tool_ChunkWriter& rxWriter, const std::string& xName, u32 uVersion)
{
	rxWriter.U32(uVersion).String(xName.c_str());
}

void Tool_GUIMenuWriter::WriteConditionVar(Tool_ChunkWriter& rxWriter, const Condition& rxCondition, u32 uVersion)
{
	rxWriter.U32(uVersion);
	WriteConsoleVar(rxWriter, rxCondition.m_xVarName);
	rxWriter.String(rxCondition.m_xValue.c_str()).U32(rxCondition.m_uCondition);
}

void Tool_GUIMenuWriter::WriteConditionVarManager(Tool_ChunkWriter& rxWriter, u32 uOperator,
												  const std::vector<Condition>& axConditions, u32 uVersion)
{
	rxWriter.U32(uVersion).U32(uOperator).U32(u32(axConditions.size()));
	for (const Condition& rxCondition : axConditions)
		WriteConditionVar(rxWriter, rxCondition);
}

void Tool_GUIMenuWriter::WriteConsoleCmd(Tool_ChunkWriter& rxWriter, const Command& rxCommand)
{
	rxWriter.U32(rxCommand.m_uVersion).String(rxCommand.m_xName.c_str()).String(rxCommand.m_xArgs.c_str());
}

void Tool_GUIMenuWriter::WriteCommandManager(Tool_ChunkWriter& rxWriter, const std::vector<Command>& axCommands,
											 u32 uVersion, s64 iCount)
{
	rxWriter.U32(uVersion).U32(CountOf(iCount, axCommands.size()));
	for (const Command& rxCommand : axCommands)
	{
		rxWriter.U32(rxCommand.m_uAction);
		WriteConsoleCmd(rxWriter, rxCommand);
	}
}

void Tool_GUIMenuWriter::WriteModifier(Tool_ChunkWriter& rxWriter, const Modifier& rxModifier)
{
	rxWriter.U32(rxModifier.m_uVersion).U32(rxModifier.m_uState).U32(rxModifier.m_uModifyType).U32(rxModifier.m_uDataType);
	switch (rxModifier.m_uDataType)
	{
	case 6:
		rxWriter.U32(CountOf(rxModifier.m_iCountOverride, rxModifier.m_awcChars.size()));
		for (char16_t wc : rxModifier.m_awcChars)
			rxWriter.Char16(wc);
		break;
	case 7:
		rxWriter.U32(CountOf(rxModifier.m_iCountOverride, rxModifier.m_xChars.size()));
		rxWriter.Bytes(rxModifier.m_xChars.data(), u32(rxModifier.m_xChars.size()));
		break;
	case 9:
		rxWriter.String(rxModifier.m_xTexture.c_str());
		break;
	default:
		for (u32 uWord : rxModifier.m_auWords)
			rxWriter.U32(uWord);
	}
}

void Tool_GUIMenuWriter::WriteAnimator(Tool_ChunkWriter& rxWriter, const std::string& xSequence, f32 fSpeed,
									   u32 uVersion, u32 uReserved)
{
	rxWriter.U32(uVersion).String(xSequence.c_str()).F32(fSpeed);
	if (uVersion == 1)
		rxWriter.U32(uReserved);
}
