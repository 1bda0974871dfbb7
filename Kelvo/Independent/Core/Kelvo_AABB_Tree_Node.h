#pragma once
// One internal node of a Kelvo_AABB_Tree: the bounds of its two children, quantised to bytes
// against the node's own decoded box, and the two child indices. For each of the six bounds one
// child keeps the parent's bound and the other's is moved inwards by byte x extent / 128; the
// belongs-to-left bit says which child has the moved one. Host-native in memory; the stored record
// is 12 bytes, big-endian (ReadFromChunkStream).
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_BE_Cursor;
class Kelvo_Bounding_Box;

class Kelvo_AABB_Tree_Node
{
public:
	static constexpr u8 kucMinXBelongsToLeft = 0x80;
	static constexpr u8 kucMinYBelongsToLeft = 0x40;
	static constexpr u8 kucMinZBelongsToLeft = 0x20;
	static constexpr u8 kucMaxXBelongsToLeft = 0x10;
	static constexpr u8 kucMaxYBelongsToLeft = 0x08;
	static constexpr u8 kucMaxZBelongsToLeft = 0x04;
	static constexpr u8 kucLeftIsLeaf = 0x02;
	static constexpr u8 kucRightIsLeaf = 0x01;

	u8 uChildMinX, uChildMinY, uChildMinZ;
	u8 uChildMaxX, uChildMaxY, uChildMaxZ;
	u16 LeftIndex;	// node index, or object index when LeftIsLeaf
	u16 RightIndex; // node index, or object index when RightIsLeaf
	u8 m_ucFlags;
	u8 m_ucPadding;

	bool LeftIsLeaf() const { return (m_ucFlags & kucLeftIsLeaf) != 0; }
	bool RightIsLeaf() const { return (m_ucFlags & kucRightIsLeaf) != 0; }

	// Decodes both child boxes from the node's own box P.
	void DecodeChildBoxes(const Kelvo_Bounding_Box& P, Kelvo_Bounding_Box& xLeft, Kelvo_Bounding_Box& xRight) const;

	// Reads one stored record: six bytes, the two 16-bit indices, the flag byte, then one padding byte
	// when the running byte count of the chunk is odd, which keeps the records 2-byte aligned in the
	// chunk. uStreamCount is the running count at the cursor's first byte. False when the bytes ran out.
	bool ReadFromChunkStream(Kelvo_BE_Cursor& xCursor, size_t uStreamCount);

	// The size of a stored record with its padding byte.
	static constexpr u32 kuStoredSize = 12;
};

static_assert(sizeof(Kelvo_AABB_Tree_Node) == 12);
