#pragma once
// Scripted remote input (ours): the headless input source, a text file given with "--input FILE".
// The format is described in the README (section "Scripted input"); in short, one statement a line:
//
//   FRAME CHANNEL SETTING [SETTING ...]     # comment
//
// FRAME is the main-loop frame (0 first) from which the settings hold, CHANNEL the remote 0 to 3.
// Settings: "on", "off", "nunchuk=on|off", "buttons=A,B,..." (or "buttons=none"), "stick=X,Y",
// "acc=X,Y,Z", "nacc=X,Y,Z", "pointer=X,Y". A setting holds until a later line changes it; a remote
// is there from the first line that names its channel until an "off" (which also returns its state
// to the defaults). Lines must come in frame order. A bad line (a NUL byte in it included) is reported
// on the debugger output with its line number and skipped; the script is outside input and never
// stops the program.
#include <string_view>
#include <vector>

#include "Host/WPAD/Host_RemoteState.h"

class Host_InputScript
{
public:
	// Parses script text (szName names it in reports), replacing what was there. The text is taken
	// whole: a line holding a NUL byte is a bad line like any other.
	void Parse(std::string_view xText, const char* szName);
	// Reads and parses a file; false (reported) when it cannot be read, leaving an empty script.
	bool Load(const char* szPath);

	// The state of a channel's remote during main-loop frame uFrame. Frames are normally asked for in
	// rising order (each call carries on from the last); asking for an earlier one replays from the
	// start.
	const Host_RemoteState& GetState(u32 uChannel, u32 uFrame);

	u32 GetNumStatements() const { return static_cast<u32>(m_axStatements.size()); }

private:
	struct Statement
	{
		u32 m_uFrame;
		u32 m_uChannel;
		u32 m_uFields; // which of m_xValues the line sets (the SETTING_ flags of the .cpp)
		Host_RemoteState m_xValues;
	};
	struct Cursor
	{
		u32 m_uFrame = 0;
		size_t m_uNext = 0; // first statement not applied yet
		Host_RemoteState m_xState;
	};

	static void Apply(const Statement& rxStatement, Host_RemoteState& rxState);

	std::vector<Statement> m_axStatements;
	Cursor m_axCursors[4];
};
