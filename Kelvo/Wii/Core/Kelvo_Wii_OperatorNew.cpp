// The program's allocation operators, in the release build: operator new is the general allocator's
// malloc (an aligned form its memalign), operator delete its free. Running out ends on the fatal
// screen, so nothing here throws and the no-throw forms never see null either. The sanitizer build
// keeps the runtime's operators, so that the sanitizers see every object.
#ifdef KELVO_ENGINE_OPERATOR_NEW
#include <new>

#include "Kelvo/Independent/Core/Memory/Kelvo_Malloc.h"

namespace
{
void* Allocate(size_t uBytes) { return Kelvo_Malloc::malloc(uBytes); }
void* Allocate(size_t uBytes, std::align_val_t eAlign)
{
	return Kelvo_Malloc::memalign(static_cast<size_t>(eAlign), uBytes);
}
} // namespace

void* operator new(size_t uBytes) { return Allocate(uBytes); }
void* operator new[](size_t uBytes) { return Allocate(uBytes); }
void* operator new(size_t uBytes, const std::nothrow_t&) noexcept { return Allocate(uBytes); }
void* operator new[](size_t uBytes, const std::nothrow_t&) noexcept { return Allocate(uBytes); }
void* operator new(size_t uBytes, std::align_val_t eAlign) { return Allocate(uBytes, eAlign); }
void* operator new[](size_t uBytes, std::align_val_t eAlign) { return Allocate(uBytes, eAlign); }
void* operator new(size_t uBytes, std::align_val_t eAlign, const std::nothrow_t&) noexcept
{
	return Allocate(uBytes, eAlign);
}
void* operator new[](size_t uBytes, std::align_val_t eAlign, const std::nothrow_t&) noexcept
{
	return Allocate(uBytes, eAlign);
}

void operator delete(void* p) noexcept { Kelvo_Malloc::free(p); }
void operator delete[](void* p) noexcept { Kelvo_Malloc::free(p); }
void operator delete(void* p, size_t) noexcept { Kelvo_Malloc::free(p); }
void operator delete[](void* p, size_t) noexcept { Kelvo_Malloc::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Kelvo_Malloc::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Kelvo_Malloc::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Kelvo_Malloc::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Kelvo_Malloc::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { Kelvo_Malloc::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { Kelvo_Malloc::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Kelvo_Malloc::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Kelvo_Malloc::free(p); }
#endif
