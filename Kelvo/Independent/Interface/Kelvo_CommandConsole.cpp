/*
 * Runs a text console whose state is all static. Execute takes a line, ParseCommandBuffer splits
 * it and tries it as a command, then as a variable to show or set, and whatever is printed passes
 * through Output to the caller's function or to the default path. The default path hands text to
 * the display object if that archives output, and otherwise to a ring of lines kept here.
 * EarlyInitialise must come first, since Update and the appearance setters use the display object
 * it creates; Shutdown releases everything again.
 */
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

#include <cstdarg>
#include <new>

#include "Kelvo/Independent/Core/Kelvo_CharClass.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/Debugging/Kelvo_ScreenShot_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugMessageTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugWaypointTrigger.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_BuiltInCommands.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_CmdList.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_IO.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_Name.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"

typedef Kelvo_CommandConsole_VarRepository::Var Var;

bool Kelvo_CommandConsole::g_bConsoleDown = false;
bool Kelvo_CommandConsole::g_bConsoleEnabled = false;
// Set while Execute handles a line; null sends output to the default path.
Kelvo_CommandConsole::OutputFn Kelvo_CommandConsole::g_pfnOutputOverride = nullptr;
// Owned: made in EarlyInitialise, deleted in ReleaseAll.
Kelvo_CommandConsole_IO* Kelvo_CommandConsole::g_pxIO = nullptr;
// Null when the display object archives output itself or the allocation failed.
char16_t** Kelvo_CommandConsole::g_pwszConsoleContents = nullptr;
u32 Kelvo_CommandConsole::g_uConsoleNumLinesUsed = 0;
// The first and last index mean something only while the number of lines used is above 0.
u32 Kelvo_CommandConsole::g_uConsoleFirstLineUsed = 0;
u32 Kelvo_CommandConsole::g_uConsoleLastLineUsed = 0;
char16_t Kelvo_CommandConsole::g_wszConsoleInputBuffer[LINE_CHARS] = {};
u32 Kelvo_CommandConsole::g_uConsoleInputCursorPosition = 0;

namespace
{
// The scroll-back: 64 lines of 128 characters in one block.
constexpr u32 CONTENTS_CHARS = Kelvo_CommandConsole::NUM_OUTPUT_LINES * Kelvo_CommandConsole::LINE_CHARS;

// How far SplitLine has got. The state only moves forward, and white space between the name and
// the parameter goes to neither.
enum PARSESTATE
{
	PARSESTATE_BEFORE_CMD = 0,
	PARSESTATE_INSIDE_CMD = 1,
	PARSESTATE_BETWEEN_CMD_AND_VALUE = 2,
	PARSESTATE_INSIDE_PARAMETER = 3,
};

// Execute skips these before it measures a line, so leading blanks do not count towards the length
// limit.
bool IsBlank(char16_t wc) { return wc == u' ' || wc == u'\t'; }

// Splits a line (under 128 characters) into the command name and the parameter, which runs to the
// end of the line, white space included.
void SplitLine(const char16_t* wszLine, char16_t* wszCommand, char16_t* wszParameter)
{
	// For "speed  1 2 " the command is "speed" and the parameter "1 2 ", whose trailing space
	// ParseCommandBuffer strips afterwards.
	PARSESTATE eState = PARSESTATE_BEFORE_CMD;
	u32 uCommand = 0, uParameter = 0;
	for (const char16_t* pwc = wszLine; *pwc; ++pwc)
	{
		const bool bSpace = Kelvo_CharClass::IsSpace(*pwc);
		// Tested first because white space inside the parameter is copied too, while in the other
		// states it only separates.
		if (eState == PARSESTATE_INSIDE_PARAMETER || (eState == PARSESTATE_BETWEEN_CMD_AND_VALUE && !bSpace))
		{
			eState = PARSESTATE_INSIDE_PARAMETER;
			wszParameter[uParameter++] = *pwc;
		}
		else if (eState == PARSESTATE_INSIDE_CMD && bSpace)
			eState = PARSESTATE_BETWEEN_CMD_AND_VALUE;
		else if (eState != PARSESTATE_BETWEEN_CMD_AND_VALUE && !bSpace)
		{
			eState = PARSESTATE_INSIDE_CMD;
			wszCommand[uCommand++] = *pwc;
		}
	}
	// Both are terminated even when nothing was found: the caller takes an empty command as a
	// syntax error and an empty parameter as a request to show a variable.
	wszCommand[uCommand] = 0;
	wszParameter[uParameter] = 0;
}
} // namespace

