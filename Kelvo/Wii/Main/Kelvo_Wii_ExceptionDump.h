#pragma once
// The processor-exception dump: the interrupted thread's registers on the debugger output, and the
// text of the fatal screen (the exception, its cause, the faulting addresses and a walk of the stack's
// frames) formatted into the caller's buffer through the bounded print.
//
// The stack walk reads console memory: 32-bit frame addresses, each frame's first word its back
// chain and its second the saved link register. The dump reads them through a callback so that it
// can walk any stack it is given; this host has no console memory, so the real handler's reader
// never succeeds and a real exception's walk ends with "BAD PTR" at its first frame.
#include "Host/OS/OSError.h"

class Kelvo_Wii_ExceptionDump
{
public:
	// Reads the 32-bit word at a console address; false when it cannot.
	typedef bool (*ReadWordFn)(u32 uAddress, u32& ruWord);
	// Writes one piece of debugger output.
	typedef void (*ReportFn)(const char* szText);

	static const u32 kuMaxFrames = 16;
	// A frame address must lie above the first and below the second: main memory's usable range.
	static const u32 kuFramesAbove = 0x80000400u;
	static const u32 kuFramesBelow = 0x81800000u;

	// The screen text goes into szScreen (uScreenSize bytes), always terminated and cut to fit.
	Kelvo_Wii_ExceptionDump(ReadWordFn pfnRead, ReportFn pfnReport, char* szScreen, u32 uScreenSize);

	// Writes the debugger lines and the screen text for the exception; returns the screen text's length.
	u32 Write(OSError eError, const OSContext& rxContext, u32 uDSISR, u32 uDAR);

private:
	void ReportRegisters(OSError eError, const OSContext& rxContext, u32 uDSISR, u32 uDAR);
	void AppendCause(OSError eError, u32 uFPSCR);
	void AppendFloatingPoint(u32 uFPSCR);
	void WalkStack(u32 uFrame);
	bool ReadFrame(u32 uFrame, u32& ruBackChain, u32& ruSavedLR) const;
	template <typename... T> void Report(const char* szFormat, const T&... rxArgs);
	template <typename... T> void Append(const char* szFormat, const T&... rxArgs);

	ReadWordFn m_pfnRead;
	ReportFn m_pfnReport;
	char* m_szScreen;
	u32 m_uScreenSize;
	u32 m_uScreenLength = 0;
};
