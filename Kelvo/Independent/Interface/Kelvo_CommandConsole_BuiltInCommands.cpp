/*
 * Bodies of the console's own commands, and the two functions that file them in the command list.
 * Help requests reach a command through the same function as a normal run, so the bodies answer
 * bHelp before they act; those with a numeric parameter then handle its absence before they look
 * at the value. Results go out as text through Kelvo_CommandConsole::Printf, and the returned bool
 * becomes the command's result. The settings changed here live elsewhere: the font and border
 * behind the console's display object, the time scale in Kelvo_Timers.
 */
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_BuiltInCommands.h"

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_CmdList.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_IO.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_Name.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"

typedef Kelvo_CommandConsole_CmdList CmdList;
typedef Kelvo_CommandConsole_VarRepository::Var Var;

namespace
{
// MIN_FONT_SCALE is only printed in the messages; the range test uses MIN_FONT_SCALE_ENTRY, so the
// two must be changed together.
constexpr f32 MIN_FONT_SCALE = 0.3f;
constexpr f32 MAX_FONT_SCALE = 2.0f;
// "FontScale" takes 0.3 as typed, which parses a hair below 0.3.
constexpr f32 MIN_FONT_SCALE_ENTRY = 0.29999989f;
// The texts of ConsoleCmd_TextBorder spell out 10.0 themselves, so a new limit has to be written
// there as well.
constexpr f32 MAX_TEXT_BORDER = 10.0f;
constexpr f32 MAX_TIME_SCALE = 3.0f;

bool ConsoleCmd_Clear(bool bHelp)
{
	// Help has to return before the work is done, otherwise "help clear" would empty the output.
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("Clear");
		Kelvo_CommandConsole::Printf("    Clears the console.");
		return true;
	}
	Kelvo_CommandConsole::ClearOutput();
	return true;
}

// Each entry is printed by a Printf of its own, so it has to fit one output line of 127
// characters.
const char* const s_aszUsage[] = {
	"How to use the console:",
	"",
	"    Type 'listcmds' for a list of all available commands.",
	"    Type 'listcmds <prefix>' for a list of commands beginning with <prefix>.",
	"    Type 'help <command>' or '? <command>' for help with a specific command.",
	"    Type '<command> [<parameter>]' to execute a command.",
	"",
	"    Type 'listvars' for a list of all available variables.",
	"    Type 'listvars <prefix>' for a list of variables beginning with <prefix>.",
	"    Type '<var name>' to view the value of a variable.",
	"    Type '<var name> <value>' to set the value of a variable.",
};

// A description is printed as text, never used as a format, so a '%' in it prints as it stands. No
// variable is given one yet.
void PrintVariableHelp(const Var& rxVar, const char16_t* wszName)
{
	if (rxVar.m_szDesc)
		Kelvo_CommandConsole::Printf(u"%S", static_cast<const char*>(rxVar.m_szDesc));
	else
		Kelvo_CommandConsole::Printf(u"no help available for var %S", wszName);
	if (rxVar.m_bReadOnly)
		Kelvo_CommandConsole::Printf("var is read-only");
	else
		Kelvo_CommandConsole_VarRepository::PrintAllowedRange(rxVar);
}

// Explains the console itself when no topic is given, otherwise one command or variable. Commands
// and variables share one namespace, so trying commands first hides no variable.
bool ConsoleCmd_Help(const char16_t* wszTopic, bool bNoParameter, bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("Help");
		Kelvo_CommandConsole::Printf("    Describes how to use the console.");
		return true;
	}
	if (bNoParameter)
	{
		for (const char* szLine : s_aszUsage)
			Kelvo_CommandConsole::Printf("%s", szLine);
		return true;
	}
	// Runs the command in help mode, so "help quit" ends in ConsoleCmd_Quit(true). Exec's return
	// value says only whether the name exists, which is what decides here; the command's own
	// result is not wanted, hence the null pointer.
	if (CmdList::Exec(wszTopic, u"", true, nullptr))
		return true;
	if (const Var* pxVar = Kelvo_CommandConsole_VarRepository::Find(wszTopic))
	{
		PrintVariableHelp(*pxVar, wszTopic);
		return true;
	}
	Kelvo_CommandConsole::Printf(u"Command '%s' not found.", wszTopic);
	return false;
}

