#pragma once
// The developer console: the registry of named commands and typed variables that every system fills
// (one namespace for both, wide dotted names compared without regard to letter case), the line
// parser that runs a command or shows or sets a variable, and the 64-line scroll-back of its output.
// It draws nothing itself: a display object from the game's hook Project_CreateIO does, and may keep
// the output itself. On this platform no typed input reaches it; lines arrive through Execute (the
// GUI menus' console bindings, the executable's --exec lines), whose output can go back to the caller.
//
// Registering:
//   Kelvo_CommandConsole::AddVar(u"Physics.Render", &s_bRender, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
//   Kelvo_CommandConsole::AddCmd(u"SShotMag", ConsoleCmd_SShotMag, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0);
// The name's text must outlive a command's registration (pass a string constant); a variable keeps
// its own copy of its name, and one without a '.' is filed as "Unclassified.<name>". A name already
// registered (as a command or a variable) is refused. REMOVE_AT_RESET names go at the next level
// start, REMOVE_AT_SHUTDOWN names at shutdown. Main thread only.
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_CommandConsole_IO;

class Kelvo_CommandConsole
{
public:
	enum REMOVE : u32
	{
		REMOVE_AT_SHUTDOWN = 0,
		REMOVE_AT_RESET = 1,
		REMOVE_DEFAULT = 1,
	};

	// Receives one line of output.
	typedef void (*OutputFn)(const char16_t* wszText);

	static constexpr u32 LINE_CHARS = 128; // one line of input or output, terminator included
	static constexpr u32 NUM_OUTPUT_LINES = 64;

	static void EarlyInitialise();
	static void LateInitialise();
	static void Reset();
	static void Shutdown();
	// Once per frame: brings the console up and down through the game's hooks.
	static void Update();
	static void Render();
	static bool IsConsoleDown();

	// Runs one line with its output going to pfnOutput (when given) instead of the default output.
	// True when the line named a registered command or variable; the command's own result (or whether
	// a variable was shown or accepted its value) goes to pbReturnValue when given.
	static bool Execute(const char16_t* wszLine, bool* pbReturnValue, OutputFn pfnOutput);

	// One line of output (cut at 127 characters, trailing white space removed). The wide form records
	// its arguments' types at the call site: narrow and wide strings may be mixed under %s.
	template <typename... T> static void Printf(const char16_t* wszFormat, const T&... rxArgs)
	{
		char16_t wszText[LINE_CHARS];
		Kelvo_PrintfToBfr(wszText, wszFormat, LINE_CHARS, true, rxArgs...);
		Output(wszText);
	}
	static void Printf(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));

	// The default output: the display object's archive when it keeps output, else the scroll-back,
	// split where the display says a screen line ends.
	static void DefaultExecuteOutputCallback(const char16_t* wszText);
	// Empties the output ("Clear").
	static void ClearOutput();

	// For the display object; each out-pointer may be null.
	static void GetInputBfrInfo(const char16_t** ppwszInput, u32* puCursor);
	static void GetOutputBfrInfo(const char16_t* const** ppwszLines, u32* puFirst, u32* puCount);

	static void SetBorderX(f32 fBorder);
	static void SetTexture(s32 iTexture);
	static void SetBackgroundColour(u32 uColour);
	static void SetFontScale(f32 fScale);
	static f32 GetFontScale();
	static Kelvo_CommandConsole_IO* GetIO();

	// The console's key handling: no keys reach it on this platform.
	static void KeyPressedCallback(u32 uKeyID);

	static bool AddCmd(const char16_t* wszName, bool (*pfnCmd)(bool bHelp), REMOVE eRemove, u32 uRestrictions);
	static bool AddCmd(const char16_t* wszName, bool (*pfnCmd)(bool, bool, bool), REMOVE eRemove, u32 uRestrictions);
	static bool AddCmd(const char16_t* wszName, bool (*pfnCmd)(unsigned int, bool, bool), REMOVE eRemove,
					   u32 uRestrictions);
	static bool AddCmd(const char16_t* wszName, bool (*pfnCmd)(float, bool, bool), REMOVE eRemove, u32 uRestrictions);
	static bool AddCmd(const char16_t* wszName, bool (*pfnCmd)(const char*, bool, bool), REMOVE eRemove,
					   u32 uRestrictions);
	static bool AddVar(const char16_t* wszName, bool* pbData, REMOVE eRemove, u32 uRestrictions);
	static bool AddVar(const char16_t* wszName, int* piData, int iMin, int iMax, REMOVE eRemove, u32 uRestrictions);
	// The limits are kept as signed words and compared signed.
	static bool AddVar(const char16_t* wszName, unsigned int* puData, unsigned int uMin, unsigned int uMax,
					   REMOVE eRemove, u32 uRestrictions);
	static bool AddVar(const char16_t* wszName, float* pfData, float fMin, float fMax, REMOVE eRemove,
					   u32 uRestrictions);
	// Removes a variable at once, by its full name; false when there is none.
	static bool RemoveVar(const char16_t* wszName);

	// The game's hooks.
	static Kelvo_CommandConsole_IO* Project_CreateIO();
	static bool Project_IsConsoleToggled();
	static bool Project_OnConsoleUp();
	static bool Project_OnConsoleDown();
	static bool Project_CheckRestrictions(u32 uMask, bool bIsCommand);
	static bool Project_RequestQuit();

private:
	friend class Kelvo_CommandConsole_BuiltInCommands;

	static void Platform_Initialise();
	static void Output(char16_t* wszText);
	static void AdvanceOutputRing();
	static void BringUp();
	static void ResetState();
	static void ReleaseAll();
	static bool ParseCommandBuffer(const char16_t* wszLine, bool* pbReturnValue);
	static bool ShowVariable(const char16_t* wszName, bool* pbReturnValue);

	static bool g_bConsoleDown;
	static bool g_bConsoleEnabled;
	static OutputFn g_pfnOutputOverride;
	static Kelvo_CommandConsole_IO* g_pxIO;
	static char16_t** g_pwszConsoleContents;
	static u32 g_uConsoleNumLinesUsed;
	static u32 g_uConsoleFirstLineUsed;
	static u32 g_uConsoleLastLineUsed;
	static char16_t g_wszConsoleInputBuffer[LINE_CHARS];
	static u32 g_uConsoleInputCursorPosition;
};
