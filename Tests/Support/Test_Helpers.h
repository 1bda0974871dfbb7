#pragma once
// Small helpers that many tests share: a recorder of the load log's refusal lines, a count of a
// pool's blocks, the bytes the program holds on its heap, and big-endian words as bytes for records
// checked by hand.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ResizingMempool;

// While it lives, the lines that readers of outside data write to the load log (Kelvo_LoadRefusal)
// are recorded here instead, oldest first.
class Test_LogCapture
{
public:
	Test_LogCapture();
	~Test_LogCapture();
	Test_LogCapture(const Test_LogCapture&) = delete;
	Test_LogCapture& operator=(const Test_LogCapture&) = delete;

	const std::vector<std::string>& Lines() const;
	void Clear();
};

// Deletes the particle effects set to the destroyed state, as the render passes of every type do.
void Test_RemoveDestroyedEffects();

// The blocks a resizing pool holds.
u32 Test_CountBlocks(const Kelvo_ResizingMempool& rxPool);

// The bytes the program's allocations hold now: the address sanitizer's live bytes where it runs (it
// sees every allocation), else the heap the allocation operators take from (the engine's main heap
// where they use it).
size_t Test_HeapBytesInUse();

// The words, each big-endian, one after another.
inline std::vector<u8> Test_Words(const std::vector<u32>& auWords)
{
	std::vector<u8> aucOut;
	for (u32 u : auWords)
		for (int i = 3; i >= 0; --i)
			aucOut.push_back(u8(u >> (8 * i)));
	return aucOut;
}
