/*
 * Formats a processor exception into two outputs: Report sends each piece straight to the debugger
 * callback, while Append adds to the caller's screen buffer at a running offset. Write drives both
 * in a fixed order: registers, cause, addresses, then the stack walk, whose lines go to both. The
 * offset is never reset, so a second Write on the same object would continue after the first one's
 * text.
 */
#include "Kelvo/Wii/Main/Kelvo_Wii_ExceptionDump.h"

#include <cstdint>

#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"

namespace
{
struct BitText
{
	u32 m_uBit;
	const char* m_szText;
};

// The invalid-operation causes, in the order the screen lists them.
const BitText kaxInvalidCauses[] = {
	{FPSCR_VXSNAN, "SNaN\n"},
	{FPSCR_VXISI, "Infinity - Infinity\n"},
	{FPSCR_VXIDI, "Infinity / Infinity\n"},
	{FPSCR_VXZDZ, "0 / 0\n"},
	{FPSCR_VXIMZ, "Infinity * 0\n"},
	{FPSCR_VXVC, "Invalid compare\n"},
	{FPSCR_VXSOFT, "Software request\n"},
	{FPSCR_VXSQRT, "Invalid square root\n"},
	{FPSCR_VXCVI, "Invalid integer convert\n"},
};

const BitText kaxOtherSummaries[] = {
	{FPSCR_OX, "FPE: Overflow\n"},
	{FPSCR_UX, "FPE: Underflow\n"},
	{FPSCR_ZX, "FPE: Zero division\n"},
	{FPSCR_XX, "FPE: Inexact result\n"},
};

// Each exception summary bit counts only when its exception is enabled; the causes always count.
u32 RetainedFloatingPointBits(u32 uFPSCR)
{
	const u32 auSummaryAndEnable[][2] = {
		{FPSCR_VX, FPSCR_VE}, {FPSCR_OX, FPSCR_OE}, {FPSCR_UX, FPSCR_UE}, {FPSCR_ZX, FPSCR_ZE}, {FPSCR_XX, FPSCR_XE},
	};
	// A cause bit kept while VE is clear still prints nothing, because AppendFloatingPoint lists
	// causes only under a retained VX. Likewise ZX set with ZE clear is dropped here and gives no
	// line.
	u32 uMask = 0;
	for (const BitText& rx : kaxInvalidCauses)
		uMask |= rx.m_uBit;
	for (const auto& au : auSummaryAndEnable)
		if (uFPSCR & au[1])
			uMask |= au[0];
	return uFPSCR & uMask;
}

const char* CauseText(OSError eError)
{
	switch (eError)
	{
	case OS_ERROR_DSI:
		return "DSI (memory access) Error\n";
	case OS_ERROR_ISI:
		return "ISI (instruction access) Error\n";
	case OS_ERROR_ALIGNMENT:
		return "Alignment Error\n";
	case OS_ERROR_PROTECTION:
		return "Protection Error\n";
	default:
		return "";
	}
}

bool IsFrameAddress(u32 uFrame)
{
	return uFrame > Kelvo_Wii_ExceptionDump::kuFramesAbove && uFrame < Kelvo_Wii_ExceptionDump::kuFramesBelow;
}
} // namespace

Kelvo_Wii_ExceptionDump::Kelvo_Wii_ExceptionDump(ReadWordFn pfnRead, ReportFn pfnReport, char* szScreen,
												 u32 uScreenSize)
	: m_pfnRead(pfnRead), m_pfnReport(pfnReport), m_szScreen(szScreen), m_uScreenSize(uScreenSize)
{
	// Makes the text valid before the first Append; a zero-sized buffer has no byte for the
	// terminator.
	if (m_uScreenSize)
		m_szScreen[0] = 0;
}

u32 Kelvo_Wii_ExceptionDump::Write(OSError eError, const OSContext& rxContext, u32 uDSISR, u32 uDAR)
{
	ReportRegisters(eError, rxContext, uDSISR, uDAR);
	AppendCause(eError, rxContext.fpscr);
	Append("IP: 0x%8.8x  Mem: 0x%8.8x", rxContext.srr0, uDAR);
	if (eError == OS_ERROR_PROTECTION)
		Append(" - %d", uDSISR);
	Append("\n\n");
	Append("Address:      Back Chain    LR Save\n");
	// r1 is the stack pointer in the PowerPC calling convention, so the walk starts at the newest
	// frame.
	WalkStack(rxContext.gpr[1]);
	// Goes to the debugger only; the screen has both addresses on its IP line.
	Report("\nInstruction at 0x%x (read from SRR0) attempted to access invalid address 0x%x (read from DAR)\n",
		   rxContext.srr0, uDAR);
	return m_uScreenLength;
}

