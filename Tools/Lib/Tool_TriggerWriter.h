#pragma once
// Writes the chunk data of the engine's activatables and triggers as the entity framework reads it,
// each part in any of its versions, as bytes to join into a chunk buffer for
// Tool_EntityChunkWriter::WriteEntity:
// - the activatable head (version 1 writes nothing: its data starts with the trigger's version 1;
//   2 the active word; 3 the common head and the active word) and the trigger part (versions 1 to 4);
// - the logic trigger's stream record, the counted trigger's, splitter's, time trigger's, timeline's
//   and clock's parts, the proxy's stream record and the template's record, each in its versions.
// Unwritten bytes (padding) are 0.
#include <vector>

#include "Tools/Lib/Tool_EntityChunkWriter.h"

class Tool_TriggerWriter
{
public:
	typedef std::vector<u8> Bytes;
	typedef std::vector<Tool_EntityChunkWriter::Event> Events;

	static Bytes ActivatableHead(s32 iVersion, bool bActive, const Events& axEvents = {});
	// Blocks: activation, deactivation, trigger, destruction, untrigger (the last not in versions 1, 2).
	static Bytes TriggerPart(s32 iVersion, const std::vector<u16>& ausBlocks, bool bActive = true);

	struct LogicInput
	{
		u32 m_uHash;
		u32 m_uFlags;
	};
	struct Logic
	{
		s32 m_iVersion = 2;
		u32 m_uType = 0;
		u16 m_usOn = 0xFFFF, m_usOff = 0xFFFF;
		u32 m_uFlags = 1;
		std::vector<LogicInput> m_axInputs;
		u32 m_uExtraBytes = 0;
	};
	// The whole stream record, the activatable's stream part (version 3) first.
	static Bytes LogicRecord(const Logic& rxLogic, bool bActive, const Events& axEvents = {});

	struct CountBlock
	{
		u32 m_uHash;
		s32 m_iThreshold;
		u16 m_usBlock;
		u16 m_usFlags;
	};
	struct Counted
	{
		s32 m_iVersion = 2;
		s32 m_iCounter = 0;					 // version 2
		std::vector<CountBlock> m_axBlocks;	 // version 2
		s32 m_iThreshold = 0, m_iToGo = 0;	 // versions 0 and 1
		u32 m_uExtraBytes = 0;
	};
	static Bytes CountedPart(const Counted& rxCounted);

	struct SplitterOutput
	{
		u16 m_usBlock;
		u16 m_usFlags;
		u32 m_uWeight;
		f32 m_fTimer = 0.0f; // written when the splitter keeps its own timers
	};
	struct Splitter
	{
		s32 m_iVersion = 6;
		u32 m_uFlags = 0;
		std::vector<SplitterOutput> m_axOutputs;
		f32 m_fMinDelay = 0.0f, m_fMaxDelay = 0.0f;
		u32 m_uNextOutput = 0;
		u32 m_uExtraBytes = 0;
	};
	static Bytes SplitterPart(const Splitter& rxSplitter);

	struct Time
	{
		s32 m_iVersion = 4;
		f32 m_fTime = 1.0f;
		f32 m_fRemaining = 1.0f;
		u32 m_uFlags = 0;	 // version 4
		u8 m_ucRepeat = 0; // version 3
	};
	static Bytes TimePart(const Time& rxTime);

	struct TimelineEntry
	{
		u32 m_uHash;
		f32 m_fTime;
		u16 m_usBlock;
		u16 m_usFlags;
	};
	struct Timeline
	{
		s32 m_iVersion = 1;
		f32 m_fTimer = 0.0f;
		std::vector<TimelineEntry> m_axEntries;
		u32 m_uFlags = 0; // version 1
		u32 m_uExtraBytes = 0;
	};
	static Bytes TimelinePart(const Timeline& rxTimeline);

	struct Clock
	{
		s32 m_iVersion = 1;
		s32 m_iTriggerType = 0;
		bool m_bIncludeHourCount = false;
		f32 m_fRepeatDelay = 0.0f, m_fTimeBetweenRepeats = 0.0f;
		s32 m_iHour = 0, m_iMinute = 0, m_iSecond = 0;
		u32 m_uHourHand = 999, m_uMinuteHand = 999; // version 1
		u16 m_ausBlocks[6] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
	};
	static Bytes ClockPart(const Clock& rxClock);

	struct Proxy
	{
		s32 m_iVersion = 1;
		Events m_axEvents; // version 1
		u32 m_uFlags = 1;
		s32 m_iTargetClass = 0;
		std::vector<u32> m_auMembers;
	};
	static Bytes ProxyRecord(const Proxy& rxProxy);

	struct Signal
	{
		u32 m_uHash;
		u16 m_usBlock;
	};
	struct Template
	{
		s32 m_iVersion = 7;
		u32 m_uMaster = 0;
		std::vector<Signal> m_axInputs, m_axOutputs;
		u32 m_uExtraBytes = 0;
		Events m_axEvents; // version 6 and later, last
	};
	static Bytes TemplateRecord(const Template& rxTemplate);

	static Bytes Join(std::initializer_list<Bytes> axParts);
};
