#pragma once
// The console's own commands: "Clear", "Help" and "?", "ListCmds", "ListVars", "Quit", "FontScale",
// "TextBorder", "SetFont", "TimeScale" and "DVS", all kept until shutdown.
class Kelvo_CommandConsole_BuiltInCommands
{
public:
	// Everything up to "TimeScale", in that order.
	static void Register();
	// "DVS", registered once the display is set up.
	static void RegisterDVS();

private:
	// Brings the console up as its toggle would, then opens the debug-variable menu.
	static bool ConsoleCmd_DVS(bool bHelp);
};