// The context's address is this host's own, printed at its full width.
void Kelvo_Wii_ExceptionDump::ReportRegisters(OSError eError, const OSContext& rxContext, u32 uDSISR, u32 uDAR)
{
	Report("Unhandled exception %d\n", eError);
	Report("------------------------- Context 0x%08x -------------------------\n",
		   reinterpret_cast<std::uintptr_t>(&rxContext));
	// Each row pairs a register with the one 16 above it: i = 1 prints r1 and r17.
	for (int i = 0; i < 16; ++i)
		Report("r%-2d  = 0x%08x (%14d)  r%-2d  = 0x%08x (%14d)\n", i, rxContext.gpr[i], rxContext.gpr[i], i + 16,
			   rxContext.gpr[i + 16], rxContext.gpr[i + 16]);
	Report("LR   = 0x%08x                   CR   = 0x%08x\n", rxContext.lr, rxContext.cr);
	Report("SRR0 = 0x%08x                   SRR1 = 0x%08x\n", rxContext.srr0, rxContext.srr1);
	Report("DSISR= 0x%08x                   DAR  = 0x%08x\n", uDSISR, uDAR);
}

void Kelvo_Wii_ExceptionDump::AppendCause(OSError eError, u32 uFPSCR)
{
	Append("Exception %d\n", eError);
	if (eError == OS_ERROR_FPE)
		AppendFloatingPoint(uFPSCR);
	else
		Append("%s", CauseText(eError));
}

void Kelvo_Wii_ExceptionDump::AppendFloatingPoint(u32 uFPSCR)
{
	const u32 uRetained = RetainedFloatingPointBits(uFPSCR);
	if (uRetained & FPSCR_VX)
	{
		Append("FPE: Invalid operation: ");
		for (const BitText& rx : kaxInvalidCauses)
			if (uRetained & rx.m_uBit)
				Append("%s", rx.m_szText);
	}
	for (const BitText& rx : kaxOtherSummaries)
		if (uRetained & rx.m_uBit)
			Append("%s", rx.m_szText);
}

// Follows the back chain from the saved stack pointer: at most 16 frames, ending at a null or all-ones
// link, or with "BAD PTR" at a frame outside main memory or one that cannot be read.
void Kelvo_Wii_ExceptionDump::WalkStack(u32 uFrame)
{
	Report("\nAddress:      Back Chain    LR Save\n");
	// The frame cap also ends a chain that loops back on itself. A starting value of 0 or all ones
	// prints no frame line.
	for (u32 i = 0; i < kuMaxFrames && uFrame != 0 && uFrame != 0xFFFFFFFFu; ++i)
	{
		u32 uBackChain, uSavedLR;
		if (!ReadFrame(uFrame, uBackChain, uSavedLR))
		{
			Report("0x%08x:   BAD PTR\n", uFrame);
			Append("0x%08x: BAD PTR\n", uFrame);
			return;
		}
		Report("0x%08x:   0x%08x    0x%08x\n", uFrame, uBackChain, uSavedLR);
		Append("0x%08x: 0x%08x 0x%08x\n", uFrame, uBackChain, uSavedLR);
		uFrame = uBackChain;
	}
}

bool Kelvo_Wii_ExceptionDump::ReadFrame(u32 uFrame, u32& ruBackChain, u32& ruSavedLR) const
{
	// The range test comes first, so the callback is not called for a frame such as 0x80000400,
	// which the exclusive lower bound rejects. On false the outputs may be unset, and WalkStack
	// does not use them.
	return IsFrameAddress(uFrame) && m_pfnRead(uFrame, ruBackChain) && m_pfnRead(uFrame + 4, ruSavedLR);
}

template <typename... T> void Kelvo_Wii_ExceptionDump::Report(const char* szFormat, const T&... rxArgs)
{
	char acLine[256];
	Kelvo_PrintfToBfr(acLine, szFormat, sizeof(acLine), true, rxArgs...);
	m_pfnReport(acLine);
}

// Each piece is bounded by the room left in the screen buffer.
template <typename... T> void Kelvo_Wii_ExceptionDump::Append(const char* szFormat, const T&... rxArgs)
{
	// The print's return value has to be the characters stored. If it were the length wanted, a
	// cut piece would push the offset past the size and the unsigned room would wrap to a huge
	// value.
	m_uScreenLength += Kelvo_PrintfToBfr(m_szScreen + m_uScreenLength, szFormat, m_uScreenSize - m_uScreenLength,
										 true, rxArgs...);
}