void Kelvo_CommandConsole::EarlyInitialise()
{
	// Frees the display object and scroll-back of an earlier initialisation, so a repeated call
	// does not leak them. It also removes all commands and variables, so registration has to come
	// after it.
	ReleaseAll();
	g_pxIO = Project_CreateIO();
	// Needs the new display object, which it asks whether the console can be hidden.
	ResetState();
	if (!g_pxIO->CanArchiveOutput())
	{
		// A table of line pointers over one block of characters, made only when the display object
		// keeps no output itself. If either allocation fails the table ends up null, and the
		// console works without scroll-back.
		g_pwszConsoleContents = new (std::nothrow) char16_t*[NUM_OUTPUT_LINES];
		char16_t* pwcBlock = g_pwszConsoleContents ? new (std::nothrow) char16_t[CONTENTS_CHARS] : nullptr;
		if (!pwcBlock)
		{
			delete[] g_pwszConsoleContents;
			g_pwszConsoleContents = nullptr;
		}
		for (u32 i = 0; pwcBlock && i < NUM_OUTPUT_LINES; ++i)
		{
			g_pwszConsoleContents[i] = pwcBlock + i * LINE_CHARS;
			g_pwszConsoleContents[i][0] = 0;
		}
		g_uConsoleNumLinesUsed = 0;
	}
	g_wszConsoleInputBuffer[0] = 0;
	g_uConsoleInputCursorPosition = 0;
	Kelvo_CommandConsole_BuiltInCommands::Register();
	Platform_Initialise();
	Kelvo_CommandConsole_BuiltInCommands::RegisterDVS();
}

// The debug-variable menu's control map is made with the control maps of the input system.
void Kelvo_CommandConsole::LateInitialise()
{
	Kelvo_ScreenShot_System::AddConsoleCommands();
	Kelvo_ServerEntity_DebugMessageTrigger::AddConsoleCommands();
	Kelvo_ServerEntity_DebugWaypointTrigger::AddConsoleCommands();
	Kelvo_DebugVariableSystem::InitialiseControlMap();
}

// The scroll-back stays as it is.
void Kelvo_CommandConsole::Reset()
{
	Kelvo_CommandConsole_VarRepository::RemoveLevelVariables();
	Kelvo_CommandConsole_CmdList::RemoveLevelCommands();
	if (g_pxIO)
		g_pxIO->Reset();
	ResetState();
}

void Kelvo_CommandConsole::Shutdown() { ReleaseAll(); }

// Down exactly when the display object cannot be hidden.
void Kelvo_CommandConsole::ResetState()
{
	g_bConsoleEnabled = true;
	g_bConsoleDown = g_pxIO && !g_pxIO->CanBeHidden();
	// If a command calls Reset while Execute runs it, the rest of that command's output goes to
	// the default path.
	g_pfnOutputOverride = nullptr;
}

void Kelvo_CommandConsole::ReleaseAll()
{
	// Closed first, while the variables and the display object still exist.
	Kelvo_DebugVariableSystem::Close();
	Kelvo_CommandConsole_VarRepository::RemoveAll();
	Kelvo_CommandConsole_CmdList::RemoveAll();
	if (g_pwszConsoleContents)
		delete[] g_pwszConsoleContents[0];
	delete[] g_pwszConsoleContents;
	g_pwszConsoleContents = nullptr;
	g_uConsoleNumLinesUsed = g_uConsoleFirstLineUsed = g_uConsoleLastLineUsed = 0;
	delete g_pxIO;
	g_pxIO = nullptr;
}

