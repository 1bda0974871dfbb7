/*
 * Swaps the load log's output for a process-wide list, measures the heap by whichever allocator
 * the build uses, walks a pool's linked blocks and runs the particle passes. A recorder object
 * holds no data itself: its constructor, Lines and Clear all work on the same static list, so two
 * alive at once share their lines.
 */
#include "Tests/Support/Test_Helpers.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes its allocations hold now (its allocator interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "Kelvo/Independent/Core/Memory/Kelvo_Malloc.h"

#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool_Node.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"

namespace
{
std::vector<std::string> s_axLines;
}

Test_LogCapture::Test_LogCapture()
{
	s_axLines.clear();
	// Each line is copied into a string, so the reader's buffer need not outlive the call.
	Kelvo_LoadRefusal::s_pfnOutput = [](const char* szLine) { s_axLines.push_back(szLine); };
}

// Puts back the default output, not whatever was set before the recorder.
Test_LogCapture::~Test_LogCapture() { Kelvo_LoadRefusal::s_pfnOutput = Kelvo_LoadRefusal::DefaultOutput; }

const std::vector<std::string>& Test_LogCapture::Lines() const { return s_axLines; }
void Test_LogCapture::Clear() { s_axLines.clear(); }

size_t Test_HeapBytesInUse()
{
#if defined(__SANITIZE_ADDRESS__)
	return __sanitizer_get_current_allocated_bytes();
#elif defined(KELVO_ENGINE_OPERATOR_NEW)
	return Kelvo_Malloc::mallinfo().uordblks;
#else
	return ::mallinfo2().uordblks;
#endif
}

u32 Test_CountBlocks(const Kelvo_ResizingMempool& rxPool)
{
	u32 uCount = 0;
	for (const Kelvo_ResizingMempool_Node* px = rxPool.GetHeadOfPoolList(); px; px = px->m_pxNextNode)
		++uCount;
	return uCount;
}

void Test_RemoveDestroyedEffects()
{
	for (int i = KELVO_PFX_RENDER_NORMAL; i <= KELVO_PFX_RENDER_WATER_DISTORTER; ++i)
		Kelvo_PFX_System::s_xHandler.Render(KELVO_PFX_RENDER_TYPE(i));
}
