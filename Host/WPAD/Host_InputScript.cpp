/*
 * Turns script text into a list of statements sorted by frame and replays that list to tell what a
 * remote is doing at a given frame. Parse splits each line into words, checks frame and channel,
 * and lets the setting parsers fill in values and raise a flag for each field named; an error
 * anywhere drops the whole line. GetState walks the shared list with one cursor per channel, and
 * Apply copies just the flagged fields onto the cursor's state, so that earlier settings persist.
 * Load feeds a file's contents to Parse.
 */
#include "Host/WPAD/Host_InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <strings.h>

#include "Host/OS/OS.h"
#include "Host/WPAD/wpad.h"

namespace
{
// Bits of a statement's m_uFields. They are needed because a value alone cannot tell a setting
// given as its default, such as "stick=0,0", from one the line never mentioned.
enum SETTING : u32
{
	SETTING_ON = 1u << 0,
	SETTING_OFF = 1u << 1,
	SETTING_NUNCHUK = 1u << 2,
	SETTING_BUTTONS = 1u << 3,
	SETTING_STICK = 1u << 4,
	SETTING_ACC = 1u << 5,
	SETTING_NACC = 1u << 6,
	SETTING_POINTER = 1u << 7,
};

struct ButtonName
{
	const char* m_szName;
	u32 m_uBit;
};

const ButtonName s_axButtonNames[] = {
	{"A", WPAD_BUTTON_A},		  {"B", WPAD_BUTTON_B},			{"C", WPAD_BUTTON_C},
	{"Z", WPAD_BUTTON_Z},		  {"UP", WPAD_BUTTON_UP},		{"DOWN", WPAD_BUTTON_DOWN},
	{"LEFT", WPAD_BUTTON_LEFT},	  {"RIGHT", WPAD_BUTTON_RIGHT}, {"PLUS", WPAD_BUTTON_PLUS},
	{"MINUS", WPAD_BUTTON_MINUS}, {"1", WPAD_BUTTON_1},			{"2", WPAD_BUTTON_2},
	{"HOME", WPAD_BUTTON_HOME},
};

// Sensor ranges: the stick's own; accelerations and pointer generous enough for any gesture.
constexpr f32 kfStickLimit = 1.0f;
constexpr f32 kfAccLimit = 8.0f;
constexpr f32 kfPointerLimit = 2.0f;

// A value from the script in quotes, as reports show it: at most 80 characters of it, a longer one
// ending in "...", so that one huge bad value does not make a huge report.
std::string Quoted(const std::string& s)
{
	constexpr size_t kuMostChars = 80;
	return "\"" + (s.size() > kuMostChars ? s.substr(0, kuMostChars) + "..." : s) + "\"";
}

// Accepts plain decimal digits up to uMax; ruValue is written only on success.
bool ParseUnsigned(const std::string& s, u32 uMax, u32& ruValue)
{
	// strtoull would let signs and leading blanks through, so only digits get that far. Ten of
	// them are enough for 4294967295 and cannot overflow 64 bits; 4294967296 passes here and fails
	// the range check below.
	if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 10)
		return false;
	const unsigned long long uValue = std::strtoull(s.c_str(), nullptr, 10);
	if (uValue > uMax)
		return false;
	ruValue = static_cast<u32>(uValue);
	return true;
}

// Exactly iCount comma-separated finite numbers, each within +-fLimit.
bool ParseNumbers(const std::string& s, int iCount, f32 fLimit, f32* pfOut)
{
	std::stringstream xIn(s);
	std::string sPart;
	int i = 0;
	while (std::getline(xIn, sPart, ','))
	{
		char* pcEnd = nullptr;
		errno = 0;
		const f32 f = std::strtof(sPart.c_str(), &pcEnd);
		// The count is tested first so that a surplus number is never written past pfOut. Text
		// that is no number leaves pcEnd on its first character; an empty part would leave it on
		// the terminator and look valid, hence its own test. errno catches values out of float's
		// range.
		if (i == iCount || sPart.empty() || *pcEnd || errno || !std::isfinite(f) || std::fabs(f) > fLimit)
			return false;
		pfOut[i++] = f;
	}
	// getline delivers no empty part after a final comma, so "1,2," would pass as two numbers
	// without the last test.
	return i == iCount && (s.empty() || s.back() != ',');
}

// Sets ruHold to the OR of the named bits, ignoring case: "a,B" gives 0x0800 | 0x0400 = 0x0C00.
// "none" works only as the whole value; in a list it is looked up as a button and refused.
bool ParseButtons(const std::string& s, u32& ruHold, std::string& rsError)
{
	ruHold = 0;
	if (strcasecmp(s.c_str(), "none") == 0)
		return true;
	std::stringstream xIn(s);
	std::string sName;
	while (std::getline(xIn, sName, ','))
	{
		u32 uBit = 0;
		for (const ButtonName& rxName : s_axButtonNames)
		{
			if (strcasecmp(sName.c_str(), rxName.m_szName) == 0)
				uBit = rxName.m_uBit;
		}
		// Zero can stand for "not found" because every bit in the table is non-zero.
		if (!uBit)
		{
			rsError = "unknown button " + Quoted(sName);
			return false;
		}
		ruHold |= uBit;
	}
	// Catches what the loop never sees: an empty value yields no parts at all, and the empty part
	// after a final comma is not delivered.
	if (s.empty() || s.back() == ',')
	{
		rsError = "\"buttons=\" needs button names or \"none\"";
		return false;
	}
	return true;
}

