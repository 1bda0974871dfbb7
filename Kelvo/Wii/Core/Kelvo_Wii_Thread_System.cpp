#include "Host/OS/OS.h"
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"

Kelvo_ThreadID Kelvo_Thread_System::Platform_GetCurrentThreadID()
{
	return reinterpret_cast<Kelvo_ThreadID>(OSGetCurrentThread());
}
