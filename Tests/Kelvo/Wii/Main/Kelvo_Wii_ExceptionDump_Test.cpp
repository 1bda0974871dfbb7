// The exception dump on synthetic saved contexts and a synthetic console stack: the screen text, the
// debugger lines, the 16-frame walk, the "BAD PTR" range and the floating-point lines.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Kelvo/Wii/Main/Kelvo_Wii_ExceptionDump.h"

namespace
{
// An address that is not in the map counts as unreadable, so a test decides what the walk can see
// by the frames it plants.
std::map<u32, u32> g_xMemory; // console address -> word
// The debugger text of every dump since SetUp, joined together. It and the memory map are globals
// because the dump reaches them through the free functions below, which know nothing of the
// fixture; SetUp must therefore clear both.
std::string g_xDebugger;

bool ReadSynthetic(u32 uAddress, u32& ruWord)
{
	const auto it = g_xMemory.find(uAddress);
	if (it == g_xMemory.end())
		return false;
	ruWord = it->second;
	return true;
}

void Record(const char* szText) { g_xDebugger += szText; }

class Kelvo_Wii_ExceptionDumpTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		g_xMemory.clear();
		g_xDebugger.clear();
	}

	// A stack frame at uAddress: its back chain and its saved link register.
	static void Frame(u32 uAddress, u32 uBackChain, u32 uSavedLR)
	{
		g_xMemory[uAddress] = uBackChain;
		g_xMemory[uAddress + 4] = uSavedLR;
	}

	// Runs one dump and returns its screen text. The exception address (srr0) and the data address
	// are fixed, which is why the expected texts show IP 0x80012345 and Mem 0x00000010.
	std::string Dump(OSError eError, u32 uStackPointer, u32 uFPSCR = 0, u32 uDSISR = 0, u32 uScreenSize = 2048)
	{
		OSContext xContext = {};
		xContext.gpr[1] = uStackPointer;
		xContext.srr0 = 0x80012345u;
		xContext.fpscr = uFPSCR;
		// Filled with '#' so that the terminator found below must have been written by the dump.
		// The returned length counts the characters actually kept, without the terminator, and so
		// stays below the buffer size.
		std::string xScreen(uScreenSize, '#');
		Kelvo_Wii_ExceptionDump xDump(ReadSynthetic, Record, xScreen.data(), uScreenSize);
		const u32 uLength = xDump.Write(eError, xContext, uDSISR, 0x00000010u);
		EXPECT_LT(uLength, uScreenSize);
		EXPECT_EQ(xScreen[uLength], '\0');
		return xScreen.substr(0, uLength);
	}

	// The screen's floating-point lines: what comes between the exception line and the addresses.
	std::string FloatingPointLines(u32 uFPSCR)
	{
		// A stack pointer of 0 ends the walk before its first frame, so no memory is needed.
		const std::string xScreen = Dump(OS_ERROR_FPE, 0, uFPSCR);
		const std::string xHead = "Exception 16\n";
		EXPECT_EQ(xScreen.compare(0, xHead.size(), xHead), 0);
		return xScreen.substr(xHead.size(), xScreen.find("IP: ") - xHead.size());
	}

	static std::string FrameLines(const std::string& xScreen)
	{
		const std::string xHeader = "Address:      Back Chain    LR Save\n";
		return xScreen.substr(xScreen.find(xHeader) + xHeader.size());
	}
};
} // namespace

TEST_F(Kelvo_Wii_ExceptionDumpTest, ScreenTextOfADataAccessError)
{
	// Two linked frames; the second one's back chain of 0 ends the walk without a row of its own.
	Frame(0x80400000u, 0x80400040u, 0x80001234u);
	Frame(0x80400040u, 0x00000000u, 0x80005678u);
	EXPECT_EQ(Dump(OS_ERROR_DSI, 0x80400000u), "Exception 2\n"
											   "DSI (memory access) Error\n"
											   "IP: 0x80012345  Mem: 0x00000010\n"
											   "\n"
											   "Address:      Back Chain    LR Save\n"
											   "0x80400000: 0x80400040 0x80001234\n"
											   "0x80400040: 0x00000000 0x80005678\n");
}

