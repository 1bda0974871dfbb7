/*
 * Backs the two memory banks with lazily made anonymous mappings and translates between host
 * pointers and physical addresses. Each bank keeps a movable free range, which the getters and
 * setters work on, and fixed bounds, which the translation uses, so claiming memory never changes
 * an address.
 */
#include "Host/OS/OSArena.h"

#include <sys/mman.h>

#include "Host/OS/Host_Arena.h"
#include "Host/OS/OSAddress.h"
#include "Host/OS/OS.h"
#include "Host/OS/Host_Options.h"

namespace
{
struct Arena
{
	// The free range; the setters store whatever they are given, unchecked against the bounds
	// below.
	u8* m_pucLo;
	u8* m_pucHi;
	u8* m_pucBase; // the whole mapping, whatever the engine claimed of it
	u8* m_pucEnd;
	bool m_bMapped;
};

Arena s_axArenas[2];

// Maps a bank on first use. Pages are only backed when touched, so a large bank costs nothing until
// the engine uses it.
Arena& GetArena(int iBank)
{
	Arena& rxArena = s_axArenas[iBank];
	if (!rxArena.m_bMapped)
	{
		const Host_Options& rxOptions = Host_GetOptions();
		// Widened before the shift so that 4096 MB or more does not overflow 32 bits; 256 MB gives
		// 268,435,456 bytes.
		const size_t uBytes = static_cast<size_t>(iBank == 0 ? rxOptions.m_uMem1MB : rxOptions.m_uMem2MB) << 20;
		void* p = mmap(nullptr, uBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
		if (p == MAP_FAILED)
			OSPanic(__FILE__, __LINE__, "cannot map %zu bytes for memory bank %d\n", uBytes, iBank + 1);
		rxArena.m_pucLo = static_cast<u8*>(p);
		rxArena.m_pucHi = static_cast<u8*>(p) + uBytes;
		rxArena.m_pucBase = rxArena.m_pucLo;
		rxArena.m_pucEnd = rxArena.m_pucHi;
		rxArena.m_bMapped = true;
	}
	return rxArena;
}
} // namespace

void* OSGetArenaLo() { return GetArena(0).m_pucLo; }
void* OSGetArenaHi() { return GetArena(0).m_pucHi; }
void OSSetArenaLo(void* pNewLo) { GetArena(0).m_pucLo = static_cast<u8*>(pNewLo); }
void OSSetArenaHi(void* pNewHi) { GetArena(0).m_pucHi = static_cast<u8*>(pNewHi); }

void* OSGetMEM2ArenaLo() { return GetArena(1).m_pucLo; }
void* OSGetMEM2ArenaHi() { return GetArena(1).m_pucHi; }
void OSSetMEM2ArenaLo(void* pNewLo) { GetArena(1).m_pucLo = static_cast<u8*>(pNewLo); }
void OSSetMEM2ArenaHi(void* pNewHi) { GetArena(1).m_pucHi = static_cast<u8*>(pNewHi); }

bool Host_MemoryBankEnd(const void* p, const u8** ppucEnd)
{
	const u8* puc = static_cast<const u8*>(p);
	for (const Arena& rxArena : s_axArenas)
	{
		// Reads the table directly instead of through GetArena, so a query never maps a bank;
		// *ppucEnd is left alone when no bank matches.
		if (rxArena.m_bMapped && puc >= rxArena.m_pucBase && puc < rxArena.m_pucEnd)
		{
			*ppucEnd = rxArena.m_pucEnd;
			return true;
		}
	}
	return false;
}

namespace
{
constexpr u64 kuMEM2PhysicalStart = 0x10000000;
constexpr u64 kuPhysicalAlignment = 16u << 20;

u64 PhysicalStart(int iBank)
{
	if (iBank == 0)
		return 0;
	const Arena& rxMEM1 = GetArena(0);
	// Rounds up to a 16 MB boundary: 256 MB ends exactly at 0x10000000, so the second bank starts
	// there, while 300 MB rounds to 304 MB and moves it to 0x13000000.
	const u64 uMEM1End = (u64(rxMEM1.m_pucEnd - rxMEM1.m_pucBase) + kuPhysicalAlignment - 1) & ~(kuPhysicalAlignment - 1);
	return uMEM1End > kuMEM2PhysicalStart ? uMEM1End : kuMEM2PhysicalStart;
}
} // namespace

u32 OSCachedToPhysical(const void* p)
{
	const u8* puc = static_cast<const u8*>(p);
	for (int iBank = 0; iBank < 2; ++iBank)
	{
		const Arena& rxArena = GetArena(iBank);
		if (puc >= rxArena.m_pucBase && puc < rxArena.m_pucEnd)
		{
			const u64 uPhysical = PhysicalStart(iBank) + u64(puc - rxArena.m_pucBase);
			// The sum is 64-bit, so a byte beyond the 32-bit range is refused instead of wrapping
			// onto another byte's address; 0xFFFFFFFF itself is kept for "none".
			return uPhysical < OS_PHYSICAL_NONE ? u32(uPhysical) : OS_PHYSICAL_NONE;
		}
	}
	return OS_PHYSICAL_NONE;
}

void* OSPhysicalToCached(u32 uPhysical)
{
	for (int iBank = 0; iBank < 2; ++iBank)
	{
		const Arena& rxArena = GetArena(iBank);
		const u64 uStart = PhysicalStart(iBank);
		// The first test keeps the subtraction from wrapping. With a 64 MB first bank, 0x04000000
		// fails both banks and gives null, as does the rest of the gap up to 0x10000000.
		if (uPhysical >= uStart && uPhysical - uStart < u64(rxArena.m_pucEnd - rxArena.m_pucBase))
			return rxArena.m_pucBase + (uPhysical - uStart);
	}
	return nullptr;
}
