#pragma once
// Writes the level records of the game's own triggers as their classes read them, as chunk buffers
// for Tool_EntityChunkWriter::WriteEntity. Each is a stream record: the version word, the engine
// trigger's stream part (the activatable's head in version 3 and the trigger part in version 4), then
// the class's own fields:
// - the objective (0x8022, both twins) in versions 0 and 1: the number and, from version 1, the text id;
// - the state trigger (0x8029): the fired word and the five masks and level words;
// - the transition trigger (0x8024): the level name as a padded string;
// - the flight ring (0x8027, both twins) in versions 0 and 1: the centre, the score and, from version
//   1, the orientation (row by row).
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Tool_GameTriggerWriter
{
public:
	typedef std::vector<u8> Bytes;

	// What every one of them starts with.
	struct Head
	{
		bool m_bActive = true;
		// Activation, deactivation, trigger, destruction, untrigger.
		std::vector<u16> m_ausBlocks = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
	};

	struct Objective
	{
		u32 m_uVersion = 1;
		Head m_xHead;
		s32 m_iNumber = 0;
		u32 m_uTextID = 0; // version 1
	};
	static Bytes ObjectiveRecord(const Objective& rxObjective);

	struct StateTrigger
	{
		u32 m_uVersion = 0;
		Head m_xHead;
		u32 m_uFired = 0;
		u32 m_uLevelsComplete = 0, m_uLevelsIncomplete = 0;
		u32 m_uLastLevel = 999;
		u32 m_uTutorialsComplete = 0, m_uTutorialsIncomplete = 0;
	};
	static Bytes StateTriggerRecord(const StateTrigger& rxTrigger);

	struct TransitionTrigger
	{
		u32 m_uVersion = 1;
		Head m_xHead;
		std::string m_xLevelName;
	};
	static Bytes TransitionTriggerRecord(const TransitionTrigger& rxTrigger);

	struct JorvRing
	{
		u32 m_uVersion = 1;
		Head m_xHead;
		f32 m_afPosition[3] = {0, 0, 0};
		s32 m_iScore = 10;
		f32 m_afOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // version 1
	};
	static Bytes JorvRingRecord(const JorvRing& rxRing);

	// The version word and the engine trigger's stream part.
	static Bytes HeadRecord(u32 uVersion, const Head& rxHead);
};
