#pragma once
// The debug message trigger (classification 47): a development aid that shows a line of text on the
// screen for a while when it is triggered. Triggered, it waits out its pre-display time, then queues
// its text every frame (Kelvo_DebugMessageTrigger_Messages) at (100, 100 + 20 x its line) in its
// colour for its display time (a negative time: until message 14 or an untrigger), and fires its
// trigger block. Each trigger takes the next screen line, 1 to 10 and then 0. "DebugMessageTriggerEnable"
// stops texts being queued; the blocks still fire.
//
// Its record is a stream record, read from the level's chunk buffer as from a save: the trigger's
// stream part, then the version (4 written), from version 1 the display time and the text, from 2 the
// pre-display time, from 3 the colour (three channels of 0 to 255), from 4 a draw-in-world word that
// nothing reads.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_Trigger.h"

class Kelvo_Entity_ChunkData;

class Kelvo_ServerEntity_DebugMessageTrigger : public Kelvo_ServerEntity_Trigger
{
public:
	static constexpr u16 CLASSIFICATION = 47;
	static constexpr s32 kiVersion = 4;
	static constexpr u16 MSG_STOP = 14;
	static constexpr u32 kuLastLine = 10;
	static constexpr f32 kfX = 100.0f, kfY = 100.0f, kfLineHeight = 20.0f;

	explicit Kelvo_ServerEntity_DebugMessageTrigger(u32 uGuid);
	// Made from the GUID with the defaults, the queue emptied, then the record read.
	static Kelvo_ServerEntity_DebugMessageTrigger* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData);

	// 14 stops the text; others go to the activatable.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override;
	bool IsTriggered() override { return m_bDisplayingString; }
	void OnTrigger() override;
	void OnUnTrigger() override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	// The record through a stream over the chunk buffer; a read past its end fails the cursor.
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	// Registers "DebugMessageTriggerEnable" until shutdown.
	static void AddConsoleCommands();
	static bool ConsoleCmd_DebugMessageTriggerEnable(bool bEnable, bool bNoParameter, bool bHelp);

	// The shape of both debug triggers' switch commands: help, or set the switch when a value is
	// given, then report its state. Always succeeds.
	static bool RunEnableCommand(bool& rbSwitch, bool bEnable, bool bNoParameter, bool bHelp,
								 const char* szDescription, const char* szSyntax, const char16_t* wszStateFormat);
	// The next screen line of a counter of the debug triggers: 1 to 10, then 0 again.
	static u32 NextLine(u32& ruCount);

	Kelvo_String m_xStringToDisplay;
	f32 m_fPreDisplayTime = 0.0f;
	f32 m_fTimeToDisplayString = 10.0f;
	u32 m_uDisplayOffset = 0;
	f32 m_fTimer = 0.0f;
	f32 m_fPreDisplayTimer = 0.0f;
	bool m_bDisplayingString = false;
	f32 m_fR = 255.0f, m_fG = 255.0f, m_fB = 255.0f;
	s32 m_iDrawInWorld = 0;

	// Whether new debug texts are queued.
	static bool s_bEnableMessages;
	// The last screen line handed out.
	static u32 m_uStringDisplayCount;
};
