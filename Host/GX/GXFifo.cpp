/*
 * Tracks where the command ring's write position would be. Command bytes gather in
 * g_uHostGXFifoPending, and Host_GXFifoSettle turns them into an offset when the position is read
 * or set or the CPU FIFO changes. The GP FIFO is merely remembered and handed back.
 */
#include "Host/GX/GXFifo.h"

#include "Host/GX/Host_GXState.h"

GXFifoObj* g_pxHostGXCPUFifo = nullptr;
u64 g_uHostGXFifoPending = 0;

namespace
{
GXFifoObj* s_pxGPFifo = nullptr;
} // namespace

void Host_GXFifoSettle()
{
	const u64 uBytes = g_uHostGXFifoPending;
	// Cleared before the checks, so bytes counted while no CPU FIFO is set are dropped, not
	// charged to the next one.
	g_uHostGXFifoPending = 0;
	GXFifoObj* pxFifo = g_pxHostGXCPUFifo;
	if (uBytes == 0 || !pxFifo || pxFifo->m_uSize == 0)
		return;
	// Summed in 64 bits so that it cannot wrap before the modulo: in a ring of 256 bytes, offset
	// 240 plus 40 bytes gives 24.
	pxFifo->m_uWriteOffset = static_cast<u32>((u64(pxFifo->m_uWriteOffset) + uBytes) % pxFifo->m_uSize);
}

// The commands issued so far move the CPU FIFO's position before it is read or set, or the FIFO
// that takes them changes.
void GXInitFifoBase(GXFifoObj* pxFifo, void* pBase, u32 uSize)
{
	if (pxFifo == g_pxHostGXCPUFifo)
		Host_GXFifoSettle();
	*pxFifo = GXFifoObj{};
	pxFifo->m_pucBase = static_cast<u8*>(pBase);
	pxFifo->m_uSize = uSize;
}

void GXInitFifoPtrs(GXFifoObj* pxFifo, void*, void* pWritePtr)
{
	if (pxFifo == g_pxHostGXCPUFifo)
		Host_GXFifoSettle();
	const u8* puc = static_cast<const u8*>(pWritePtr);
	// A pointer outside the ring, its end included, leaves the offset unchanged, so GXInitFifoBase
	// has to come first.
	if (puc >= pxFifo->m_pucBase && puc < pxFifo->m_pucBase + pxFifo->m_uSize)
		pxFifo->m_uWriteOffset = static_cast<u32>(puc - pxFifo->m_pucBase);
}

void GXSetCPUFifo(GXFifoObj* pxFifo)
{
	Host_GXFifoSettle();
	g_pxHostGXCPUFifo = pxFifo;
}
void GXSetGPFifo(GXFifoObj* pxFifo) { s_pxGPFifo = pxFifo; }
GXFifoObj* GXGetCPUFifo() { return g_pxHostGXCPUFifo; }
GXFifoObj* GXGetGPFifo() { return s_pxGPFifo; }

void GXGetFifoPtrs(const GXFifoObj* pxFifo, void** ppReadPtr, void** ppWritePtr)
{
	if (pxFifo == g_pxHostGXCPUFifo)
		Host_GXFifoSettle();
	u8* pucWrite = pxFifo->m_pucBase + pxFifo->m_uWriteOffset;
	if (ppReadPtr)
		*ppReadPtr = pucWrite;
	if (ppWritePtr)
		*ppWritePtr = pucWrite;
}

void* GXGetFifoBase(const GXFifoObj* pxFifo) { return pxFifo->m_pucBase; }
u32 GXGetFifoSize(const GXFifoObj* pxFifo) { return pxFifo->m_uSize; }
