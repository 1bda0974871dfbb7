#pragma once
// The debug message trigger: a level trigger that shows designers' debug text when it fires. Here its
// console switch "DebugMessageTriggerEnable"; the entity itself arrives with the level entities.
class Kelvo_ServerEntity_DebugMessageTrigger
{
public:
	// Registers "DebugMessageTriggerEnable" until shutdown.
	static void AddConsoleCommands();
	static bool ConsoleCmd_DebugMessageTriggerEnable(bool bEnable, bool bNoParameter, bool bHelp);

	// The shape of both debug triggers' switch commands: help, or set the switch when a value is
	// given, then report its state. Always succeeds.
	static bool RunEnableCommand(bool& rbSwitch, bool bEnable, bool bNoParameter, bool bHelp,
								 const char* szDescription, const char* szSyntax, const char16_t* wszStateFormat);

	// Whether new debug texts are queued.
	static bool s_bEnableMessages;
};
