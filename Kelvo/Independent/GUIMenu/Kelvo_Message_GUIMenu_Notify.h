#pragma once
// The menu notification: how menu objects, the menu system and the game tell each other what happened
// (a page opened, a widget clicked, a value pushed into a widget). Records are posted into the message
// pump (Kelvo_GUIMenu_MessagePump) and delivered at the next menu update.
#include "Kelvo/Independent/Core/Kelvo_BE.h"

struct Kelvo_Message_GUIMenu_Notify
{
	// The action codes of uActionType's low 16 bits; codes 0 and above 8 reach no handler.
	enum ACTION : u32
	{
		ACTION_DATA_CHANGED = 1,
		ACTION_DATA_REQUEST = 2,
		ACTION_CLICKED = 3,
		ACTION_ROLL_IN = 4,
		ACTION_ROLL_OUT = 5,
		ACTION_ENABLE = 6,
		ACTION_INIT = 7,
		ACTION_DEINIT = 8,
		ACTION_MASK = 0xFFFF,
		// A value pushed into a widget by the game.
		MODIFIER_FROM_GAME = 0x10000,
	};
	// Addresses: every object, and the game outside the menus (also the sender id of the game).
	static constexpr u32 TO_EVERYONE = 0;
	static constexpr u32 OUTSIDE_MENUS = 0xFFFFFFFFu;

	u32 uActionType; // low 16 bits the action, high 16 bits its modifiers
	u32 WidgetType;	 // the sender's type code, 0 for a page or the system
	u32 uToID;
	u32 uFromID;
	u32 uData;
};
static_assert(sizeof(Kelvo_Message_GUIMenu_Notify) == 20, "a notification is five words");

// A notification as network message 134 carries it: the same five words, big-endian.
struct Kelvo_MsgData_GUIMenu_Notify
{
	Kelvo_BE<u32> uActionType;
	Kelvo_BE<u32> WidgetType;
	Kelvo_BE<u32> uToID;
	Kelvo_BE<u32> uFromID;
	Kelvo_BE<u32> uData;
};
static_assert(sizeof(Kelvo_MsgData_GUIMenu_Notify) == 20, "message 134's payload is 20 bytes");
