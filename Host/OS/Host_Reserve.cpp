#include "Host/OS/Host_Reserve.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void NoRoom(size_t uBytes)
{
	std::fprintf(stderr, "Cannot reserve %zu bytes of memory\n", uBytes);
	std::abort();
}
} // namespace

// The mapping is an inaccessible page, the room's pages, then another inaccessible page; the room
// lies at the end of its pages, as far as its alignment lets it, so that the page after it is
// inaccessible from its last byte on.
void* Host_ReserveZeroed(size_t uBytes, size_t uAlign)
{
	const size_t uPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
	const size_t uSpan = (uBytes + uAlign - 1) & ~(uAlign - 1); // the room and its padding to the page's end
	const size_t uRoomPages = (uSpan + uPage - 1) & ~(uPage - 1);
	void* pMapping = mmap(nullptr, uRoomPages + 2 * uPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
	if (pMapping == MAP_FAILED)
		NoRoom(uBytes);
	char* pcPages = static_cast<char*>(pMapping) + uPage;
	if (mprotect(pcPages, uRoomPages, PROT_READ | PROT_WRITE) != 0)
		NoRoom(uBytes);
	char* pcEnd = pcPages + uRoomPages;
	char* pcRoom = pcEnd - uSpan;
	ASAN_POISON_MEMORY_REGION(pcPages, static_cast<size_t>(pcRoom - pcPages));
	ASAN_POISON_MEMORY_REGION(pcRoom + uBytes, static_cast<size_t>(pcEnd - (pcRoom + uBytes)));
	return pcRoom;
}
