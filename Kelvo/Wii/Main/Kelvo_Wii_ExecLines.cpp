#include "Kelvo/Wii/Main/Kelvo_Wii_ExecLines.h"

#include <algorithm>

#include <cstdio>

#include "Host/OS/Host_Options.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

namespace
{
// Code units below 0x80 as one byte; others as the two- or three-byte UTF-8 form of the unit (a
// console line holds no characters beyond the 16-bit plane).
void PutUtf8(char16_t wc, FILE* pxFile)
{
	if (wc < 0x80)
		std::fputc(static_cast<int>(wc), pxFile);
	else if (wc < 0x800)
	{
		std::fputc(0xC0 | (wc >> 6), pxFile);
		std::fputc(0x80 | (wc & 0x3F), pxFile);
	}
	else
	{
		std::fputc(0xE0 | (wc >> 12), pxFile);
		std::fputc(0x80 | ((wc >> 6) & 0x3F), pxFile);
		std::fputc(0x80 | (wc & 0x3F), pxFile);
	}
}

// Decodes one UTF-8 sequence at pszText (advancing it); a malformed byte gives '?'.
char16_t TakeUtf8(const unsigned char*& rpucText)
{
	const unsigned char uc = *rpucText++;
	if (uc < 0x80)
		return uc;
	const int iExtra = (uc & 0xE0) == 0xC0 ? 1 : (uc & 0xF0) == 0xE0 ? 2 : 0;
	if (iExtra == 0)
		return u'?';
	u32 uValue = uc & (iExtra == 1 ? 0x1F : 0x0F);
	for (int i = 0; i < iExtra; ++i)
	{
		if ((*rpucText & 0xC0) != 0x80)
			return u'?';
		uValue = (uValue << 6) | (*rpucText++ & 0x3F);
	}
	return static_cast<char16_t>(uValue);
}
} // namespace

void Kelvo_Wii_ExecLines::RunStartUpLines()
{
	const Host_Options& rxOptions = Host_GetOptions();
	for (int i = 0; i < rxOptions.m_iNumExec; ++i)
		Run(rxOptions.m_aszExec[i]);
}

// Frames that passed without a main-loop pass (inside a full-screen movie) have their lines run now,
// frame by frame.
void Kelvo_Wii_ExecLines::RunFrameLines(u32 uFrame)
{
	static u32 s_uNextFrame = 0;
	const Host_Options& rxOptions = Host_GetOptions();
	for (u32 uDue = std::min(s_uNextFrame, uFrame); uDue <= uFrame; ++uDue)
		for (int i = 0; i < rxOptions.m_iNumExecAt; ++i)
			if (rxOptions.m_axExecAt[i].m_uFrame == uDue)
				Run(rxOptions.m_axExecAt[i].m_szText);
	s_uNextFrame = uFrame + 1;
}

// A line too long for the console (128 characters or more) is kept whole here, so that the console
// refuses it, with a line saying so, rather than running a cut command.
void Kelvo_Wii_ExecLines::Run(const char* szLine)
{
	char16_t wszLine[Kelvo_CommandConsole::LINE_CHARS + 1];
	const unsigned char* pucText = reinterpret_cast<const unsigned char*>(szLine);
	u32 uChars = 0;
	while (*pucText && uChars < Kelvo_CommandConsole::LINE_CHARS)
		wszLine[uChars++] = TakeUtf8(pucText);
	wszLine[uChars] = 0;
	Kelvo_CommandConsole::Execute(wszLine, nullptr, Output);
}

void Kelvo_Wii_ExecLines::Output(const char16_t* wszText)
{
	for (const char16_t* pwc = wszText; *pwc; ++pwc)
		PutUtf8(*pwc, stdout);
	std::fputc('\n', stdout);
	std::fflush(stdout);
	Kelvo_CommandConsole::DefaultExecuteOutputCallback(wszText);
}