// The names of one list that begin with the prefix, in list order.
template <typename NODE>
void ListNames(const NODE* pxFirst, const char16_t* (*pfnNameOf)(const NODE*), const NODE* (*pfnNextOf)(const NODE*),
			   const char16_t* wszPrefix, const char* szNone, const char* szTitle)
{
	// An empty list prints szNone alone. A list that has entries but no match prints the title and
	// then the "none found" line, so the user can tell the two cases apart.
	if (!pxFirst)
	{
		Kelvo_CommandConsole::Printf("%s", szNone);
		return;
	}
	Kelvo_CommandConsole::Printf("%s", szTitle);
	bool bAny = false;
	for (const NODE* pxNode = pxFirst; pxNode; pxNode = pfnNextOf(pxNode))
	{
		if (Kelvo_CommandConsole_Name::StartsWith(pfnNameOf(pxNode), wszPrefix))
		{
			Kelvo_CommandConsole::Printf(u"    %s", pfnNameOf(pxNode));
			bAny = true;
		}
	}
	if (!bAny)
		Kelvo_CommandConsole::Printf("    [none found matching specified prefix]");
}

// These four adapters let ListNames walk both lists, whose nodes name their text and link fields
// differently.
const char16_t* CommandName(const CmdList::Node* pxNode) { return pxNode->wszName; }
const CmdList::Node* NextCommand(const CmdList::Node* pxNode) { return pxNode->pxNext; }
const char16_t* VariableName(const Var* pxVar) { return pxVar->m_wszName; }
const Var* NextVariable(const Var* pxVar) { return pxVar->m_pxNext; }

// The no-parameter flag goes unused: without a parameter the prefix arrives as an empty string,
// never as null, because Exec replaces null before the call.
bool ConsoleCmd_ListCmds(const char16_t* wszPrefix, bool, bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("ListCmds [<prefix>]");
		Kelvo_CommandConsole::Printf("    Lists all available console commands. If the prefix");
		Kelvo_CommandConsole::Printf("    parameter is specified then only commands beginning");
		Kelvo_CommandConsole::Printf("    with that string are listed.");
		return true;
	}
	ListNames<CmdList::Node>(CmdList::s_pxRoot, CommandName, NextCommand, wszPrefix, "No commands available.",
							 "Available console commands:");
	return true;
}

bool ConsoleCmd_ListVars(const char16_t* wszPrefix, bool, bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("ListVars [<prefix>]");
		Kelvo_CommandConsole::Printf("    Lists all available variables. If the prefix");
		Kelvo_CommandConsole::Printf("    parameter is specified then only variables beginning");
		Kelvo_CommandConsole::Printf("    with that string are listed.");
		return true;
	}
	ListNames<Var>(Kelvo_CommandConsole_VarRepository::s_pxRoot, VariableName, NextVariable, wszPrefix,
				   "No variables available.", "Available variables:");
	return true;
}

// "Bye!" appears only when the game's hook agrees to quit, but the command reports success either
// way.
bool ConsoleCmd_Quit(bool bHelp)
{
	if (bHelp)
		Kelvo_CommandConsole::Printf("Closes the application.");
	else if (Kelvo_CommandConsole::Project_RequestQuit())
		Kelvo_CommandConsole::Printf("Bye!");
	return true;
}

bool ConsoleCmd_FontScale(float fScale, bool bNoParameter, bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("FontScale <float size>");
		Kelvo_CommandConsole::Printf("    changes the console font scale. Must be between %.1f and %.1f.",
									 MIN_FONT_SCALE, MAX_FONT_SCALE);
		return true;
	}
	// Must come before the range test: a missing parameter arrives as 0.0, which would be refused
	// as too small instead of showing the current scale.
	if (bNoParameter)
	{
		Kelvo_CommandConsole::Printf("    current font scale is %.1f.", Kelvo_CommandConsole::GetFontScale());
		return true;
	}
	// Both ends are allowed: 2.0 passes because it is not greater than the maximum, while 0.25 is
	// refused and leaves the scale as it was.
	if (fScale < MIN_FONT_SCALE_ENTRY || fScale > MAX_FONT_SCALE)
	{
		Kelvo_CommandConsole::Printf("value must be between %.1f and %.1f.", MIN_FONT_SCALE, MAX_FONT_SCALE);
		return false;
	}
	Kelvo_CommandConsole::SetFontScale(fScale);
	return true;
}

bool ConsoleCmd_TextBorder(float fBorder, bool bNoParameter, bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("changes the horizontal border. value must be between 0.0 and 10.0");
		return true;
	}
	// A missing parameter arrives as 0.0, which is a valid border, so without this test a bare
	// "TextBorder" would set the border to zero instead of showing it.
	if (bNoParameter)
	{
		Kelvo_CommandConsole::Printf("cur border is %.1f.", Kelvo_CommandConsole::GetIO()->GetBorderX());
		return true;
	}
	if (fBorder < 0.0f || fBorder > MAX_TEXT_BORDER)
	{
		Kelvo_CommandConsole::Printf("value must be between 0.0 and 10.0");
		return false;
	}
	Kelvo_CommandConsole::SetBorderX(fBorder);
	return true;
}