TEST_F(Kelvo_Wii_ExceptionDumpTest, DebuggerLines)
{
	// A back chain of 0xFFFFFFFF ends the walk just as 0 does: it is printed in its frame's row
	// but not followed.
	Frame(0x80400000u, 0xFFFFFFFFu, 0x80001234u);
	OSContext xContext = {};
	// Gives each register its own value, wrapping at 32 bits: r16 would be 0x111111110 and keeps
	// 0x11111110. The decimal column is signed, so r15, 0xFFFFFFFF, shows as -1.
	for (u32 i = 0; i < 32; ++i)
		xContext.gpr[i] = i * 0x11111111u;
	xContext.gpr[1] = 0x80400000u;
	xContext.lr = 0x80001000u;
	xContext.cr = 0x22000000u;
	xContext.srr0 = 0x80002000u;
	xContext.srr1 = 0x0000B032u;
	char acScreen[2048];
	Kelvo_Wii_ExceptionDump(ReadSynthetic, Record, acScreen, sizeof(acScreen)).Write(OS_ERROR_ISI, xContext, 0x40000000u, 0x80002000u);

	const std::string xContextLine = "------------------------- Context 0x";
	ASSERT_EQ(g_xDebugger.compare(0, 22, "Unhandled exception 3\n"), 0);
	ASSERT_EQ(g_xDebugger.compare(22, xContextLine.size(), xContextLine), 0);
	// The context's address is the host's and differs between runs, so the rest of that line is
	// skipped. The search starts at 22, just past the "Unhandled exception 3" line.
	const std::string xAfterContext = g_xDebugger.substr(g_xDebugger.find('\n', 22) + 1);
	const std::string xExpectedStart =
		"r0   = 0x00000000 (             0)  r16  = 0x11111110 (     286331152)\n"
		"r1   = 0x80400000 (   -2143289344)  r17  = 0x22222221 (     572662305)\n";
	EXPECT_EQ(xAfterContext.substr(0, xExpectedStart.size()), xExpectedStart);
	const std::string xExpectedEnd =
		"r15  = 0xffffffff (            -1)  r31  = 0x1111110f (     286331151)\n"
		"LR   = 0x80001000                   CR   = 0x22000000\n"
		"SRR0 = 0x80002000                   SRR1 = 0x0000b032\n"
		"DSISR= 0x40000000                   DAR  = 0x80002000\n"
		"\nAddress:      Back Chain    LR Save\n"
		"0x80400000:   0xffffffff    0x80001234\n"
		"\nInstruction at 0x80002000 (read from SRR0) attempted to access invalid address 0x80002000 (read from "
		"DAR)\n";
	ASSERT_GE(xAfterContext.size(), xExpectedEnd.size());
	EXPECT_EQ(xAfterContext.substr(xAfterContext.size() - xExpectedEnd.size()), xExpectedEnd);
	// 16 rows of register pairs, 3 of special registers, a blank line and the table's header, 1
	// frame, then a blank line and the closing sentence.
	EXPECT_EQ(std::count(xAfterContext.begin(), xAfterContext.end(), '\n'), 16 + 3 + 2 + 1 + 2);
}

TEST_F(Kelvo_Wii_ExceptionDumpTest, WalkStopsAfterSixteenFrames)
{
	// Twenty readable frames, so that only the count can stop the walk; running out of memory
	// would show as "BAD PTR". The sixteenth is i = 15: address 0x804003C0, link register
	// 0x8000100F.
	for (u32 i = 0; i < 20; ++i)
		Frame(0x80400000u + i * 0x40u, 0x80400000u + (i + 1) * 0x40u, 0x80001000u + i);
	const std::string xFrames = FrameLines(Dump(OS_ERROR_DSI, 0x80400000u));
	EXPECT_EQ(std::count(xFrames.begin(), xFrames.end(), '\n'), 16);
	EXPECT_EQ(xFrames.find("BAD PTR"), std::string::npos);
	EXPECT_NE(xFrames.find("0x804003c0: 0x80400400 0x8000100f\n"), std::string::npos);

	// A chain that loops on itself stops there too.
	Frame(0x80500000u, 0x80500000u, 0x80001000u);
	const std::string xLoop = FrameLines(Dump(OS_ERROR_DSI, 0x80500000u));
	EXPECT_EQ(std::count(xLoop.begin(), xLoop.end(), '\n'), 16);
}

TEST_F(Kelvo_Wii_ExceptionDumpTest, BadPointerAtEachEdgeOfMainMemory)
{
	// Both bounds are exclusive: 0x80000400 and 0x81800000 are refused, while their neighbours
	// 0x80000401 and 0x817FFFFF are read.
	const struct
	{
		u32 m_uStackPointer;
		const char* m_szFrames;
	} axCases[] = {
		{0x80000400u, "0x80000400: BAD PTR\n"},
		{0x80000401u, "0x80000401: 0x00000000 0x80001111\n"},
		{0x817FFFFFu, "0x817fffff: 0x81800000 0x80002222\n0x81800000: BAD PTR\n"},
		{0x81800000u, "0x81800000: BAD PTR\n"},
		{0x00001000u, "0x00001000: BAD PTR\n"},
		{0x80600000u, "0x80600000: BAD PTR\n"}, // in range but unreadable
		{0x00000000u, ""},
		{0xFFFFFFFFu, ""},
	};
	// Frames are planted on the refused edges too, so "BAD PTR" there comes from the range check
	// and not from a failed read. Only the frame's own address is checked: the one at 0x817FFFFF
	// has its link register at 0x81800003, past the bound, and it is still shown.
	Frame(0x80000400u, 0, 0x80009999u);
	Frame(0x80000401u, 0, 0x80001111u);
	Frame(0x817FFFFFu, 0x81800000u, 0x80002222u);
	Frame(0x81800000u, 0, 0x80003333u);
	for (const auto& x : axCases)
		EXPECT_EQ(FrameLines(Dump(OS_ERROR_DSI, x.m_uStackPointer)), x.m_szFrames) << std::hex << x.m_uStackPointer;
	// The debugger text has gathered over all the cases, so the first case's row is still in it.
	EXPECT_NE(g_xDebugger.find("0x80000400:   BAD PTR\n"), std::string::npos);
}

