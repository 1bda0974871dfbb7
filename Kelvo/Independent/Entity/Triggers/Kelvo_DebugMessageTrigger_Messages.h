#pragma once
// The texts the debug message triggers queue for the screen during the entity update: at most 32 a
// frame, each with its place in pixels and its colour. The in-game render pass draws them once per
// frame, after the menus, and empties the queue. Each entry keeps its own copy of the text, so that a
// trigger destroyed between the update and the drawing leaves nothing behind it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_DebugMessageTrigger_Messages
{
public:
	static constexpr u32 kuMaxMessages = 32;
	// The step between the texts' lines, in pixels.
	static constexpr f32 kfLineHeight = 20.0f;
	// The characters kept of a text, its terminator included (as many as a level's string holds).
	static constexpr u32 kuMaxTextChars = 512;

	struct Message
	{
		f32 x;
		f32 y;
		u32 uColour; // 0xAARRGGBB
		char szText[kuMaxTextChars];
	};

	// Appends the text; false, dropping it, when the queue is full.
	static bool Add(f32 x, f32 y, u32 uColour, const char* szText);
	// Prints every queued text in the font at LineScale, flushes the display and empties the queue;
	// nothing when it is empty.
	static void Render(int iFont);
	// The scale at which the current font's line fits the texts' 20-pixel step: 1, or less for a font
	// whose line is taller. At scale 1 a taller face would draw each line over its neighbours.
	static f32 LineScale();
	static void Clear() { s_iNumDebugMessages = 0; }

	// Alpha 255 and the channels (0 to 255) rounded half away from zero, as 0xAARRGGBB.
	static u32 ColourWord(f32 fR, f32 fG, f32 fB);
	// Copies at most kuMaxTextChars - 1 characters of the text (none for null).
	static void CopyText(char* szOut, const char* szText);

	static Message s_axDebugMessages[kuMaxMessages];
	static s32 s_iNumDebugMessages;
};
