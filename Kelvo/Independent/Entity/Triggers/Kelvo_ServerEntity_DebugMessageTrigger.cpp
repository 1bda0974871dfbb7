#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugMessageTrigger.h"

#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

bool Kelvo_ServerEntity_DebugMessageTrigger::s_bEnableMessages = true;

void Kelvo_ServerEntity_DebugMessageTrigger::AddConsoleCommands()
{
	Kelvo_CommandConsole::AddCmd(u"DebugMessageTriggerEnable", ConsoleCmd_DebugMessageTriggerEnable,
								 Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}

bool Kelvo_ServerEntity_DebugMessageTrigger::ConsoleCmd_DebugMessageTriggerEnable(bool bEnable, bool bNoParameter,
																				   bool bHelp)
{
	return RunEnableCommand(s_bEnableMessages, bEnable, bNoParameter, bHelp,
							"Sets whether debug message trigger text should be displayed",
							"Syntax: DebugMessageTriggerEnable <true | false>", u"Debug Message Trigger: %ls.");
}

bool Kelvo_ServerEntity_DebugMessageTrigger::RunEnableCommand(bool& rbSwitch, bool bEnable, bool bNoParameter,
															  bool bHelp, const char* szDescription,
															  const char* szSyntax, const char16_t* wszStateFormat)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("%s", szDescription);
		Kelvo_CommandConsole::Printf("%s", szSyntax);
		return true;
	}
	if (!bNoParameter)
		rbSwitch = bEnable;
	Kelvo_CommandConsole::Printf(wszStateFormat, rbSwitch ? u"enabled" : u"disabled");
	return true;
}
