#pragma once
// The immediate-mode command buffer (ours, defined in GXGeometry.cpp): the vertex calls append their
// big-endian bytes to the command GXBegin opened, each writing its bytes where the buffer reserves
// them (null when no command is open or it would overflow, which the command's end reports).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

u8* Host_GXImmediateReserve(u32 uBytes);
