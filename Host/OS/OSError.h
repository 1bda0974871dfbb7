#pragma once
// Processor exceptions and the saved context of the interrupted thread. The engine registers a
// handler per error code; here fatal host signals are mapped onto those codes (see OSError.cpp) and
// the handler receives a context filled from the host's registers, truncated to the console's 32-bit
// words.
#include "Host/OS/OSTypes.h"

typedef u16 OSError;

enum
{
	OS_ERROR_SYSTEM_RESET = 0,
	OS_ERROR_MACHINE_CHECK = 1,
	OS_ERROR_DSI = 2,		 // data access
	OS_ERROR_ISI = 3,		 // instruction access
	OS_ERROR_EXTERNAL_INTERRUPT = 4,
	OS_ERROR_ALIGNMENT = 5,
	OS_ERROR_PROGRAM = 6,
	OS_ERROR_FLOATING_POINT = 7,
	OS_ERROR_DECREMENTER = 8,
	OS_ERROR_SYSTEM_CALL = 9,
	OS_ERROR_TRACE = 10,
	OS_ERROR_PERFORMANCE_MONITOR = 11,
	OS_ERROR_BREAKPOINT = 12,
	OS_ERROR_SYSTEM_INTERRUPT = 13,
	OS_ERROR_THERMAL_INTERRUPT = 14,
	OS_ERROR_PROTECTION = 15,
	OS_ERROR_FPE = 16, // floating-point exception
	OS_ERROR_MAX = 17
};

// The floating-point status and control register's bits (bit 0 is the most significant).
enum : u32
{
	FPSCR_FX = 0x80000000u,
	FPSCR_FEX = 0x40000000u,
	FPSCR_VX = 0x20000000u,		// invalid operation summary
	FPSCR_OX = 0x10000000u,		// overflow
	FPSCR_UX = 0x08000000u,		// underflow
	FPSCR_ZX = 0x04000000u,		// zero divide
	FPSCR_XX = 0x02000000u,		// inexact
	FPSCR_VXSNAN = 0x01000000u, // invalid-operation causes, in the order the engine prints them
	FPSCR_VXISI = 0x00800000u,
	FPSCR_VXIDI = 0x00400000u,
	FPSCR_VXZDZ = 0x00200000u,
	FPSCR_VXIMZ = 0x00100000u,
	FPSCR_VXVC = 0x00080000u,
	FPSCR_VXSOFT = 0x00000400u,
	FPSCR_VXSQRT = 0x00000200u,
	FPSCR_VXCVI = 0x00000100u,
	FPSCR_VE = 0x00000080u, // enables
	FPSCR_OE = 0x00000040u,
	FPSCR_UE = 0x00000020u,
	FPSCR_ZE = 0x00000010u,
	FPSCR_XE = 0x00000008u,
};

struct OSContext
{
	u32 gpr[32];
	u32 cr;
	u32 lr;
	u32 ctr;
	u32 xer;
	f64 fpr[32];
	u32 fpscr_pad;
	u32 fpscr;
	u32 srr0; // the interrupted instruction
	u32 srr1;
	u16 mode;
	u16 state;
	u32 gqr[8];
};

typedef void (*OSErrorHandler)(OSError error, OSContext* context, u32 dsisr, u32 dar);

// Registers the handler for the error code and returns the previous one. Codes the host can raise:
// DSI (a bad data access), ISI (a jump to a bad address), alignment (a bus error), protection (a
// write to protected memory) and FPE (an arithmetic trap).
OSErrorHandler OSSetErrorHandler(OSError error, OSErrorHandler handler);

// The current processor's quantisation registers for paired-single loads and stores: recorded only
// (the host has no paired-single unit; the engine's code that relies on them does the conversions in
// plain arithmetic).
void OSSetGQR(u32 uIndex, u32 uValue);
u32 OSGetGQR(u32 uIndex);
