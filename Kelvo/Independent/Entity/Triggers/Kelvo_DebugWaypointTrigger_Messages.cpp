#include "Kelvo/Independent/Entity/Triggers/Kelvo_DebugWaypointTrigger_Messages.h"

#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugWaypointTrigger.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

Kelvo_DebugWaypointTrigger_Message Kelvo_DebugWaypointTrigger_Messages::s_axDebugMessages[kuMaxMessages];
s32 Kelvo_DebugWaypointTrigger_Messages::s_iNumDebugMessages = 0;

bool Kelvo_DebugWaypointTrigger_Messages::Add(const Kelvo_Vector_2& xScreenPos, f32 fYOffset, u32 uColor, const char* szText)
{
	if (s_iNumDebugMessages < 0 || s_iNumDebugMessages >= s32(kuMaxMessages))
		return false;
	Kelvo_DebugWaypointTrigger_Message& rxMessage = s_axDebugMessages[s_iNumDebugMessages++];
	rxMessage.xScreenPos = xScreenPos;
	rxMessage.fXOffset = 0.0f;
	rxMessage.fYOffset = fYOffset;
	rxMessage.uColor = uColor;
	Kelvo_DebugMessageTrigger_Messages::CopyText(rxMessage.szString, szText);
	return true;
}

// As the debug message triggers' texts: at the scale that fits their line step, as they are, without the print-format flag, so that a '%' in a
// level's text shows as it is.
void Kelvo_DebugWaypointTrigger_Messages::Render(int iFont)
{
	const s32 iCount = s_iNumDebugMessages;
	s_iNumDebugMessages = 0;
	if (iCount <= 0 || !Kelvo_ServerEntity_DebugWaypointTrigger::s_bRenderMessages)
		return;
	Kelvo_Font_System::SetFont(iFont);
	const f32 fScale = Kelvo_DebugMessageTrigger_Messages::LineScale();
	for (s32 i = 0; i < iCount; ++i)
	{
		const Kelvo_DebugWaypointTrigger_Message& rxMessage = s_axDebugMessages[i];
		Kelvo_Font_System::Print(rxMessage.xScreenPos.x, rxMessage.xScreenPos.y + kfLineHeight * rxMessage.fYOffset, fScale,
								 rxMessage.uColor, 0, rxMessage.szString);
	}
	Kelvo_Render::Platform_FlushDisplay();
}