bool ConsoleCmd_SetFont(int iHandle, bool bNoParameter, bool bHelp)
{
	// A bare "SetFont" prints the help, because the 0 that stands in for a missing parameter could
	// otherwise be taken as a request for handle 0.
	if (bHelp || bNoParameter)
	{
		Kelvo_CommandConsole::Printf("sets font handle. out-of-range values will cause default font to be used");
		return true;
	}
	// The display object decides whether the handle is usable, and its answer becomes the
	// command's result.
	return Kelvo_CommandConsole::GetIO()->SetFont(static_cast<s32>(iHandle));
}

// Clamped to 0..3, beyond the variable "Game.TimeScale"'s own 0..2.
bool ConsoleCmd_TimeScale(float fScale, bool bNoParameter, bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("TimeScale: sets game time scale");
		return true;
	}
	// Without this test a bare "TimeScale" would carry 0.0 into the clamp below and set the scale
	// to zero.
	if (bNoParameter)
	{
		Kelvo_CommandConsole::Printf("Timescale = %.2f", Kelvo_Timers::s_fGameTimeScale);
		return true;
	}
	// Out-of-range values are clamped rather than refused: -1 gives 0, 5 gives 3 and 1.5 is kept.
	// The message that follows prints the stored value, so the user sees the effect of the clamp.
	Kelvo_Timers::s_fGameTimeScale = fScale < 0.0f ? 0.0f : (fScale > MAX_TIME_SCALE ? MAX_TIME_SCALE : fScale);
	Kelvo_CommandConsole::Printf("Timescale set to %.2f", Kelvo_Timers::s_fGameTimeScale);
	return true;
}

// Files a command with restriction mask 0, so Exec runs it without asking
// Project_CheckRestrictions. It goes straight to the list because the console's AddCmd has no
// overload for int or wide-text functions. Add's result is dropped: if the name is already taken,
// the earlier registration stays.
void AddBuiltIn(const char16_t* wszName, CmdList::CMDTYPE eType, const CmdList::CmdFn& rxFn)
{
	CmdList::Add(wszName, eType, rxFn, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
}
} // namespace

// A member rather than a local function because BringUp is private to the console, which names
// this class as a friend.
bool Kelvo_CommandConsole_BuiltInCommands::ConsoleCmd_DVS(bool bHelp)
{
	if (bHelp)
	{
		Kelvo_CommandConsole::Printf("Enter the debug variable system inteface.");
		return true;
	}
	// The hook's answer decides only whether the console is brought up; the menu is opened in both
	// cases.
	if (Kelvo_CommandConsole::Project_OnConsoleUp())
		Kelvo_CommandConsole::BringUp();
	Kelvo_DebugVariableSystem::OpenDisplayDVS();
	return true;
}

// The type and the union member given on each line must agree, because Call picks the member to
// read from the type alone. The order of the lines does not affect listings, since Add inserts by
// name.
void Kelvo_CommandConsole_BuiltInCommands::Register()
{
	AddBuiltIn(u"Clear", CmdList::CMDTYPE_VOID, CmdList::CmdFn{.pfnVoid = ConsoleCmd_Clear});
	AddBuiltIn(u"Help", CmdList::CMDTYPE_WSTRING, CmdList::CmdFn{.pfnWString = ConsoleCmd_Help});
	// A second entry for the same function, so "?" has its own line in the command listing.
	AddBuiltIn(u"?", CmdList::CMDTYPE_WSTRING, CmdList::CmdFn{.pfnWString = ConsoleCmd_Help});
	AddBuiltIn(u"ListCmds", CmdList::CMDTYPE_WSTRING, CmdList::CmdFn{.pfnWString = ConsoleCmd_ListCmds});
	AddBuiltIn(u"ListVars", CmdList::CMDTYPE_WSTRING, CmdList::CmdFn{.pfnWString = ConsoleCmd_ListVars});
	AddBuiltIn(u"Quit", CmdList::CMDTYPE_VOID, CmdList::CmdFn{.pfnVoid = ConsoleCmd_Quit});
	AddBuiltIn(u"FontScale", CmdList::CMDTYPE_FLOAT, CmdList::CmdFn{.pfnFloat = ConsoleCmd_FontScale});
	AddBuiltIn(u"TextBorder", CmdList::CMDTYPE_FLOAT, CmdList::CmdFn{.pfnFloat = ConsoleCmd_TextBorder});
	AddBuiltIn(u"SetFont", CmdList::CMDTYPE_INT, CmdList::CmdFn{.pfnInt = ConsoleCmd_SetFont});
	AddBuiltIn(u"TimeScale", CmdList::CMDTYPE_FLOAT, CmdList::CmdFn{.pfnFloat = ConsoleCmd_TimeScale});
}

void Kelvo_CommandConsole_BuiltInCommands::RegisterDVS()
{
	AddBuiltIn(u"DVS", CmdList::CMDTYPE_VOID, CmdList::CmdFn{.pfnVoid = ConsoleCmd_DVS});
}
