#pragma once
// A more-core source for private heaps: break semantics over a page-aligned buffer of the test's own,
// recording every request. Out-of-memory reports are counted instead of ending the program.
#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Memory/Kelvo_MallocState.h"

class Kelvo_MallocState_TestArena
{
public:
	explicit Kelvo_MallocState_TestArena(size_t uCapacity, size_t uStartOffset = 0)
		: m_pucStorage(new u8[uCapacity + uStartOffset + 4096]), m_uCapacity(uCapacity)
	{
		const uintptr_t uStorage = reinterpret_cast<uintptr_t>(m_pucStorage.get());
		m_pucStart = reinterpret_cast<u8*>(((uStorage + 4095) & ~uintptr_t(4095)) + uStartOffset);
	}

	static uintptr_t MoreCore(void* pContext, s32 iSize)
	{
		Kelvo_MallocState_TestArena& rxArena = *static_cast<Kelvo_MallocState_TestArena*>(pContext);
		rxArena.m_aiRequests.push_back(iSize);
		if (iSize < 0 || rxArena.m_uUsed + rxArena.m_uGap + static_cast<size_t>(iSize) > rxArena.m_uCapacity)
			return Kelvo_MallocState::kMoreCoreFailure;
		if (iSize > 0)
			rxArena.m_uUsed += rxArena.m_uGap;
		const uintptr_t uBreak = reinterpret_cast<uintptr_t>(rxArena.m_pucStart + rxArena.m_uUsed);
		rxArena.m_uUsed += static_cast<size_t>(iSize);
		return uBreak;
	}
	static void OutOfMemory(void* pContext) { ++static_cast<Kelvo_MallocState_TestArena*>(pContext)->m_iOutOfMemory; }

	u8* m_pucStart;
	size_t m_uUsed = 0;
	size_t m_uGap = 0; // bytes skipped before the next positive answer (a source that is not contiguous)
	std::vector<s32> m_aiRequests;
	int m_iOutOfMemory = 0;

private:
	std::unique_ptr<u8[]> m_pucStorage;
	size_t m_uCapacity;
};
