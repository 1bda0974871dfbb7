#pragma once
// Block copy and fill: the platform's own routines.
#include <cstddef>

class Kelvo_Mem
{
public:
	static void Platform_Copy(void* pDestination, const void* pSource, size_t uBytes);
	static void Platform_Set(void* pDestination, int iValue, size_t uBytes);
	static void Set(void* pDestination, int iValue, size_t uBytes) { Platform_Set(pDestination, iValue, uBytes); }
};
