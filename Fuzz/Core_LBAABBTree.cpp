// Feeds the loose-bound tree's reader arbitrary stored trees, then walks what it accepted with a box,
// a ray and a straight-down ray; the sanitizers catch any node it let past its records.
#include <cstddef>
#include <cstdint>

#include "Fuzz/Fuzz_Folders.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LBAABB_Tree.h"

namespace
{
void Leaf(u32) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	if (uSize > 1u << 20)
		return 0;
	Kelvo_BE_Cursor xCursor(pucData, uSize);
	Kelvo_LBAABB_Tree xTree;
	if (!xTree.ReadTreeAndNodesFromChunkStream(xCursor))
		return 0;
	xTree.TestTreeWithBB(Kelvo_Bounding_Box(-1e30f, 1e30f, -1e30f, 1e30f, -1e30f, 1e30f), Leaf, 0);
	f32 fMax = 1000.0f;
	xTree.TestTreeWithRay(Kelvo_Vector_3(-10, -10, -10), Kelvo_Vector_3(0.577f, 0.577f, 0.577f), &fMax, Leaf, 1);
	fMax = 1000.0f;
	xTree.TestTreeWithRay_VertDown(Kelvo_Vector_3(0.5f, -100, 0.5f), &fMax, Leaf, 0);
	return 0;
}