// The settings whose value is a list of numbers.
struct NumberSetting
{
	const char* m_szName;
	u32 m_uField;
	int m_iCount;
	f32 m_fLimit;
	// Finds the setting's array inside a given state, so that parsing and Apply can share one
	// table.
	f32* (*m_pfnValues)(Host_RemoteState&);
};

const NumberSetting s_axNumberSettings[] = {
	{"stick", SETTING_STICK, 2, kfStickLimit, [](Host_RemoteState& r) { return r.m_afStick; }},
	{"acc", SETTING_ACC, 3, kfAccLimit, [](Host_RemoteState& r) { return r.m_afAcc; }},
	{"nacc", SETTING_NACC, 3, kfAccLimit, [](Host_RemoteState& r) { return r.m_afNunchukAcc; }},
	{"pointer", SETTING_POINTER, 2, kfPointerLimit, [](Host_RemoteState& r) { return r.m_afPointer; }},
};

// A NAME=VALUE setting into the statement; false with the reason.
bool ParseNamedSetting(const std::string& sName, const std::string& sValue, u32& ruFields, Host_RemoteState& rxValues,
	std::string& rsError)
{
	// Setting names are case-sensitive, unlike button names. The field's flag is raised before its
	// value is checked, which does not matter because Parse drops the statement on an error.
	if (sName == "buttons")
	{
		ruFields |= SETTING_BUTTONS;
		return ParseButtons(sValue, rxValues.m_uHold, rsError);
	}
	if (sName == "nunchuk")
	{
		ruFields |= SETTING_NUNCHUK;
		rxValues.m_bNunchuk = sValue == "on";
		if (sValue == "on" || sValue == "off")
			return true;
		rsError = "\"nunchuk=\" takes on or off";
		return false;
	}
	for (const NumberSetting& rxSetting : s_axNumberSettings)
	{
		if (sName != rxSetting.m_szName)
			continue;
		ruFields |= rxSetting.m_uField;
		if (ParseNumbers(sValue, rxSetting.m_iCount, rxSetting.m_fLimit, rxSetting.m_pfnValues(rxValues)))
			return true;
		// The limits are whole numbers, so the casts lose nothing and print "8" rather than
		// "8.000000".
		rsError = "\"" + sName + "=\" takes " + std::to_string(rxSetting.m_iCount) + " numbers from -" +
				  std::to_string(static_cast<int>(rxSetting.m_fLimit)) + " to " +
				  std::to_string(static_cast<int>(rxSetting.m_fLimit)) + ", not " + Quoted(sValue);
		return false;
	}
	rsError = "unknown setting " + Quoted(sName + "=");
	return false;
}

// One SETTING token into the statement; false with the reason.
bool ParseSetting(const std::string& sToken, u32& ruFields, Host_RemoteState& rxValues, std::string& rsError)
{
	if (sToken == "on" || sToken == "off")
	{
		ruFields |= sToken == "on" ? SETTING_ON : SETTING_OFF;
		return true;
	}
	const size_t uEquals = sToken.find('=');
	if (uEquals == std::string::npos)
	{
		rsError = "unknown setting " + Quoted(sToken);
		return false;
	}
	return ParseNamedSetting(sToken.substr(0, uEquals), sToken.substr(uEquals + 1), ruFields, rxValues, rsError);
}

// The words of a line before its comment.
std::vector<std::string> Words(const std::string& sLine)
{
	// Without a '#', find gives npos and substr takes the whole line. The extraction below treats
	// a carriage return as white space, so CRLF files read the same.
	std::stringstream xIn(sLine.substr(0, sLine.find('#')));
	std::vector<std::string> asWords;
	for (std::string sWord; xIn >> sWord;)
		asWords.push_back(sWord);
	return asWords;
}
} // namespace