void Kelvo_CommandConsole::Update()
{
	// At most one change of position happens per update. While the console is down, a display
	// object that supplies input is polled and the toggle is not read here; otherwise the project
	// is asked only after the toggle was pressed and hiding is possible. g_bConsoleEnabled guards
	// only the way down, so a disabled console can still be put up.
	if (g_bConsoleDown)
	{
		if (g_pxIO->CanSupplyInput())
			g_pxIO->GetInput(KeyPressedCallback);
		else if (Project_IsConsoleToggled() && g_pxIO->CanBeHidden() && Project_OnConsoleUp())
			BringUp();
	}
	else if (g_bConsoleEnabled && Project_IsConsoleToggled() && Project_OnConsoleDown())
	{
		g_bConsoleDown = true;
		g_pxIO->SetDown(true, false);
	}
	// These two run whether the console is up or down.
	Kelvo_DebugVariableSystem::Update();
	g_pxIO->Update();
}

// Up means out of sight. The input line is emptied, so the console comes down with a blank one
// next time.
void Kelvo_CommandConsole::BringUp()
{
	g_bConsoleDown = false;
	g_pxIO->SetDown(false, false);
	g_wszConsoleInputBuffer[0] = 0;
	g_uConsoleInputCursorPosition = 0;
}

void Kelvo_CommandConsole::Render()
{
	if (g_pxIO)
		g_pxIO->Render();
}

bool Kelvo_CommandConsole::IsConsoleDown() { return g_bConsoleDown; }

// Gives GetInput something to call; the keys it reports have no effect here.
void Kelvo_CommandConsole::KeyPressedCallback(u32) {}

// Lines starting with two backslashes (and more) are ignored without a word; a line of 128 characters
// or more is ignored with one, since the cut command it would give could be another one.
bool Kelvo_CommandConsole::Execute(const char16_t* wszLine, bool* pbReturnValue, OutputFn pfnOutput)
{
	// A null, blank or backslash line returns false with *pbReturnValue unwritten and the output
	// function unchanged.
	if (!wszLine)
		return false;
	while (IsBlank(*wszLine))
		++wszLine;
	const u32 uLength = Kelvo_CommandConsole_Name::Length(wszLine);
	// A line of just two backslashes has length 2 and is parsed as a command name. A backslash
	// line of 128 characters or more gets the length message below.
	if (uLength == 0 || (uLength > 2 && uLength < LINE_CHARS && wszLine[0] == u'\\' && wszLine[1] == u'\\'))
		return false;
	// Holds for this line alone: each return below clears it, so the next line prints to the
	// default path unless it brings its own function.
	g_pfnOutputOverride = pfnOutput;
	if (uLength >= LINE_CHARS)
	{
		Printf("Line ignored: it is longer than the %u characters a console line holds.", LINE_CHARS - 1);
		g_pfnOutputOverride = nullptr;
		return false;
	}
	const bool bResult = ParseCommandBuffer(wszLine, pbReturnValue);
	g_pfnOutputOverride = nullptr;
	return bResult;
}

bool Kelvo_CommandConsole::ParseCommandBuffer(const char16_t* wszLine, bool* pbReturnValue)
{
	// Relies on the line being under 128 characters, as Execute ensures: each character goes to at
	// most one buffer, which leaves room for the terminator.
	char16_t wszCommand[LINE_CHARS], wszParameter[LINE_CHARS];
	SplitLine(wszLine, wszCommand, wszParameter);
	// Execute has already skipped spaces and tabs, so the name is empty only if the line consists
	// of other characters that IsSpace accepts.
	if (!wszCommand[0])
	{
		Printf(u"Syntax error: command \"%ls\" found.", wszLine);
		return false;
	}
	Kelvo_StringUtil::StripWhitespace(wszParameter, Kelvo_StringUtil::STRIP_TRAILING);
	// Commands are tried before variables, so a command that Exec accepts hides a variable of the
	// same name.
	if (Kelvo_CommandConsole_CmdList::Exec(wszCommand, wszParameter, false, pbReturnValue))
		return true;

	bool bResult = false;
	// "speed" alone shows the variable, "speed 5" sets it.
	if (!wszParameter[0])
		bResult = ShowVariable(wszCommand, pbReturnValue);
	else if (const Var* pxVar = Kelvo_CommandConsole_VarRepository::Find(wszCommand); pxVar && pxVar->m_bReadOnly)
	{
		// The name was recognised, so this counts as handled and the invalid-name message below is
		// not added. This branch does not write *pbReturnValue.
		Printf(u"Variable '%s' is read-only.", wszCommand);
		bResult = true;
	}
	else
		bResult = Kelvo_CommandConsole_VarRepository::SetValue(wszCommand, wszParameter, pbReturnValue);
	// ShowVariable fails only for an unknown name; a false from SetValue gets the same message.
	if (!bResult)
		Printf(u"Invalid command or variable '%s'.", wszCommand);
	return bResult;
}

