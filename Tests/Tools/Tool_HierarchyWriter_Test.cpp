// The hierarchy writer's bytes, one small chunk of each type checked by hand against the layouts, and
// its helpers: names made for a hash and the old key layout.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Comp_Quat_Fast.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy_CompressedAnim.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
typedef Tool_HierarchyWriter Writer;

// Big-endian words of floats used below.
#define F_1 0x3F, 0x80, 0x00, 0x00
#define F_M1 0xBF, 0x80, 0x00, 0x00
#define F_2 0x40, 0x00, 0x00, 0x00
#define F_HALF 0x3F, 0x00, 0x00, 0x00
#define Z4 0, 0, 0, 0

Writer::Anim OneKeyAnim(const char* szName)
{
	Writer::Anim xAnim;
	xAnim.m_xName = szName;
	xAnim.m_axTracks.push_back({{{0.0f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0)}}, true});
	return xAnim;
}
} // namespace

TEST(Tool_HierarchyWriterTest, SkinChunksByTheirLayouts)
{
	Tool_ChunkWriter xFile;
	Writer::Skin xSkin;
	xSkin.m_xName = "a";
	xSkin.m_iVersion = 7;
	xSkin.m_axBones.push_back({-1, Kelvo_Vector_3(0, 1, 0), Kelvo_Quat(0, 0, 0, 1), -1, {}});
	Writer::WriteSkin(xFile, xSkin);
	Writer::WriteSkinLOD(xFile, "a", "b", 0, 2.0f);
	Writer::Marker xMarker;
	xMarker.m_xPosition = Kelvo_Vector_3(1, 0, 0);
	xMarker.m_xName = "m";
	Writer::WriteMarkerPoints(xFile, "a", {xMarker});
	Writer::WriteSectionBBs(xFile, "a", {{Kelvo_Bounding_Box(-1, 1, 0, 2, -1, 1), 0xC0000000}});
	Writer::WriteSounds(xFile, 2, false, "a", {{3, 0.5f, 1.0f, 2.0f, 9.0f, 7, "s"}});
	const std::vector<u8> xExpected = {
		// HSKN v7 flags 0: vertices 0, bones 1, "a", parent -1, position (0, 1, 0), identity, mirror 0
		'N', 'K', 'S', 'H', 0, 0, 0, 64, 0, 0, 0, 7, Z4, Z4, 0, 0, 0, 1, 'a', 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
		Z4, F_1, Z4, Z4, Z4, Z4, F_1, Z4,
		// HSKL: root "a", "b", 0 vertices, distance 2
		'L', 'K', 'S', 'H', 0, 0, 0, 32, Z4, Z4, 'a', 0, 0, 0, 'b', 0, 0, 0, Z4, F_2,
		// HMPT: count 1, "a", position (1, 0, 0), identity matrix, bone -1, "m"
		'T', 'P', 'M', 'H', 0, 0, 0, 80, Z4, Z4, 0, 0, 0, 1, 'a', 0, 0, 0, F_1, Z4, Z4,
		F_1, Z4, Z4, Z4, F_1, Z4, Z4, Z4, F_1, 0xFF, 0xFF, 0xFF, 0xFF, 'm', 0, 0, 0,
		// HSBB: "a", count 1, box (-1, 1, 0, 2, -1, 1), valid and left out of line of sight
		'B', 'B', 'S', 'H', 0, 0, 0, 52, Z4, Z4, 'a', 0, 0, 0, 0, 0, 0, 1, F_M1, F_1, Z4, F_2, F_M1, F_1, 0xC0, 0, 0, 0,
		// HSND v2 of a skin: count 1, "a", id 3, volume 0.5, radii 1 and 2 (no pitch, no event), "s"
		'D', 'N', 'S', 'H', 0, 0, 0, 44, 0, 0, 0, 2, Z4, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 0, 3, F_HALF, F_1, F_2,
		's', 0, 0, 0};
	EXPECT_EQ(Test_Written(xFile).Bytes(), xExpected);
}

