#pragma once
// Writes the dialogue chunks as the engine reads them, field by field and version by version: line
// templates (DLLT), lines (DLLN), events (DLEV) with their designer message blocks, and the in-game
// state of a save block (DLIG). Fields the engine reads and drops are written as zeros and the given
// names. The defaults of each record are the engine's own.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

class Tool_DialogueChunkWriter
{
public:
	struct Template
	{
		std::string m_xName;
		std::string m_xChannel;
		f32 m_fGain = 1.0f, m_fInnerRange = 5.0f, m_fOuterRange = 30.0f, m_fMinGain = 0.0f;
		bool m_bVoiceover = false, m_bNoWav = false;
		bool m_bNoSubtitle = false; // written from version 1
		s32 m_iVersion = 2;
	};

	struct Line
	{
		std::string m_xName;
		u32 m_uCharacter = 0;
		u32 m_uTemplateHash = 0;
		u32 m_uSoundHash = 0;
		u32 m_uAnimation = 0;	 // written from version 1
		f32 m_fLength = 0.0f;	 // written from version 2
		std::u16string m_xText; // written with its closing zero; empty writes the count 0
		s32 m_iVersion = 2;
	};

	struct Message
	{
		u32 m_uID = 0;
		std::string m_xName;
		u32 m_uFormatVersion = 6;
		Tool_StaticMessageChunkWriter::Block m_axMessages;
	};

	struct Item
	{
		u32 m_uHash = 0;
		s32 m_iType = 0; // 0 a line, anything else an event
		f32 m_fDelay = 0.0f;
		u8 m_ucWeight = 0;
		u32 m_uStartMessage = 0; // written from version 1
		u32 m_uEndMessage = 0;	 // written from version 2
		std::string m_xName;	 // written from version 3
	};

	struct Event
	{
		std::string m_xName;
		s32 m_iPlaybackType = 3;
		f32 m_fReplayDelay = 0.0f;
		u8 m_ucProbability = 100;
		s8 m_cPriority = 100;
		bool m_bGlobal = false;
		std::vector<Message> m_axMessages; // written from version 1, with the initial message
		u32 m_uInitialMessage = 0;
		u32 m_uFinalMessage = 0; // written from version 4
		std::vector<Item> m_axItems;
		std::string m_xTrailingName;
		s32 m_iVersion = 4;
	};

	struct InGameEntry
	{
		u32 m_uEventHash;
		u32 m_uLastPlayedItem;
	};

	static void WriteTemplate(Tool_ChunkWriter& rxOut, const Template& rxTemplate);
	static void WriteLine(Tool_ChunkWriter& rxOut, const Line& rxLine);
	static void WriteEvent(Tool_ChunkWriter& rxOut, const Event& rxEvent);
	static void WriteInGame(Tool_ChunkWriter& rxOut, const std::vector<InGameEntry>& axEntries);
};