// Prints the variable in its type's format under its registered name; true when it exists.
bool Kelvo_CommandConsole::ShowVariable(const char16_t* wszName, bool* pbReturnValue)
{
	const Var* pxVar = Kelvo_CommandConsole_VarRepository::Find(wszName);
	if (pxVar)
	{
		// The data holds a pointer to the variable, so the value printed is the one it has at this
		// moment.
		const Var::Data& rxData = pxVar->m_xData;
		if (pxVar->m_eType == Var::TYPE_BOOL)
			Printf(u"%s: %s", pxVar->m_wszName, *rxData.pbData ? "true" : "false");
		else if (pxVar->m_eType == Var::TYPE_INT)
			Printf(u"%s: %i", pxVar->m_wszName, *rxData.piData);
		else if (pxVar->m_eType == Var::TYPE_FLOAT)
			Printf(u"%s: %.6f", pxVar->m_wszName, *rxData.pfData);
		else if (pxVar->m_eType == Var::TYPE_STRING)
			Printf(u"%s: %s", pxVar->m_wszName, static_cast<const char16_t*>(rxData.wszData));
	}
	if (pbReturnValue)
		*pbReturnValue = pxVar != nullptr;
	// Depends on the name alone: a variable of a type not listed above prints nothing and still
	// counts as found.
	return pxVar != nullptr;
}

void Kelvo_CommandConsole::Printf(const char* szFormat, ...)
{
	char szText[LINE_CHARS];
	va_list xArgs;
	va_start(xArgs, szFormat);
	Kelvo_PrintfToBfr(szText, szFormat, xArgs, LINE_CHARS, true);
	va_end(xArgs);
	// The finished text is passed as an argument and not as the format, so a percent sign in it is
	// not taken for a conversion.
	Printf(u"%S", static_cast<const char*>(szText));
}

// While the override runs it is cleared, so that what it prints through the console itself goes to
// the default output.
void Kelvo_CommandConsole::Output(char16_t* wszText)
{
	// Strips in place, so the caller's buffer must be writable and may come back shorter.
	Kelvo_StringUtil::StripWhitespace(wszText, Kelvo_StringUtil::STRIP_TRAILING);
	if (OutputFn pfnOverride = g_pfnOutputOverride)
	{
		g_pfnOutputOverride = nullptr;
		pfnOverride(wszText);
		// Put back for the rest of the line. This also undoes what an Execute called from within
		// the function did to the override.
		g_pfnOutputOverride = pfnOverride;
	}
	else
		DefaultExecuteOutputCallback(wszText);
	// Happens even when the text went to the override.
	if (g_pxIO)
		g_pxIO->Scroll(true, true);
}

// Each piece up to the display's split point (at most 127 characters) becomes one scroll-back line.
void Kelvo_CommandConsole::DefaultExecuteOutputCallback(const char16_t* wszText)
{
	if (!g_pxIO || !wszText)
		return;
	// The archive gets the whole text unsplit, and the ring below stays unused.
	if (g_pxIO->CanArchiveOutput())
	{
		g_pxIO->AddOutput(wszText);
		return;
	}
	if (!g_pwszConsoleContents)
		return;
	// The test comes after the body, so an empty text still adds one empty line.
	do
	{
		// With a split point 40 characters on, 40 are copied and the next turn starts at the 41st.
		// A null split point makes this the last piece.
		const char16_t* pwcSplit = g_pxIO->GetLineSplitPoint(wszText);
		if (pwcSplit == wszText)
			pwcSplit = nullptr; // a split that keeps nothing would never end
		u32 uChars = 0;
		while (uChars < LINE_CHARS - 1 && wszText[uChars] && (!pwcSplit || wszText + uChars < pwcSplit))
			++uChars;
		// Has to run before the copy, because it moves the last index to the line that is to be
		// overwritten.
		AdvanceOutputRing();
		char16_t* wszLine = g_pwszConsoleContents[g_uConsoleLastLineUsed];
		for (u32 i = 0; i < uChars; ++i)
			wszLine[i] = wszText[i];
		wszLine[uChars] = 0;
		wszText = pwcSplit;
	} while (wszText && *wszText);
}