TEST(Tool_HierarchyWriterTest, AnimationChunksByTheirLayouts)
{
	Tool_ChunkWriter xFile;
	Writer::Anim xAnim = OneKeyAnim("w");
	Writer::WriteAnim(xFile, 6, xAnim);
	xAnim.m_xName = "c";
	Writer::WriteCompressedAnim(xFile, 5, false, xAnim);
	const std::vector<u8> xExpected = {
		// HANM v6 flags 0: 1 bone, duration 1, "w"; the key block: 1 key, constant offset (one byte, no
		// padding after it), identity at time 0, position (0, 0, 0); speed, direction, no intervals
		'M', 'N', 'A', 'H', 0, 0, 0, 77, 0, 0, 0, 6, Z4, 0, 0, 0, 1, F_1, 'w', 0, 0, 0, 0, 0, 0, 1, 1,
		Z4, Z4, Z4, F_1, Z4, Z4, Z4, Z4, Z4, Z4, Z4,
		// HCAN v5 flags 0x20: 1 bone, duration 1, speed 0, direction 0, 1 key, 1 offset, 0 intervals, "c",
		// bone (1 key at 0, 1 offset at 0), the identity packed, time 0, offset (0, 0, 0), loop point 0,
		// no sound triggers
		'N', 'A', 'C', 'H', 0, 0, 0, 82, 0, 0, 0, 5, 0, 0, 0, 0x20, 0, 0, 0, 1, F_1, Z4, Z4, 0, 0, 0, 1, 0, 0, 0, 1, Z4,
		'c', 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0x7F, 0xDF, 0xF7, 0xFC, 0, 0, Z4, Z4, Z4, Z4, Z4};
	EXPECT_EQ(Test_Written(xFile).Bytes(), xExpected);
}

TEST(Tool_HierarchyWriterTest, APlainAnimationBelowVersion6HasTheFixedHead)
{
	Tool_ChunkWriter xFile;
	Writer::WriteAnim(xFile, 1, OneKeyAnim("w"));
	const std::vector<u8> xBytes = Test_Written(xFile).Bytes();
	// The 264-byte head, then one key of 32 bytes with its own position (the layout up to version 2).
	ASSERT_EQ(xBytes.size(), 16u + 264 + 4 + 32);
	EXPECT_EQ(xBytes[16], 'w');
	EXPECT_EQ(std::vector<u8>(xBytes.begin() + 17, xBytes.begin() + 16 + 256), std::vector<u8>(255, 0));
	EXPECT_EQ(std::vector<u8>(xBytes.begin() + 272, xBytes.begin() + 284), (std::vector<u8>{0, 0, 0, 1, F_1, 0, 0, 0, 1}));
}

TEST(Tool_HierarchyWriterTest, ANameCanBeMadeForAnyHash)
{
	EXPECT_EQ(Writer::NameWithHash("m_", 0x4F5C0487), "m_`s}olpb");
	EXPECT_EQ(Writer::NameWithHash("m_", 0x27A109E9), "m__{tvufj") << "the left eyelid's marker";
	for (const u32 uHash : {0u, 1u, 0x4F5C0487u, 0xDEADBEEFu, 0xFFFFFFFFu})
	{
		const std::string xName = Writer::NameWithHash("marker_", uHash);
		EXPECT_EQ(Kelvo_GetHashID(xName.c_str()), uHash) << xName;
		EXPECT_EQ(xName.substr(0, 7), "marker_");
	}
}

// The reader's conversion of the encoder's old keys gives back the rotation within the old layout's
// steps (angles of pi/512, scalar parts of 1/1024) and the packing's.
TEST(Tool_HierarchyWriterTest, OldKeysComeBackThroughTheConversion)
{
	const Kelvo_Quat axRotations[] = {Kelvo_Quat(0, 0, 0, 1), Kelvo_Quat(0, 0.38268343f, 0, 0.92387953f),
									  Kelvo_Quat(0.5f, -0.5f, 0.5f, -0.5f), Kelvo_Quat(-0.1f, 0.7f, -0.3f, 0.64031242f),
									  Kelvo_Quat(0, 0, 1, 0)};
	for (const Kelvo_Quat& q : axRotations)
	{
		Kelvo_Comp_Quat_Fast xKey{Kelvo_Chunk_Hierarchy_CompressedAnim::ConvertOldKey(Writer::EncodeOldKey(q))};
		Kelvo_Quat xBack;
		xKey.Decode(xBack);
		if (xBack.Dot(q) < 0.0f)
			xBack = -xBack;
		EXPECT_TRUE(Test_Near(xBack, q, 6e-3f));
	}
	EXPECT_EQ(Writer::EncodeOldKey(Kelvo_Quat(0, 0, 1, 0)), 0u);
}
