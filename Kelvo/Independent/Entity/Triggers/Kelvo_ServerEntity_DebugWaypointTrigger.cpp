#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugWaypointTrigger.h"

#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugMessageTrigger.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

bool Kelvo_ServerEntity_DebugWaypointTrigger::s_bEnableMessages = true;
bool Kelvo_ServerEntity_DebugWaypointTrigger::s_bRenderMessages = true;

void Kelvo_ServerEntity_DebugWaypointTrigger::AddConsoleCommands()
{
	Kelvo_CommandConsole::AddCmd(u"DebugWaypointTriggerEnable", ConsoleCmd_DebugWaypointTriggerEnable,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
	Kelvo_CommandConsole::AddVar(u"Kelvo.DebugWaypointTriggers.RenderMessages", &s_bRenderMessages,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

bool Kelvo_ServerEntity_DebugWaypointTrigger::ConsoleCmd_DebugWaypointTriggerEnable(bool bEnable, bool bNoParameter,
																					 bool bHelp)
{
	return Kelvo_ServerEntity_DebugMessageTrigger::RunEnableCommand(
		s_bEnableMessages, bEnable, bNoParameter, bHelp, "Sets whether debug waypoint trigger text should be displayed",
		"Syntax: DebugWaypointTriggerEnable <true | false>", u"Debug Waypoint Trigger: %ls.");
}
