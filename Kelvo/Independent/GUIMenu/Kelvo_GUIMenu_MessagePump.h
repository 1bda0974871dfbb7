#pragma once
// The menu notifications' queue: menu objects post records here instead of calling each other, and the
// menu system drains it once per frame (Kelvo_GUIMenu_System::Update). The queue holds 128 records
// between two complete drains: the indices go back to 0 only when every posted record has been taken,
// so records posted while the queue is drained are taken in the same drain, after the others.
// Main thread only.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_Message_GUIMenu_Notify;

class Kelvo_GUIMenu_MessagePump
{
public:
	static constexpr u32 MAX_MESSAGES = 128;

	// Both indices 0 and the buffer allocated (kept when it exists already).
	static void Initialise();
	// Drops every queued record.
	static void Reset();
	// Frees the buffer: posting fails until the next Initialise.
	static void Shutdown();

	// Note the order: to, from, action, type, data. False when 128 records wait since the queue was
	// last emptied, or before Initialise; the menus' posters ignore the answer, so the record is lost.
	static bool PostMessage(u32 uToID, u32 uFromID, u32 uActionType, u32 uWidgetType, u32 uData);
	// The next record, or null when every posted record has been handed out (both indices then go
	// back to 0). The record stays valid until the queue is next emptied.
	static const Kelvo_Message_GUIMenu_Notify* GetNextMessage();

	static u8* m_pucMessage; // MAX_MESSAGES records
	static u32 m_uMessageIndexToProcess;
	static u32 m_uMessageIndexCanPostTo;
};
