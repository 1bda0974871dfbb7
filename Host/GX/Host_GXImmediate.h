#pragma once
// The immediate-mode command buffer (ours, defined in GXGeometry.cpp): the vertex calls append their
// big-endian bytes to the command GXBegin opened.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

void Host_GXImmediateWrite(const void* pBytes, u32 uBytes);
