#pragma once
// Our own room for the host's large buffers of plain data (the vertices of a draw, the immediate
// command bytes), taken from the system's pages instead of the program's static data. Pages are
// backed only when first touched, as zeroed static data is; but the leak checker of the sanitizer
// build reads all of a program's static data at every exit, faulting in and scanning every untouched
// page of such buffers, which no pointer into the heap ever lives in. Room reserved here is not read
// by it, so a buffer that holds the only pointer to a heap block must not live here.
//
// Each room ends at a page that cannot be touched, so that a write past its end stops the program as
// a sanitized global's red zone would; the sanitizer build also poisons the bytes between the room's
// start and the inaccessible page before it.
#include <cstddef>
#include <new>
#include <type_traits>

// Zeroed room for uBytes, aligned to uAlign (a power of two at most a page), for the life of the
// process. Ends the program with a message on standard error when the system has no room.
void* Host_ReserveZeroed(size_t uBytes, size_t uAlign);

// The same room as an array of N zeroed T: what a static array of T would be before anything wrote it.
// Meant to initialise a namespace-scope reference, T (&s_ax)[N] = Host_ReserveArray<T, N>(), so that
// its users index, size and pass it as they would the static array.
template <typename T, size_t N>
T (&Host_ReserveArray())[N]
{
	static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
				  "reserved room holds plain data that starts as zero bytes");
	return *std::launder(static_cast<T(*)[N]>(Host_ReserveZeroed(sizeof(T[N]), alignof(T))));
}
