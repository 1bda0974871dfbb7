// Feeds the AABB tree's reader arbitrary stored trees (the input's first two bytes give the object
// count, its third the stream's running count at the tree), then queries what it accepted; the
// sanitizers catch any index it let past its nodes, the fuzzer any walk that does not end.
#include <cstddef>
#include <cstdint>

#include "Fuzz/Fuzz_Folders.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"

namespace
{
bool Count(u16) { return true; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize < 3 || uSize > 1u << 20)
		return 0;
	const u32 uObjects = u32(pucData[0]) << 8 | pucData[1];
	Kelvo_BE_Cursor xCursor(pucData + 3, uSize - 3);
	Kelvo_AABB_Tree xTree;
	if (!xTree.ReadFromChunkStream(xCursor, uObjects, pucData[2]))
		return 0;
	xTree.TestTree(Kelvo_Bounding_Box(-1e30f, 1e30f, -1e30f, 1e30f, -1e30f, 1e30f), Count);
	xTree.TestTree(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), Count);
	return 0;
}