// A full ring drops its oldest line.
void Kelvo_CommandConsole::AdvanceOutputRing()
{
	if (g_uConsoleNumLinesUsed == 0)
	{
		g_uConsoleFirstLineUsed = g_uConsoleLastLineUsed = 0;
		g_uConsoleNumLinesUsed = 1;
		return;
	}
	g_uConsoleLastLineUsed = (g_uConsoleLastLineUsed + 1) % NUM_OUTPUT_LINES;
	if (g_uConsoleNumLinesUsed < NUM_OUTPUT_LINES)
		++g_uConsoleNumLinesUsed;
	else
		g_uConsoleFirstLineUsed = (g_uConsoleFirstLineUsed + 1) % NUM_OUTPUT_LINES;
}

void Kelvo_CommandConsole::ClearOutput()
{
	// For the ring here, clearing the count is enough: the old text stays in memory but outside
	// the used range.
	if (g_pxIO && g_pxIO->CanArchiveOutput())
		g_pxIO->ClearOutput();
	else
		g_uConsoleNumLinesUsed = 0;
}

void Kelvo_CommandConsole::GetInputBfrInfo(const char16_t** ppwszInput, u32* puCursor)
{
	// Hands out the live buffer, not a copy. Either argument may be null to skip it.
	if (ppwszInput)
		*ppwszInput = g_wszConsoleInputBuffer;
	if (puCursor)
		*puCursor = g_uConsoleInputCursorPosition;
}

void Kelvo_CommandConsole::GetOutputBfrInfo(const char16_t* const** ppwszLines, u32* puFirst, u32* puCount)
{
	if (ppwszLines)
		*ppwszLines = g_pwszConsoleContents;
	if (puFirst)
		*puFirst = g_uConsoleFirstLineUsed;
	if (puCount)
		*puCount = g_uConsoleNumLinesUsed;
}

// This and the four functions after it call straight through the display object, so they are valid
// only between EarlyInitialise and Shutdown. GetIO returns null outside that span.
void Kelvo_CommandConsole::SetBorderX(f32 fBorder) { g_pxIO->SetBorderX(fBorder); }
void Kelvo_CommandConsole::SetTexture(s32 iTexture) { g_pxIO->SetTexture(iTexture); }
void Kelvo_CommandConsole::SetBackgroundColour(u32 uColour) { g_pxIO->SetBackgroundColour(uColour); }
void Kelvo_CommandConsole::SetFontScale(f32 fScale) { g_pxIO->SetTextScale(fScale); }
f32 Kelvo_CommandConsole::GetFontScale() { return g_pxIO->GetTextScale(); }
Kelvo_CommandConsole_IO* Kelvo_CommandConsole::GetIO() { return g_pxIO; }

namespace
{
bool AddVariable(const char16_t* wszName, Var::TYPE eType, Var::Data xData, u32 uRestrictions,
				 Kelvo_CommandConsole::REMOVE eRemove)
{
	// The data came by value, so the restrictions are added to this function's own copy.
	xData.uRestrictions = uRestrictions;
	return Kelvo_CommandConsole_VarRepository::Add(wszName, eType, xData, eRemove, false);
}

// Shared by the int and unsigned overloads, which both register as TYPE_INT. Only the variable's
// address is kept, so the variable must outlive its registration.
Var::Data IntData(int* piData, int iMin, int iMax)
{
	Var::Data xData = {};
	xData.piData = piData;
	xData.iLowerLimit = iMin;
	xData.iUpperLimit = iMax;
	return xData;
}
} // namespace

bool Kelvo_CommandConsole::AddCmd(const char16_t* wszName, bool (*pfnCmd)(bool), REMOVE eRemove, u32 uRestrictions)
{
	// The function's signature selects the overload, which pairs the type tag with the matching
	// CmdFn member. The tag and the member must agree in the overloads below as well.
	return Kelvo_CommandConsole_CmdList::Add(wszName, Kelvo_CommandConsole_CmdList::CMDTYPE_VOID,
											 Kelvo_CommandConsole_CmdList::CmdFn{.pfnVoid = pfnCmd}, eRemove, uRestrictions);
}

