#pragma once
// The titles and lines the debug waypoint triggers queue for the screen during the entity update: at
// most 128 a frame, each at its waypoint's screen position and a number of text lines below it (the
// title two lines above). The in-game render pass draws them right after the debug message triggers'
// texts while "Kelvo.DebugWaypointTriggers.RenderMessages" is on, and empties the queue every frame.
// Each entry keeps its own copy of the text.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_DebugMessageTrigger_Messages.h"

struct Kelvo_DebugWaypointTrigger_Message
{
	Kelvo_Vector_2 xScreenPos; // pixels
	f32 fXOffset;			   // not set
	f32 fYOffset;			   // text lines: -2 the title, 0 to 7 the lines
	u32 uColor;				   // 0xAARRGGBB
	char szString[Kelvo_DebugMessageTrigger_Messages::kuMaxTextChars];
};

class Kelvo_DebugWaypointTrigger_Messages
{
public:
	static constexpr u32 kuMaxMessages = 128;
	static constexpr f32 kfLineHeight = Kelvo_DebugMessageTrigger_Messages::kfLineHeight;

	// Appends the text; false, dropping it, when the queue is full.
	static bool Add(const Kelvo_Vector_2& xScreenPos, f32 fYOffset, u32 uColor, const char* szText);
	// Prints the queued texts in the font (at the debug messages' LineScale) while the messages are to
	// be drawn, then empties the queue.
	static void Render(int iFont);
	static void Clear() { s_iNumDebugMessages = 0; }

	static Kelvo_DebugWaypointTrigger_Message s_axDebugMessages[kuMaxMessages];
	static s32 s_iNumDebugMessages;
};
