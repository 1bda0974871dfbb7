/*
 * CheckDiscStatus ignores its movie argument and returns at once, without blocking the polling
 * loop.
 */
#include "Kelvo/Wii/FileAccess/Kelvo_PlatformFileAccessUtils.h"

int Kelvo_PlatformFileAccessUtils::CheckDiscStatus(void*) { return 0; }