TEST_F(Kelvo_Wii_ExceptionDumpTest, FloatingPointLinesOnlyForEnabledExceptions)
{
	// The causes of an invalid operation. They are listed only when both the summary bit VX and
	// its enable VE are set; with those two and no cause, the heading stands alone without a line
	// end.
	const u32 uAllCauses = FPSCR_VXSNAN | FPSCR_VXISI | FPSCR_VXIDI | FPSCR_VXZDZ | FPSCR_VXIMZ | FPSCR_VXVC |
						   FPSCR_VXSOFT | FPSCR_VXSQRT | FPSCR_VXCVI;
	// Each exception needs its own enable: with all four others raised but only ZE set, just the
	// zero division is reported.
	const u32 uAllEnables = FPSCR_VE | FPSCR_OE | FPSCR_UE | FPSCR_ZE | FPSCR_XE;
	const struct
	{
		u32 m_uFPSCR;
		const char* m_szLines;
	} axCases[] = {
		{FPSCR_VX | FPSCR_VE | FPSCR_VXSNAN | FPSCR_VXZDZ, "FPE: Invalid operation: SNaN\n0 / 0\n"},
		{FPSCR_VX | FPSCR_VXSNAN | FPSCR_VXZDZ, ""},
		{FPSCR_VX | FPSCR_VE | uAllCauses,
		 "FPE: Invalid operation: SNaN\nInfinity - Infinity\nInfinity / Infinity\n0 / 0\nInfinity * 0\n"
		 "Invalid compare\nSoftware request\nInvalid square root\nInvalid integer convert\n"},
		{FPSCR_VX | FPSCR_VE, "FPE: Invalid operation: "},
		{FPSCR_OX | FPSCR_UX | FPSCR_ZX | FPSCR_XX | uAllEnables,
		 "FPE: Overflow\nFPE: Underflow\nFPE: Zero division\nFPE: Inexact result\n"},
		{FPSCR_OX | FPSCR_UX | FPSCR_ZX | FPSCR_XX | FPSCR_ZE, "FPE: Zero division\n"},
		{FPSCR_VX | FPSCR_VE | FPSCR_VXSQRT | FPSCR_XX | FPSCR_XE | FPSCR_OE,
		 "FPE: Invalid operation: Invalid square root\nFPE: Inexact result\n"},
		{uAllEnables | uAllCauses, ""},
		{FPSCR_FX | FPSCR_FEX, ""},
	};
	for (const auto& x : axCases)
		EXPECT_EQ(FloatingPointLines(x.m_uFPSCR), x.m_szLines) << std::hex << x.m_uFPSCR;
}

// Every case gets the same DSISR, 0x08000000, but only the protection error prints it, in decimal
// as 134217728. A program error has no cause line at all.
TEST_F(Kelvo_Wii_ExceptionDumpTest, CauseLinesAndTheProtectionCode)
{
	const struct
	{
		OSError m_eError;
		const char* m_szHead;
	} axCases[] = {
		{OS_ERROR_ISI, "Exception 3\nISI (instruction access) Error\nIP: 0x80012345  Mem: 0x00000010\n\n"},
		{OS_ERROR_ALIGNMENT, "Exception 5\nAlignment Error\nIP: 0x80012345  Mem: 0x00000010\n\n"},
		{OS_ERROR_PROTECTION,
		 "Exception 15\nProtection Error\nIP: 0x80012345  Mem: 0x00000010 - 134217728\n\n"},
		{OS_ERROR_PROGRAM, "Exception 6\nIP: 0x80012345  Mem: 0x00000010\n\n"},
	};
	for (const auto& x : axCases)
		EXPECT_EQ(Dump(x.m_eError, 0, 0, 0x08000000u), std::string(x.m_szHead) + "Address:      Back Chain    LR Save\n");
}

TEST_F(Kelvo_Wii_ExceptionDumpTest, ScreenTextIsCutToItsBuffer)
{
	for (u32 i = 0; i < 16; ++i)
		Frame(0x80400000u + i * 0x40u, 0x80400000u + (i + 1) * 0x40u, 0x80001000u);
	// 40 bytes leave 39 characters and the terminator: 12 for the first line, 26 for the second
	// and the "I" of "IP".
	EXPECT_EQ(Dump(OS_ERROR_DSI, 0x80400000u, 0, 0, 40), "Exception 2\nDSI (memory access) Error\nI");
	// One byte holds the terminator alone.
	EXPECT_EQ(Dump(OS_ERROR_DSI, 0x80400000u, 0, 0, 1), "");
}
