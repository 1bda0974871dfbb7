// The compressed quaternion as the particle-effect entities store orientations: rotations packed and
// decoded come back within one step, and the word goes on chunk streams big-endian.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Comp_Quat_Fast.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Tests/Support/Test_Maths.h"

// Checks that rotations survive packing into one 32-bit word and that the word survives a stream.
// Three components take 10 bits each, with 511 standing for 0, and the low two bits say which
// component was left out and must be rebuilt on decoding.
TEST(Kelvo_Comp_Quat_FastTest, RotationsComeBackWithinAStep)
{
	EXPECT_EQ(Kelvo_Comp_Quat_Fast::Pack(Kelvo_Quat(0, 0, 0, 1)), 0x7FDFF7FCu) << "w left out, index 0";
	EXPECT_EQ(Kelvo_Comp_Quat_Fast::Pack(Kelvo_Quat(0, 0, 0, -1)), 0x7FDFF7FCu) << "the same rotation";
	const f32 fHalf = std::sqrt(0.5f);
	const Kelvo_Quat axRotations[] = {
		Kelvo_Quat(0, 0, 0, 1),
		Kelvo_Quat(0, fHalf, 0, fHalf),
		Kelvo_Quat(-0.5f, 0.5f, 0.5f, -0.5f),
		Kelvo_Quat(0.1f, -0.7f, 0.3f, 0.64031242f),
		Kelvo_Quat(0.9f, 0.1f, -0.3f, 0.3f),
	};
	for (const Kelvo_Quat& rxRotation : axRotations)
	{
		Kelvo_Quat xBack;
		Kelvo_Comp_Quat_Fast{Kelvo_Comp_Quat_Fast::Pack(rxRotation)}.Decode(xBack);
		// One step is 0.70710678 / 511, about 0.00138, so 0.0014 allows barely more than one. The
		// comparison is by rotation because all four signs may come back flipped.
		EXPECT_TRUE(Test_SameRotation(xBack, rxRotation, 0.0014f)) << rxRotation.x << " " << rxRotation.y;
	}
	Kelvo_Quat xTurn;
	// Here y and w tie; y comes first, so it is the one left out and rebuilt.
	Kelvo_Comp_Quat_Fast{Kelvo_Comp_Quat_Fast::Pack(Kelvo_Quat(0, fHalf, 0, fHalf))}.Decode(xTurn);
	EXPECT_GE(xTurn.y, 0.0f) << "the rebuilt component is never negative";
}

TEST(Kelvo_Comp_Quat_FastTest, TheWordOnAChunkStream)
{
	std::vector<u8> aucBytes(4, 0);
	char* pcCursor = reinterpret_cast<char*>(aucBytes.data());
	Kelvo_Chunk_ChunkBuffer_Stream xOut(pcCursor, 4);
	xOut << Kelvo_Comp_Quat_Fast{0x7FDFF7FC};
	EXPECT_EQ(aucBytes, (std::vector<u8>{0x7F, 0xDF, 0xF7, 0xFC}));
	Kelvo_BE_Cursor xCursor(aucBytes.data(), 4);
	Kelvo_Chunk_ChunkBuffer_Stream xIn(xCursor);
	Kelvo_Comp_Quat_Fast xRead{0};
	xIn >> xRead;
	EXPECT_EQ(xRead.uBits, 0x7FDFF7FCu);
	// The first read used up all four bytes, so this one has nothing left.
	xIn >> xRead;
	EXPECT_TRUE(xIn.HasReadFailed());
	EXPECT_EQ(xRead.uBits, 0x7FDFF7FCu) << "a failed read leaves the word";
}
