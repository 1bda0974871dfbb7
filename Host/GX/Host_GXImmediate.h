#pragma once
// The immediate-mode command buffer (ours, defined in GXGeometry.cpp): the vertex calls append their
// big-endian bytes to the command GXBegin opened, each writing its bytes where the buffer reserves
// them (null when no command is open or it would overflow, which the command's end reports).
#include <cstddef>

#include "Host/OS/Host_Types.h"

// The open command's free space: both null while no command is open.
struct Host_GXImmediateSpace
{
	u8* m_pucNext;
	u8* m_pucEnd;
};
extern Host_GXImmediateSpace g_xHostGXImmediate;

// Marks the open command as overflowed (or the call as made outside a command); returns null.
u8* Host_GXImmediateOverflow();

inline u8* Host_GXImmediateReserve(u32 uBytes)
{
	Host_GXImmediateSpace& rxSpace = g_xHostGXImmediate;
	if (static_cast<size_t>(rxSpace.m_pucEnd - rxSpace.m_pucNext) < uBytes)
		return Host_GXImmediateOverflow();
	u8* puc = rxSpace.m_pucNext;
	rxSpace.m_pucNext += uBytes;
	return puc;
}
