#include "Host/OS/OSError.h"

#include <csignal>
#include <initializer_list>
#include <cstring>
#include <ucontext.h>

#include "Host/OS/OS.h"

// Host signals and the console's error codes:
//   SIGSEGV at the faulting instruction's own address   -> ISI (instruction access)
//   SIGSEGV on a mapped but protected page (SEGV_ACCERR) -> protection
//   any other SIGSEGV                                    -> DSI (data access)
//   SIGBUS                                               -> alignment
//   SIGFPE                                               -> FPE, with the matching FPSCR bits
// A signal whose code has no handler keeps the host's default action.

namespace
{
OSErrorHandler s_apfnHandlers[OS_ERROR_MAX];
u32 s_auGQR[8];
bool s_bSignalsInstalled = false;
OSContext s_xContext; // filled in the signal handler (no allocation there)
alignas(16) u8 s_aucAltStack[1 << 16];

u32 Low32(u64 u) { return static_cast<u32>(u); }

void FillContext(const ucontext_t* pxUc, OSContext& rxContext)
{
	std::memset(&rxContext, 0, sizeof(rxContext));
#if defined(__x86_64__)
	const greg_t* pRegs = pxUc->uc_mcontext.gregs;
	const int aiOrder[] = {REG_RAX, REG_RSP, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP,
						   REG_R8,	REG_R9,	 REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15};
	for (int i = 0; i < 16; ++i)
		rxContext.gpr[i] = Low32(static_cast<u64>(pRegs[aiOrder[i]]));
	rxContext.srr0 = Low32(static_cast<u64>(pRegs[REG_RIP]));
	rxContext.srr1 = Low32(static_cast<u64>(pRegs[REG_EFL]));
#else
	(void)pxUc;
#endif
}

u32 FpscrFor(int iCode)
{
	switch (iCode)
	{
	case FPE_INTDIV:
	case FPE_FLTDIV:
		return FPSCR_FX | FPSCR_FEX | FPSCR_ZX | FPSCR_ZE;
	case FPE_FLTOVF:
		return FPSCR_FX | FPSCR_FEX | FPSCR_OX | FPSCR_OE;
	case FPE_FLTUND:
		return FPSCR_FX | FPSCR_FEX | FPSCR_UX | FPSCR_UE;
	case FPE_FLTRES:
		return FPSCR_FX | FPSCR_FEX | FPSCR_XX | FPSCR_XE;
	case FPE_FLTINV:
		return FPSCR_FX | FPSCR_FEX | FPSCR_VX | FPSCR_VE;
	default:
		return FPSCR_FX | FPSCR_FEX;
	}
}

void OnSignal(int iSignal, siginfo_t* pxInfo, void* pvUc)
{
	const ucontext_t* pxUc = static_cast<const ucontext_t*>(pvUc);
	FillContext(pxUc, s_xContext);
	const u64 uAddr = reinterpret_cast<u64>(pxInfo->si_addr);
	OSError eError = OS_ERROR_DSI;
	if (iSignal == SIGSEGV)
	{
		if (pxInfo->si_code == SEGV_ACCERR)
			eError = OS_ERROR_PROTECTION;
		if (Low32(uAddr) == s_xContext.srr0)
			eError = OS_ERROR_ISI;
	}
	else if (iSignal == SIGBUS)
		eError = OS_ERROR_ALIGNMENT;
	else if (iSignal == SIGFPE)
	{
		eError = OS_ERROR_FPE;
		s_xContext.fpscr = FpscrFor(pxInfo->si_code);
	}
	OSErrorHandler pfnHandler = s_apfnHandlers[eError];
	// Never come back here: a second fault inside the handler takes the host's default action.
	signal(iSignal, SIG_DFL);
	if (pfnHandler)
		pfnHandler(eError, &s_xContext, eError == OS_ERROR_PROTECTION ? 0x08000000u : 0u, Low32(uAddr));
	OSPanic(__FILE__, __LINE__, "unhandled signal %d\n", iSignal);
}

void InstallSignals()
{
	if (s_bSignalsInstalled)
		return;
	s_bSignalsInstalled = true;
	stack_t xStack = {};
	xStack.ss_sp = s_aucAltStack;
	xStack.ss_size = sizeof(s_aucAltStack);
	sigaltstack(&xStack, nullptr);
	struct sigaction xAction = {};
	xAction.sa_sigaction = OnSignal;
	xAction.sa_flags = SA_SIGINFO | SA_ONSTACK;
	sigemptyset(&xAction.sa_mask);
	for (int iSignal : {SIGSEGV, SIGBUS, SIGFPE})
		sigaction(iSignal, &xAction, nullptr);
}
} // namespace

OSErrorHandler OSSetErrorHandler(OSError error, OSErrorHandler handler)
{
	if (error >= OS_ERROR_MAX)
		return nullptr;
	const OSErrorHandler pfnPrevious = s_apfnHandlers[error];
	s_apfnHandlers[error] = handler;
	if (handler)
		InstallSignals();
	return pfnPrevious;
}

void OSSetGQR(u32 uIndex, u32 uValue)
{
	if (uIndex < 8)
		s_auGQR[uIndex] = uValue;
}

u32 OSGetGQR(u32 uIndex) { return uIndex < 8 ? s_auGQR[uIndex] : 0; }
