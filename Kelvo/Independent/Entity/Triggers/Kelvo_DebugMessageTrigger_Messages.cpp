#include "Kelvo/Independent/Entity/Triggers/Kelvo_DebugMessageTrigger_Messages.h"

#include <cmath>

#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

Kelvo_DebugMessageTrigger_Messages::Message Kelvo_DebugMessageTrigger_Messages::s_axDebugMessages[kuMaxMessages];
s32 Kelvo_DebugMessageTrigger_Messages::s_iNumDebugMessages = 0;

namespace
{
// A channel of 0 to 255 rounded half away from zero; a value outside that range (or not a number)
// would spill into the next channel, so it is held to it.
u32 Channel(f32 fValue)
{
	if (!(fValue > 0.0f))
		return 0;
	if (fValue >= 255.0f)
		return 255;
	return u32(fValue + 0.5f);
}
} // namespace

u32 Kelvo_DebugMessageTrigger_Messages::ColourWord(f32 fR, f32 fG, f32 fB)
{
	return 0xFF000000u | Channel(fR) << 16 | Channel(fG) << 8 | Channel(fB);
}

void Kelvo_DebugMessageTrigger_Messages::CopyText(char* szOut, const char* szText)
{
	u32 i = 0;
	for (; szText && szText[i] && i + 1 < kuMaxTextChars; ++i)
		szOut[i] = szText[i];
	szOut[i] = '\0';
}

bool Kelvo_DebugMessageTrigger_Messages::Add(f32 x, f32 y, u32 uColour, const char* szText)
{
	if (s_iNumDebugMessages < 0 || s_iNumDebugMessages >= s32(kuMaxMessages))
		return false;
	Message& rxMessage = s_axDebugMessages[s_iNumDebugMessages++];
	rxMessage.x = x;
	rxMessage.y = y;
	rxMessage.uColour = uColour;
	CopyText(rxMessage.szText, szText);
	return true;
}

f32 Kelvo_DebugMessageTrigger_Messages::LineScale()
{
	const f32 fHeight = Kelvo_Font_System::GetFontHeight();
	return fHeight > kfLineHeight ? kfLineHeight / fHeight : 1.0f;
}

// The text is printed as it is, without the print-format flag, so that a '%' in a level's text is shown
// and reads no arguments.
void Kelvo_DebugMessageTrigger_Messages::Render(int iFont)
{
	if (s_iNumDebugMessages <= 0)
		return;
	Kelvo_Font_System::SetFont(iFont);
	const f32 fScale = LineScale();
	for (s32 i = 0; i < s_iNumDebugMessages; ++i)
	{
		const Message& rxMessage = s_axDebugMessages[i];
		Kelvo_Font_System::Print(rxMessage.x, rxMessage.y, fScale, rxMessage.uColour, 0, rxMessage.szText);
	}
	Kelvo_Render::Platform_FlushDisplay();
	s_iNumDebugMessages = 0;
}