void Host_InputScript::Parse(std::string_view xText, const char* szName)
{
	m_axStatements.clear();
	// The cursors index the old list and hold states built from it, so they must restart along
	// with it.
	for (Cursor& rxCursor : m_axCursors)
		rxCursor = Cursor();
	std::stringstream xIn{std::string(xText)};
	std::string sLine;
	for (u32 uLine = 1; std::getline(xIn, sLine); ++uLine)
	{
		// Looked for in the whole line, comment included. Button names are compared as C strings,
		// which end at a NUL, so "A" followed by a NUL and more text would otherwise pass as A.
		const bool bNul = sLine.find('\0') != std::string::npos;
		const std::vector<std::string> asWords = Words(sLine);
		if (asWords.empty() && !bNul)
			continue;
		Statement xStatement = {0, 0, 0, Host_RemoteState()};
		std::string sError;
		if (bNul)
			sError = "holds a NUL byte";
		else if (asWords.size() < 3)
			sError = "needs a frame, a channel and at least one setting";
		else if (!ParseUnsigned(asWords[0], 0xFFFFFFFFu, xStatement.m_uFrame))
			sError = "the frame " + Quoted(asWords[0]) + " is not a whole number";
		else if (!ParseUnsigned(asWords[1], 3, xStatement.m_uChannel))
			sError = "the channel " + Quoted(asWords[1]) + " is not 0 to 3";
		else if (!m_axStatements.empty() && xStatement.m_uFrame < m_axStatements.back().m_uFrame)
			sError = "frame " + asWords[0] + " comes before frame " + std::to_string(m_axStatements.back().m_uFrame) +
					 " of an earlier line";
		// The first error ends the loop, and sError carries the outcome, so the return value is
		// not needed. When a line names a setting twice, the later value wins.
		for (size_t i = 2; sError.empty() && i < asWords.size(); ++i)
			ParseSetting(asWords[i], xStatement.m_uFields, xStatement.m_xValues, sError);
		// "off" resets everything, so "off stick=0,1" would contradict itself and is refused; a
		// repeated "off" still passes.
		if (sError.empty() && (xStatement.m_uFields & SETTING_OFF) && xStatement.m_uFields != SETTING_OFF)
			sError = "\"off\" stands alone";
		if (!sError.empty())
		{
			OSReport("Input script %s line %u: %s; line skipped\n", szName, uLine, sError.c_str());
			continue;
		}
		// The check against the last accepted statement keeps frames from ever decreasing, which
		// GetState relies on. Equal frames are allowed and apply in line order.
		m_axStatements.push_back(xStatement);
	}
}

bool Host_InputScript::Load(const char* szPath)
{
	std::error_code xError;
	std::ifstream xFile;
	// The error-code form answers false for a missing path instead of throwing, and directories
	// are ruled out as well.
	if (std::filesystem::is_regular_file(szPath, xError))
		xFile.open(szPath, std::ios::binary);
	std::stringstream xText;
	if (xFile.is_open())
		xText << xFile.rdbuf();
	if (!xFile.is_open() || xFile.bad())
	{
		OSReport("Input script %s cannot be read; no scripted input\n", szPath);
		// Parsing empty text clears the statements and cursors of any script loaded before.
		Parse("", szPath);
		return false;
	}
	Parse(xText.str(), szPath);
	return true;
}

void Host_InputScript::Apply(const Statement& rxStatement, Host_RemoteState& rxState)
{
	const u32 uFields = rxStatement.m_uFields;
	if (uFields & SETTING_OFF)
	{
		// Back to the defaults, disconnected included: a later line for this channel builds on
		// these, not on the state before the "off".
		rxState = Host_RemoteState();
		return;
	}
	rxState.m_bConnected = true;
	if (uFields & SETTING_NUNCHUK)
		rxState.m_bNunchuk = rxStatement.m_xValues.m_bNunchuk;
	if (uFields & SETTING_BUTTONS)
		rxState.m_uHold = rxStatement.m_xValues.m_uHold;
	for (const NumberSetting& rxSetting : s_axNumberSettings)
	{
		if (!(uFields & rxSetting.m_uField))
			continue;
		// Copied because the table's accessors take a non-const state and the statement is const.
		Host_RemoteState xValues = rxStatement.m_xValues;
		const f32* pfFrom = rxSetting.m_pfnValues(xValues);
		f32* pfTo = rxSetting.m_pfnValues(rxState);
		for (int i = 0; i < rxSetting.m_iCount; ++i)
			pfTo[i] = pfFrom[i];
	}
}

// With statements for a channel at frames 0, 10 and 20, asking for frame 15 applies the first two
// and leaves the cursor on the third, which a later call for frame 25 applies. The returned
// reference is to the cursor's own state, so the next call for that channel may change it.
const Host_RemoteState& Host_InputScript::GetState(u32 uChannel, u32 uFrame)
{
	Cursor& rxCursor = m_axCursors[uChannel & 3];
	// Apply overwrites values and cannot be undone, so going back means replaying from the first
	// statement.
	if (uFrame < rxCursor.m_uFrame)
		rxCursor = Cursor();
	rxCursor.m_uFrame = uFrame;
	for (; rxCursor.m_uNext < m_axStatements.size(); ++rxCursor.m_uNext)
	{
		const Statement& rxStatement = m_axStatements[rxCursor.m_uNext];
		// Frames never decrease along the list, so nothing further on can be due yet.
		if (rxStatement.m_uFrame > uFrame)
			break;
		if (rxStatement.m_uChannel == (uChannel & 3))
			Apply(rxStatement, rxCursor.m_xState);
	}
	return rxCursor.m_xState;
}