bool Kelvo_CommandConsole::AddCmd(const char16_t* wszName, bool (*pfnCmd)(bool, bool, bool), REMOVE eRemove,
								  u32 uRestrictions)
{
	return Kelvo_CommandConsole_CmdList::Add(wszName, Kelvo_CommandConsole_CmdList::CMDTYPE_BOOL,
											 Kelvo_CommandConsole_CmdList::CmdFn{.pfnBool = pfnCmd}, eRemove, uRestrictions);
}

bool Kelvo_CommandConsole::AddCmd(const char16_t* wszName, bool (*pfnCmd)(unsigned int, bool, bool), REMOVE eRemove,
								  u32 uRestrictions)
{
	return Kelvo_CommandConsole_CmdList::Add(wszName, Kelvo_CommandConsole_CmdList::CMDTYPE_UINT,
											 Kelvo_CommandConsole_CmdList::CmdFn{.pfnUint = pfnCmd}, eRemove, uRestrictions);
}

bool Kelvo_CommandConsole::AddCmd(const char16_t* wszName, bool (*pfnCmd)(float, bool, bool), REMOVE eRemove,
								  u32 uRestrictions)
{
	return Kelvo_CommandConsole_CmdList::Add(wszName, Kelvo_CommandConsole_CmdList::CMDTYPE_FLOAT,
											 Kelvo_CommandConsole_CmdList::CmdFn{.pfnFloat = pfnCmd}, eRemove, uRestrictions);
}

bool Kelvo_CommandConsole::AddCmd(const char16_t* wszName, bool (*pfnCmd)(const char*, bool, bool), REMOVE eRemove,
								  u32 uRestrictions)
{
	return Kelvo_CommandConsole_CmdList::Add(wszName, Kelvo_CommandConsole_CmdList::CMDTYPE_STRING,
											 Kelvo_CommandConsole_CmdList::CmdFn{.pfnString = pfnCmd}, eRemove, uRestrictions);
}

bool Kelvo_CommandConsole::AddVar(const char16_t* wszName, bool* pbData, REMOVE eRemove, u32 uRestrictions)
{
	Var::Data xData = {};
	xData.pbData = pbData;
	return AddVariable(wszName, Var::TYPE_BOOL, xData, uRestrictions, eRemove);
}

bool Kelvo_CommandConsole::AddVar(const char16_t* wszName, int* piData, int iMin, int iMax, REMOVE eRemove,
								  u32 uRestrictions)
{
	return AddVariable(wszName, Var::TYPE_INT, IntData(piData, iMin, iMax), uRestrictions, eRemove);
}

// An upper limit of 2^31 or more becomes negative and refuses every non-negative value.
bool Kelvo_CommandConsole::AddVar(const char16_t* wszName, unsigned int* puData, unsigned int uMin,
								  unsigned int uMax, REMOVE eRemove, u32 uRestrictions)
{
	// The variable and its limits are treated as signed from here on; values up to 2147483647 keep
	// their meaning.
	return AddVariable(wszName, Var::TYPE_INT,
					   IntData(reinterpret_cast<int*>(puData), static_cast<int>(uMin), static_cast<int>(uMax)),
					   uRestrictions, eRemove);
}

bool Kelvo_CommandConsole::AddVar(const char16_t* wszName, float* pfData, float fMin, float fMax, REMOVE eRemove,
								  u32 uRestrictions)
{
	// Float limits have fields of their own. The type passed on tells readers such as ShowVariable
	// which pointer is the valid one.
	Var::Data xData = {};
	xData.pfData = pfData;
	xData.fLowerLimit = fMin;
	xData.fUpperLimit = fMax;
	return AddVariable(wszName, Var::TYPE_FLOAT, xData, uRestrictions, eRemove);
}

bool Kelvo_CommandConsole::RemoveVar(const char16_t* wszName) { return Kelvo_CommandConsole_VarRepository::Remove(wszName); }
