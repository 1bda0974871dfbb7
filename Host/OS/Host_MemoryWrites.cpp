#include "Host/OS/Host_MemoryWrites.h"

#include <cstdint>
#include <mutex>

namespace
{
struct Write
{
	uintptr_t m_uStart, m_uEnd;
};

// Disc reads may finish on the host's own threads, so the record takes a lock; a frame notes a few
// writes and the texture cache asks a few dozen questions.
std::mutex s_xLock;
Write s_axWrites[HOST_MEMORY_WRITES_KEPT];
u64 s_uClock = 0;
} // namespace

void Host_MemoryWritten(const void* p, size_t uBytes)
{
	if (!uBytes)
		return;
	const uintptr_t uStart = reinterpret_cast<uintptr_t>(p);
	std::lock_guard<std::mutex> xGuard(s_xLock);
	s_axWrites[s_uClock % HOST_MEMORY_WRITES_KEPT] = Write{uStart, uStart + uBytes};
	++s_uClock;
}

u64 Host_MemoryWriteClock()
{
	std::lock_guard<std::mutex> xGuard(s_xLock);
	return s_uClock;
}

bool Host_MemoryWrittenSince(u64 uSince, const void* p, size_t uBytes)
{
	const uintptr_t uStart = reinterpret_cast<uintptr_t>(p), uEnd = uStart + uBytes;
	std::lock_guard<std::mutex> xGuard(s_xLock);
	if (s_uClock - uSince > HOST_MEMORY_WRITES_KEPT)
		return true;
	for (u64 k = uSince; k < s_uClock; ++k)
	{
		const Write& rxWrite = s_axWrites[k % HOST_MEMORY_WRITES_KEPT];
		if (rxWrite.m_uStart < uEnd && uStart < rxWrite.m_uEnd)
			return true;
	}
	return false;
}
