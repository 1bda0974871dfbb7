#pragma once
// The processor-exception handler: registered for data and instruction access, alignment, protection
// and floating-point exceptions, it turns an exception into a register dump on the debugger output
// and a fatal screen.

class Kelvo_Wii_ExceptionHandler
{
public:
	// Registers the handler for error codes 2, 3, 5, 15 and 16, in that order.
	static void Register();
};
