#pragma once
// Writes the menus' chunks and records as the engine reads them: the "UIAU" cue chunk, the "UIAN"
// sequence chunk, and the records of console variables and commands, display conditions, command
// managers, modifiers and animators, each with its version word first (any version may be written,
// to make refused fixtures). Strings are padded strings; wide characters 16-bit.
//
//     Tool_ChunkWriter xFile;
//     Tool_GUIMenuWriter::WriteAudio(xFile, {uNavigate, uSelect, uBack});
//     Tool_GUIMenuWriter::WriteSequences(xFile, {xFade});
//     xFile.Terminator();
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_ChunkWriter;

class Tool_GUIMenuWriter
{
public:
	struct Sequence
	{
		std::string m_xName;
		u32 m_uVersion = 0;
		u32 m_uStateFlags = 2;
		u32 m_uModifyType = 0;
		u32 m_uDataType = 1;
		std::vector<f32> m_afTimes;
		std::vector<f32> m_afValues; // every key's words in order (1, 2 or 4 a key by data type)
		f32 m_fDuration = 1.0f;
		u32 m_uFlags = 0;
		// The key count as written, when it must differ from the times' count (bad-count fixtures).
		s64 m_iCountOverride = -1;
	};
	struct Condition
	{
		std::string m_xVarName;
		std::string m_xValue;
		u32 m_uCondition = 1;
	};
	struct Command
	{
		u32 m_uAction = 0x10;
		std::string m_xName;
		std::string m_xArgs;
		u32 m_uVersion = 0;
	};
	// A modifier's value: m_auWords for the fixed kinds (floats by their bits), m_awcChars or
	// m_xChars for the strings (written with the count given, or their own length), m_xTexture for a
	// texture index.
	struct Modifier
	{
		u32 m_uVersion = 0;
		u32 m_uState = 2;
		u32 m_uModifyType = 0;
		u32 m_uDataType = 0;
		std::vector<u32> m_auWords;
		std::u16string m_awcChars;
		std::string m_xChars;
		std::string m_xTexture;
		s64 m_iCountOverride = -1;
	};

	// Chunks.
	static void WriteAudio(Tool_ChunkWriter& rxWriter, const std::vector<u32>& auHashes, s32 iVersion = 0);
	static void WriteSequences(Tool_ChunkWriter& rxWriter, const std::vector<Sequence>& axSequences, s32 iVersion = 0);

	// Records.
	static void WriteSequence(Tool_ChunkWriter& rxWriter, const Sequence& rxSequence);
	static void WriteConsoleVar(Tool_ChunkWriter& rxWriter, const std::string& xName, u32 uVersion = 0);
	static void WriteConditionVar(Tool_ChunkWriter& rxWriter, const Condition& rxCondition, u32 uVersion = 0);
	static void WriteConditionVarManager(Tool_ChunkWriter& rxWriter, u32 uOperator, const std::vector<Condition>& axConditions,
										 u32 uVersion = 0);
	static void WriteConsoleCmd(Tool_ChunkWriter& rxWriter, const Command& rxCommand);
	// The count written is the entries' unless iCount is given.
	static void WriteCommandManager(Tool_ChunkWriter& rxWriter, const std::vector<Command>& axCommands, u32 uVersion = 0,
									s64 iCount = -1);
	static void WriteModifier(Tool_ChunkWriter& rxWriter, const Modifier& rxModifier);
	static void WriteAnimator(Tool_ChunkWriter& rxWriter, const std::string& xSequence, f32 fSpeed, u32 uVersion = 0,
							  u32 uReserved = 0);

	// A float's bits, for a modifier's words.
	static u32 Bits(f32 fValue);
};
