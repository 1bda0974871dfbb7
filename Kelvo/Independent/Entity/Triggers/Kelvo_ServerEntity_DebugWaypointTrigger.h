#pragma once
// The debug waypoint trigger: a level trigger that marks designers' waypoints with text and shapes.
// Here its console switch "DebugWaypointTriggerEnable" and the variable
// "Kelvo.DebugWaypointTriggers.RenderMessages"; the entity itself arrives with the level entities.
class Kelvo_ServerEntity_DebugWaypointTrigger
{
public:
	// Registers the switch command and the variable until shutdown.
	static void AddConsoleCommands();
	static bool ConsoleCmd_DebugWaypointTriggerEnable(bool bEnable, bool bNoParameter, bool bHelp);

	static bool s_bEnableMessages;
	static bool s_bRenderMessages;
};
