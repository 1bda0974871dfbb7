// The seven hierarchy chunk readers through the real loader: the version and flag gates, the
// duplicate rules, old compressed keys, and bad chunks refused with a line in the load log.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
// The tests use this writer as the other half of each reader: it takes a plain description of a
// skin or animation and emits the chunk in whatever version the caller names, so one description
// can serve every version gate.
typedef Tool_HierarchyWriter Writer_ChunkHierarchy;

const Kelvo_Quat kxChunkHierarchyIdentity(0, 0, 0, 1);

// Three bones: a root and two mirrored arms, a section mesh on the root.
Writer_ChunkHierarchy::Skin SmallSkin(const char* szName, s32 iVersion, u32 uFlags)
{
	// The description is filled in whole whatever the version and flags are. Those two only travel
	// along to the writer, so a test that wants a part absent asks for an older version or clears
	// flags, and does not change the bones.
	Writer_ChunkHierarchy::Skin xSkin;
	xSkin.m_xName = szName;
	xSkin.m_iVersion = iVersion;
	xSkin.m_uFlags = uFlags;
	xSkin.m_iVertices = 2;
	// Each bone gives its parent, its rest position relative to that parent, its rest orientation,
	// its mirror partner and an optional section mesh. The arms name each other (1 has partner 2,
	// 2 has partner 1) and the root has partner -1. Positions are local: arm 2 at (-0.5, 0, 0)
	// under a root at (0, -1, 0) rests at (-0.5, -1, 0), which the version test checks.
	xSkin.m_axBones = {{-1, Kelvo_Vector_3(0, -1, 0), kxChunkHierarchyIdentity, -1, {}},
					   {0, Kelvo_Vector_3(0.5f, 0, 0), kxChunkHierarchyIdentity, 2, {}},
					   {0, Kelvo_Vector_3(-0.5f, 0, 0), kxChunkHierarchyIdentity, 1, {}}};
	Tool_CollisionMeshWriter::Mesh xMesh;
	xMesh.m_axVertices = {Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0), Kelvo_Vector_3(0, 0, 1)};
	// One triangle over the three vertices. A poly has four index slots, and the last one holds
	// 0xFFFF because there is no fourth corner; a real index past the vertices, such as the 9 used
	// among the bad cases, gets the whole skin refused.
	xMesh.m_axPolys = {{{0, 1, 2, 0xFFFF}}};
	xSkin.m_axBones[0].m_xSectionMesh = xMesh;
	// The box takes a minimum and maximum for each axis in turn, so this one spans -2 to 0 in Y,
	// around the root at Y = -1.
	xSkin.m_xCollisionBox = Kelvo_Bounding_Box(-1, 1, -2, 0, -1, 1);
	xSkin.m_xCollisionMesh = xMesh;
	return xSkin;
}

// One bone turning a quarter about Y, a movement bone, and every optional part.
Writer_ChunkHierarchy::Anim FullAnim(const char* szName)
{
	// Like SmallSkin, this fills in every part and leaves it to the version given to the writer to
	// decide what reaches the file. The expected values in the tests below (2.0, 3.0, 0.25, 0.7
	// and so on) come from here, so a change here has to be carried into them.
	Writer_ChunkHierarchy::Anim xAnim;
	xAnim.m_xName = szName;
	xAnim.m_fDuration = 2.0f;
	xAnim.m_fSpeed = 3.0f;
	xAnim.m_fDirection = 0.25f;
	xAnim.m_bMovement = true;
	// Key times are fractions of the clip and not seconds: they run from 0 to 1 although the
	// duration is 2. Height goes from 1 to 3, so a sample at 0.5 gives 2. The second key's
	// quaternion (0, sin 45°, 0, cos 45°) is the quarter turn.
	xAnim.m_axTracks.push_back({{{0.0f, kxChunkHierarchyIdentity, Kelvo_Vector_3(0, 1, 0)},
								 {1.0f, Kelvo_Quat(0, 0.70710678f, 0, 0.70710678f), Kelvo_Vector_3(0, 3, 0)}},
								false});
	// With m_bMovement set, the last track belongs to the movement bone. The loaded animation
	// therefore reports one bone for these two tracks, and any track added later must go in before
	// this one.
	xAnim.m_axTracks.push_back({{{0.0f, kxChunkHierarchyIdentity, Kelvo_Vector_3(0, 0, 0)}, {1.0f, kxChunkHierarchyIdentity, Kelvo_Vector_3(0, 0, 4)}}, false});
	// One length for two tracks: the movement bone has a track but no bone length.
	xAnim.m_afBoneLengths = {0.7f};
	xAnim.m_axIntervals = {{3, 0.25f, 0.5f}};
	xAnim.m_xBox = Kelvo_Bounding_Box(-1, 1, -2, 0, -1, 1);
	xAnim.m_fLoopPoint = 0.5f;
	xAnim.m_axSounds = {{0.5f, 9}};
	xAnim.m_uSkippedBlockFlags = 0x40 | 0x80 | 0x400 | 0x800;
	return xAnim;
}

// Test framework rules give each test a new fixture object and so its own loader. Within one test,
// files loaded one after another share the store and the load log, which is why tests that load in
// a loop use a different name each time or call Reset between rounds.
class Kelvo_Chunk_HierarchyTest : public ::testing::Test
{
protected:
	static Kelvo_Hierarchy_Skin* Skin(const char* szName) { return Test_HierarchyLoad::Skin(szName); }
	static Kelvo_Hierarchy_Anim* Anim(const char* szName) { return Test_HierarchyLoad::Anim(szName); }
	static f32 SampleY(const Kelvo_Hierarchy_Anim& rxAnim, s32 iBone, f32 t)
	{
		// Only the position is asked for; the null last argument leaves the orientation out. The
		// time is a fraction of the clip, like the key times.
		Kelvo_Vector_3 xPos(0, 0, 0);
		rxAnim.GetRelativeBonePosition(iBone, t, &xPos, nullptr);
		return xPos.y;
	}

	Test_HierarchyLoad m_xLoad;
};

TEST_F(Kelvo_Chunk_HierarchyTest, SkinsOfEveryVersionReadWhatTheirGatesCarry)
{
	// Each version gets its own skin name. With a shared name the second skin would be dropped as
	// a duplicate, without a message, and the checks would look at version 4 every time.
	for (s32 v = 4; v <= 9; ++v)
	{
		const std::string xName = "skin" + std::to_string(v);
		Tool_ChunkWriter xFile;
		Writer_ChunkHierarchy::WriteSkin(xFile, SmallSkin(xName.c_str(), v, 0x1 | 0x2 | 0x4 | 0x10 | 0x20));
		m_xLoad.Load(xFile);
		const Kelvo_Hierarchy_Skin* pxSkin = Skin(xName.c_str());
		ASSERT_NE(pxSkin, nullptr) << v;
		EXPECT_EQ(pxSkin->NumberOfVertices, 2);
		EXPECT_EQ(pxSkin->ParentBone[2], 0);
		// The rest position is the sum along the parent chain: the root's (0, -1, 0) plus the
		// arm's own (-0.5, 0, 0). A reader that kept the local value would give Y = 0 here.
		EXPECT_TRUE(Test_Near(pxSkin->BoneRestPosition[2], Kelvo_Vector_3(-0.5f, -1, 0))) << v;
		ASSERT_NE(pxSkin->SectionData, nullptr);
		ASSERT_NE(pxSkin->SectionData[0].m_pxCollisionMesh, nullptr);
		EXPECT_EQ(pxSkin->SectionData[0].m_pxCollisionMesh->m_uNumberOfPolys, 1u);
		EXPECT_EQ(pxSkin->SectionData[1].m_pxCollisionMesh, nullptr);
		// The box from version 5, replaced by the mesh from version 6.
		EXPECT_EQ(pxSkin->m_bHasCollisionBox, v == 5) << v;
		EXPECT_EQ(pxSkin->m_bHasCustomCollisionBox, v == 5) << v;
		EXPECT_EQ(pxSkin->m_bHasCollisionMesh, v >= 6) << v;
		// Either shape counts as the collision object, so one is there from version 5 on: the box
		// in version 5, the mesh from 6. Version 4 carries neither.
		EXPECT_EQ(pxSkin->GetCollisionObject() != nullptr, v >= 5) << v;
		EXPECT_EQ(pxSkin->m_piMirroredBone != nullptr, v >= 7) << v;
		if (v >= 7)
		{
			EXPECT_EQ(pxSkin->GetMirroredBone(1), 2);
		}
	}
	EXPECT_EQ(m_xLoad.LoadLog(), "");
}

TEST_F(Kelvo_Chunk_HierarchyTest, LevelsOfDetailJoinTheirRootsChainAndShareItsBones)
{
	// The order in the file matters, since a level of detail is refused when its root is not
	// loaded yet. "HERO" must find "hero", so the root is looked up without regard to case.
	Tool_ChunkWriter xFile;
	Writer_ChunkHierarchy::WriteSkin(xFile, SmallSkin("hero", 9, 0));
	Writer_ChunkHierarchy::WriteSkinLOD(xFile, "hero", "hero_far", 3, 10.0f);
	Writer_ChunkHierarchy::WriteSkinLOD(xFile, "HERO", "hero_farther", 0, 30.0f);
	Writer_ChunkHierarchy::WriteSkinLOD(xFile, "nobody", "nobody_far", 0, 5.0f);
	m_xLoad.Load(xFile);
	const Kelvo_Hierarchy_Skin* pxRoot = Skin("hero");
	ASSERT_NE(pxRoot, nullptr);
	const Kelvo_Hierarchy_Skin* pxFar = pxRoot->m_pxNextLowerSkin;
	ASSERT_NE(pxFar, nullptr);
	ASSERT_NE(pxFar->m_pxNextLowerSkin, nullptr);
	EXPECT_STREQ(pxFar->Name.Buffer, "hero_far");
	EXPECT_EQ(pxFar->m_uNameHashID, Kelvo_GetHashID("hero_far"));
	EXPECT_EQ(pxFar->m_fMinDistance, 10.0f);
	EXPECT_EQ(pxFar->NumberOfVertices, 3);
	EXPECT_EQ(pxFar->m_pxNextHigherSkin, pxRoot);
	// The pointers themselves are compared: a level of detail refers to the root's bone arrays and
	// has no copy of its own. Code that frees a chain must release those arrays once, through the
	// root.
	EXPECT_EQ(pxFar->BoneRestPose, pxRoot->BoneRestPose);
	EXPECT_EQ(pxFar->m_pxNextLowerSkin->m_fMinDistance, 30.0f);
	// The chain is linked both ways, and the farther skin hangs from hero_far and not directly
	// from the root.
	EXPECT_EQ(pxFar->m_pxNextLowerSkin->m_pxNextHigherSkin, pxFar);
	EXPECT_EQ(Skin("hero_far"), nullptr) << "levels of detail stay outside the store";
	EXPECT_NE(m_xLoad.LoadLog().find("chunk HSKL \"nobody_far\" refused: its root skin \"nobody\" is not loaded"),
			  std::string::npos)
		<< m_xLoad.LoadLog();
}

TEST_F(Kelvo_Chunk_HierarchyTest, MarkersBoxesAndSoundsFillALoadedOwnerOnce)
{
	// For markers and sounds the first chunk fills the skin and a second one must change nothing.
	// For section boxes the first chunk is the bad one: its refusal must leave the skin open, so
	// that the good chunk after it can still fill it.
	Tool_ChunkWriter xFile;
	Writer_ChunkHierarchy::WriteSkin(xFile, SmallSkin("hero", 9, 0));
	Writer_ChunkHierarchy::Marker xMarker;
	xMarker.m_xPosition = Kelvo_Vector_3(1, 2, 3);
	xMarker.m_iBone = 2;
	xMarker.m_xName = "Grip";
	// The second marker keeps its default values, bone -1 included. That bone is accepted, while
	// the bad cases below show that one past the last bone is refused.
	Writer_ChunkHierarchy::WriteMarkerPoints(xFile, "hero", {xMarker, Writer_ChunkHierarchy::Marker()});
	// An empty list for a skin that already has markers. Were it accepted, the count checked below
	// would be 0 and not 2.
	Writer_ChunkHierarchy::WriteMarkerPoints(xFile, "hero", {});
	// One box for a skin of three bones. The chunk must give exactly one box for each bone, so
	// this is refused before anything is stored.
	Writer_ChunkHierarchy::WriteSectionBBs(xFile, "hero", {{Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1), 0x80000000}});
	Writer_ChunkHierarchy::WriteSectionBBs(xFile, "hero",
							{{Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1), 0x80000000},
							 {Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), 0xC0000000},
							 {Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), 0}});
	Writer_ChunkHierarchy::WriteSounds(xFile, 1, false, "hero", {{4, 0.5f, 3.0f, 4.0f, 5.0f, 6, "thud"}});
	Writer_ChunkHierarchy::WriteSounds(xFile, 4, false, "hero", {{8, 0.5f, 3.0f, 4.0f, 5.0f, 6, "again"}});
	m_xLoad.Load(xFile);
	const Kelvo_Hierarchy_Skin* pxSkin = Skin("hero");
	ASSERT_NE(pxSkin, nullptr);
	ASSERT_EQ(pxSkin->NumberOfMarkerPoints, 2);
	EXPECT_EQ(pxSkin->MarkerPoint[0].BoneIndex, 2);
	// The marker was written as "Grip" and is compared with the hash of "grip": names are hashed
	// without regard to case.
	EXPECT_EQ(pxSkin->MarkerPoint[0].uNameHash, Kelvo_GetHashID("grip"));
	EXPECT_EQ(pxSkin->MarkerPoint[0].Position, Kelvo_Vector_3(1, 2, 3));
	EXPECT_EQ(pxSkin->MarkerPoint[1].BoneIndex, -1);
	ASSERT_NE(pxSkin->m_pxSectionBoundingBoxData, nullptr);
	EXPECT_TRUE(pxSkin->m_pxSectionBoundingBoxData[1].IsIgnoredForLOS());
	// The box of this smooth skin: the first arm's moved by (0.5, -1, 0); the root's is left out and
	// the other arm's is not valid.
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(pxSkin->m_xBB.MinX, pxSkin->m_xBB.MinY, pxSkin->m_xBB.MinZ), Kelvo_Vector_3(0.5f, -1, 0)));
	// The arm's box runs from 0 to 1 on each axis, so its upper corner (1, 1, 1) moved by (0.5,
	// -1, 0) gives (1.5, 0, 1). Had the root's box been counted, its corner at -1 would have
	// pulled the minimum X and Z below these values.
	EXPECT_TRUE(Test_Near(Kelvo_Vector_3(pxSkin->m_xBB.MaxX, pxSkin->m_xBB.MaxY, pxSkin->m_xBB.MaxZ), Kelvo_Vector_3(1.5f, 0, 1)));
	ASSERT_EQ(pxSkin->m_iNumberOfSoundDefns, 1);
	const Kelvo_Hierarchy_Sound& rxSound = pxSkin->m_pxSoundDefns[0];
	EXPECT_EQ(rxSound.m_iAnimSoundID, 4);
	EXPECT_EQ(rxSound.m_uSoundHash, Kelvo_GetHashID("thud"));
	EXPECT_EQ(rxSound.m_fVolume, 0.5f);
	EXPECT_EQ(rxSound.m_fInnerRadius, 1.0f) << "version 1: the defaults";
	EXPECT_EQ(rxSound.m_fOuterRadius, 10.0f);
	EXPECT_EQ(rxSound.m_fPitch, 1.0f);
	EXPECT_EQ(rxSound.m_uSoundEvent, 0u);
	// Only the box count that differs from the bones is logged; second chunks are declined silently.
	EXPECT_NE(m_xLoad.LoadLog().find("chunk HSBB \"hero\" refused: 1 boxes for 3 bones"), std::string::npos)
		<< m_xLoad.LoadLog();
	EXPECT_EQ(m_xLoad.LoadLog().find("HMPT"), std::string::npos);
	EXPECT_EQ(m_xLoad.LoadLog().find("HSND"), std::string::npos);
}

TEST_F(Kelvo_Chunk_HierarchyTest, SoundsOfEveryVersionAndOfAnAnimation)
{
	Tool_ChunkWriter xFile;
	for (s32 v = 0; v <= 4; ++v)
	{
		// The animation goes into the file before its sounds, because a sound chunk is refused
		// unless its owner is already loaded. The sounds name it in capitals, which must still
		// find it.
		Writer_ChunkHierarchy::WriteAnim(xFile, 9, FullAnim(("anim" + std::to_string(v)).c_str()));
		Writer_ChunkHierarchy::WriteSounds(xFile, v, true, ("ANIM" + std::to_string(v)).c_str(), {{2, 0.5f, 3.0f, 4.0f, 5.0f, 6, "s"}});
	}
	Writer_ChunkHierarchy::WriteSounds(xFile, 4, true, "missing", {});
	m_xLoad.Load(xFile);
	for (s32 v = 0; v <= 4; ++v)
	{
		const Kelvo_Hierarchy_Anim* pxAnim = Anim(("anim" + std::to_string(v)).c_str());
		ASSERT_NE(pxAnim, nullptr);
		const Kelvo_Hierarchy_Sound* pxSound = pxAnim->GetSoundPropertiesFromAnimSoundID(2);
		ASSERT_NE(pxSound, nullptr) << v;
		// Each version adds to the definition, and what it does not carry gets a default: the
		// volume comes with version 1, the two radii with 2, the pitch with 3 and the event with
		// 4. Version 2, for example, reads radii 3 and 4 but still has pitch 1 and event 0. The
		// written values all differ from the defaults, so a misplaced gate shows up.
		EXPECT_EQ(pxSound->m_fVolume, v >= 1 ? 0.5f : 1.0f) << v;
		EXPECT_EQ(pxSound->m_fInnerRadius, v >= 2 ? 3.0f : 1.0f) << v;
		EXPECT_EQ(pxSound->m_fOuterRadius, v >= 2 ? 4.0f : 10.0f) << v;
		EXPECT_EQ(pxSound->m_fPitch, v >= 3 ? 5.0f : 1.0f) << v;
		EXPECT_EQ(pxSound->m_uSoundEvent, v >= 4 ? 6u : 0u) << v;
	}
	EXPECT_NE(m_xLoad.LoadLog().find("chunk HSND \"missing\" refused: its animation is not loaded"), std::string::npos);
}

TEST_F(Kelvo_Chunk_HierarchyTest, PlainAnimationsOfEveryVersionReadWhatTheirGatesCarry)
{
	// Version 4 is not in this list.
	for (const s32 v : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
	{
		const std::string xName = "plain" + std::to_string(v);
		Tool_ChunkWriter xFile;
		Writer_ChunkHierarchy::WriteAnim(xFile, v, FullAnim(xName.c_str()));
		m_xLoad.Load(xFile);
		const Kelvo_Hierarchy_Anim* pxAnim = Anim(xName.c_str());
		ASSERT_NE(pxAnim, nullptr) << v;
		EXPECT_STREQ(pxAnim->Name.Buffer, xName.c_str());
		EXPECT_EQ(pxAnim->m_uHashID, Kelvo_GetHashID(xName.c_str()));
		// Two tracks were written, but the movement track is not counted as a bone.
		EXPECT_EQ(pxAnim->NumberOfBones, 1);
		EXPECT_EQ(pxAnim->Duration, 2.0f);
		EXPECT_TRUE(pxAnim->m_bHasMovementData);
		EXPECT_NEAR(SampleY(*pxAnim, 0, 0.5f), 2.0f, 1e-6f) << v;
		ASSERT_NE(pxAnim->BoneLengths, nullptr);
		EXPECT_EQ(pxAnim->BoneLengths[0], 0.7f);
		// From here on each line pins the first version that carries a part. The parts follow one
		// another in the chunk, so a gate that is off by one would also shift whatever is read
		// after it; the empty log at the end rules out a refusal for that reason.
		EXPECT_EQ(pxAnim->Speed, v >= 2 ? 3.0f : 0.0f) << v;
		EXPECT_EQ(pxAnim->NumberOfAnimationFlags, v >= 5 ? 1 : 0) << v;
		EXPECT_EQ(pxAnim->m_pxBB != nullptr, v >= 7) << v;
		EXPECT_EQ(pxAnim->m_fLoopPoint, v >= 8 ? 0.5f : 0.0f) << v;
		EXPECT_EQ(pxAnim->m_iNumberOfAnimationSounds, v >= 9 ? 1 : 0) << v;
	}
	EXPECT_EQ(m_xLoad.LoadLog(), "");
}

TEST_F(Kelvo_Chunk_HierarchyTest, KeyBlocksCountTheMovementBoneButBoneLengthsDoNot)
{
	// Twenty bones plus a movement track make 21 key blocks but only 20 bone lengths. A reader
	// that used one count for both would start or end a table at the wrong byte.
	Writer_ChunkHierarchy::Anim xAnim = Tool_HierarchySamples::Clip("twenty", 20, 2);
	xAnim.m_bMovement = true;
	xAnim.m_axTracks.push_back({{{0.0f, kxChunkHierarchyIdentity, Kelvo_Vector_3(0, 0, 0)}, {1.0f, kxChunkHierarchyIdentity, Kelvo_Vector_3(5, 0, 0)}}, false});
	for (int b = 0; b < 20; ++b)
		xAnim.m_afBoneLengths.push_back(0.1f * f32(b + 1));
	// A bone without keys still has its constant-offset byte in version 3.
	xAnim.m_axTracks[3].m_axKeys.clear();
	Tool_ChunkWriter xFile;
	Writer_ChunkHierarchy::WriteAnim(xFile, 3, xAnim);
	m_xLoad.Load(xFile);
	const Kelvo_Hierarchy_Anim* pxAnim = Anim("twenty");
	ASSERT_NE(pxAnim, nullptr) << m_xLoad.LoadLog();
	EXPECT_EQ(pxAnim->GetNumberOfTracks(), 21);
	EXPECT_EQ(pxAnim->GetNumberOfKeyFrames(3), 0);
	// Track 4 is checked because it comes straight after the empty track: if the constant-offset
	// byte of track 3 were not consumed, this count would be read one byte too early.
	EXPECT_EQ(pxAnim->GetNumberOfKeyFrames(4), 2);
	// The last length is 0.1 * 20 = 2, which only comes out right if the table starts where the
	// 21st key block ends.
	EXPECT_EQ(pxAnim->BoneLengths[19], 2.0f);
	Kelvo_Vector_3 xOffset;
	ASSERT_TRUE(pxAnim->GetMovementOffset(nullptr, 1.0f, &xOffset, nullptr, false));
	EXPECT_EQ(xOffset, Kelvo_Vector_3(5, 0, 0));
}

TEST_F(Kelvo_Chunk_HierarchyTest, LoopPointsAreClampedToTheClip)
{
	// Loop points are fractions, so 1.5 is cut to 1 although the clip lasts 2 seconds, and -0.2
	// becomes 0. NaN compares false with everything, so a plain pair of range checks would let it
	// through; it has to end up as 0.
	const f32 afStored[] = {1.5f, -0.2f, 0.25f, NAN};
	const f32 afKept[] = {1.0f, 0.0f, 0.25f, 0.0f};
	Tool_ChunkWriter xFile;
	for (int i = 0; i < 4; ++i)
	{
		Writer_ChunkHierarchy::Anim xAnim = FullAnim(("loop" + std::to_string(i)).c_str());
		xAnim.m_fLoopPoint = afStored[i];
		// Versions 8 (plain) and 2 (compressed) are the first of their kinds to carry a loop
		// point. The "c" prefix keeps the names apart, as both kinds share one store and the
		// second would otherwise be dropped as a duplicate.
		Writer_ChunkHierarchy::WriteAnim(xFile, 8, xAnim);
		xAnim.m_xName = "cloop" + std::to_string(i);
		Writer_ChunkHierarchy::WriteCompressedAnim(xFile, 2, false, xAnim);
	}
	m_xLoad.Load(xFile);
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(Anim(("loop" + std::to_string(i)).c_str())->m_fLoopPoint, afKept[i]) << i;
		EXPECT_EQ(Anim(("cloop" + std::to_string(i)).c_str())->m_fLoopPoint, afKept[i]) << i;
	}
}

TEST_F(Kelvo_Chunk_HierarchyTest, CompressedAnimationsOfEveryVersionAndBothBoneTables)
{
	for (s32 v = 0; v <= 5; ++v)
		for (const bool bOldTable : {false, true})
		{
			const std::string xName = "packed" + std::to_string(v) + (bOldTable ? "old" : "");
			Writer_ChunkHierarchy::Anim xAnim = FullAnim(xName.c_str());
			// The two shared-delta settings are tied to the table type in opposite directions, so
			// each is seen both on and off, and a reader that mixed the two flags up would fail in
			// either pass.
			xAnim.m_bSharedDeltaPos = bOldTable;
			xAnim.m_bSharedDeltaOrient = !bOldTable;
			Tool_ChunkWriter xFile;
			Writer_ChunkHierarchy::WriteCompressedAnim(xFile, v, bOldTable, xAnim);
			m_xLoad.Load(xFile);
			const Kelvo_Hierarchy_Anim* pxAnim = Anim(xName.c_str());
			ASSERT_NE(pxAnim, nullptr) << xName << m_xLoad.LoadLog();
			ASSERT_TRUE(pxAnim->IsCompressed());
			// Two tracks of two keys each; the compressed totals include the movement track.
			EXPECT_EQ(pxAnim->m_uTotalNumberOfCompressedKeyFrames, 4u);
			EXPECT_EQ(pxAnim->m_uTotalNumberOfCompressedBoneOffsets, 4u);
			EXPECT_EQ(pxAnim->m_bSharedAnimDeltaPos, bOldTable) << "flag 0x200";
			EXPECT_EQ(pxAnim->m_bSharedAnimDeltaOrient, !bOldTable) << "flag 0x400";
			EXPECT_EQ(pxAnim->Speed, 3.0f);
			EXPECT_EQ(pxAnim->Direction, 0.25f);
			EXPECT_EQ(pxAnim->NumberOfAnimationFlags, 1);
			EXPECT_EQ(pxAnim->m_pxBB != nullptr, v >= 1) << xName;
			EXPECT_EQ(pxAnim->m_fLoopPoint, v >= 2 ? 0.5f : 0.0f) << xName;
			EXPECT_EQ(pxAnim->m_iNumberOfAnimationSounds, v >= 3 ? 1 : 0) << xName;
			// Old keys (below version 5) are converted: the quarter turn samples back within their steps.
			Kelvo_Quat xQuat;
			pxAnim->GetRelativeBonePosition(0, 1.0f, nullptr, &xQuat);
			// Compressed orientations are stored in steps and do not come back exactly. Converted
			// old keys are allowed twice the error of version 5 keys.
			EXPECT_TRUE(Test_Near(xQuat, Kelvo_Quat(0, 0.70710678f, 0, 0.70710678f), v < 5 ? 4e-3f : 2e-3f)) << xName;
			EXPECT_NEAR(SampleY(*pxAnim, 0, 0.5f), 2.0f, 1e-4f);
		}
	Tool_ChunkWriter xFile;
	Writer_ChunkHierarchy::WriteCompressedAnim(xFile, 6, false, FullAnim("packed6"));
	m_xLoad.Load(xFile);
	// One version past the last that is read. The refusal line carries no name, unlike those for
	// chunks whose contents are bad.
	EXPECT_EQ(Anim("packed6"), nullptr);
	EXPECT_NE(m_xLoad.LoadLog().find("chunk HCAN refused: version 6 (0 to 5 are read)"), std::string::npos);
}

// An old-table entry without keys is stored as zeros; the 16-bit table keeps what it says.
TEST_F(Kelvo_Chunk_HierarchyTest, AnOldBoneEntryWithoutKeysBecomesZeros)
{
	Writer_ChunkHierarchy::Anim xAnim = FullAnim("old");
	xAnim.m_bMovement = false;
	xAnim.m_axTracks[1].m_axKeys.clear();
	// Bones 1 and 2 both lack keys, and with no movement bone all three tracks are bones, hence
	// the three lengths. Bone 0 owns keys 0 and 1, so the table written for bone 1 says its first
	// key would be 2. The test tells the two tables apart by whether that 2 survives.
	xAnim.m_axTracks.push_back(xAnim.m_axTracks[1]);
	xAnim.m_afBoneLengths.assign(3, 0.7f);
	Tool_ChunkWriter xFile;
	Writer_ChunkHierarchy::WriteCompressedAnim(xFile, 4, true, xAnim);
	xAnim.m_xName = "new";
	Writer_ChunkHierarchy::WriteCompressedAnim(xFile, 4, false, xAnim);
	m_xLoad.Load(xFile);
	ASSERT_NE(Anim("old"), nullptr);
	ASSERT_NE(Anim("new"), nullptr);
	const Kelvo_Hierarchy_Bone& rxOld = Anim("old")->m_pxCompressedBoneData[1];
	const Kelvo_Hierarchy_Bone& rxNew = Anim("new")->m_pxCompressedBoneData[1];
	EXPECT_EQ(rxOld.m_usFirstKeyFrameIndex, 0);
	EXPECT_EQ(rxOld.m_usFirstBoneOffsetIndex, 0);
	EXPECT_EQ(rxNew.m_usFirstKeyFrameIndex, 2);
	EXPECT_EQ(rxNew.m_usFirstBoneOffsetIndex, 2);
}

TEST_F(Kelvo_Chunk_HierarchyTest, DuplicatesKeepTheFirstCopyAndOnlyPlainAnimationsWarn)
{
	Tool_ChunkWriter xFile;
	Writer_ChunkHierarchy::Anim xWalk = FullAnim("walk");
	Writer_ChunkHierarchy::WriteAnim(xFile, 14, xWalk);
	// The later copy gets another duration, so the checks can tell which of the two was kept.
	xWalk.m_fDuration = 5.0f;
	xWalk.m_xName = "Walk";
	Writer_ChunkHierarchy::WriteAnim(xFile, 14, xWalk);
	xWalk.m_xName = "old_walk";
	Writer_ChunkHierarchy::WriteAnim(xFile, 5, xWalk);
	Writer_ChunkHierarchy::WriteAnim(xFile, 5, xWalk);
	xWalk.m_xName = "packed";
	Writer_ChunkHierarchy::WriteCompressedAnim(xFile, 5, false, xWalk);
	xWalk.m_fDuration = 9.0f;
	Writer_ChunkHierarchy::WriteCompressedAnim(xFile, 5, false, xWalk);
	xWalk.m_xName = Writer_ChunkHierarchy::NameWithHash("x", Kelvo_GetHashID("packed"));
	// A plain animation under a name made to have the same hash as "packed". It meets a compressed
	// one already in the store, so the duplicate rule works across both kinds.
	Writer_ChunkHierarchy::WriteAnim(xFile, 14, xWalk);
	Writer_ChunkHierarchy::WriteSkin(xFile, SmallSkin("Chars\\Hero", 9, 0));
	// The same skin name with the other slash and other case must count as a duplicate. The 7
	// vertices would show if the second one had replaced the first.
	Writer_ChunkHierarchy::Skin xSecond = SmallSkin("chars/hero", 9, 0);
	xSecond.m_iVertices = 7;
	Writer_ChunkHierarchy::WriteSkin(xFile, xSecond);
	const std::string xOutput = m_xLoad.Load(xFile);

	EXPECT_EQ(Anim("walk")->Duration, 2.0f);
	EXPECT_EQ(Anim("packed")->Duration, 5.0f);
	EXPECT_EQ(Skin("CHARS/HERO")->NumberOfVertices, 2);
	EXPECT_NE(xOutput.find("WARNING: Loading File 'unknown' Anim 'Walk' already loaded.\n"), std::string::npos) << xOutput;
	EXPECT_NE(xOutput.find("WARNING: Anim \"old_walk\" already loaded.\n"), std::string::npos);
	const std::string xCollision = "WARNING: Loading File 'unknown' Anim '" + Writer_ChunkHierarchy::NameWithHash("x", Kelvo_GetHashID("packed"));
	EXPECT_NE(xOutput.find(xCollision), std::string::npos) << "a name of the same hash is the same animation";
	size_t uWarnings = 0;
	for (size_t u = xOutput.find("WARNING"); u != std::string::npos; u = xOutput.find("WARNING", u + 1))
		++uWarnings;
	// Exactly three: "Walk", "old_walk" and the hash collision. The repeated compressed animation
	// and the repeated skin are dropped silently. The warnings go to the program's output, and the
	// load log stays empty.
	EXPECT_EQ(uWarnings, 3u);
	EXPECT_EQ(m_xLoad.LoadLog(), "");
}

TEST_F(Kelvo_Chunk_HierarchyTest, AnOldHeadsNameWithoutATerminatorKeeps127Characters)
{
	Writer_ChunkHierarchy::Anim xAnim = FullAnim("");
	// 130 characters overfill the fixed name field, leaving no terminator inside it. The reader
	// keeps 127 and ends the name itself, and the hash must be taken from the cut name, or the
	// lookup below would miss.
	xAnim.m_xName = std::string(130, 'n');
	Tool_ChunkWriter xFile;
	Writer_ChunkHierarchy::WriteAnim(xFile, 5, xAnim);
	m_xLoad.Load(xFile);
	const Kelvo_Hierarchy_Anim* pxAnim = Anim(std::string(127, 'n').c_str());
	ASSERT_NE(pxAnim, nullptr);
	EXPECT_EQ(pxAnim->Name.LengthInCharacters, 127u);
}

// Bad chunks: each refused with its line, nothing entered, and the loading goes on.
struct BadCase
{
	const char* m_szWhat;
	std::function<void(Tool_ChunkWriter&)> m_fnWrite;
	// Searched for as a part of the log, so it may leave out the beginning of the line. The log is
	// searched from its start, so a new case needs a text that no earlier case has already put
	// there.
	const char* m_szLine;
	const char* m_szName; // what must not be in the store ("" for nothing to check)
	bool m_bSkin;
};

// uOffset counts from the chunk's start, and the body begins at 16, after the header. For the flag
// intervals of a version 5 animation, the sum 16 + 264 + 2 * 69 steps over the header, the fixed
// head and the two tracks; a track takes 69 bytes, which are a count (4), the constant-offset byte
// (1) and two keys of 32. The patch overwrites four bytes and moves nothing, so the chunk must be
// written first.
void Patch(Tool_ChunkWriter& rxFile, u32 uChunkStart, u32 uOffset, u32 uValue) { rxFile.PatchU32(uChunkStart + uOffset, uValue); }

// A chunk written whole, then cut short by uCut bytes, its size lowered to match.
std::vector<u8> Cut(const std::function<void(Tool_ChunkWriter&)>& fnWrite, u32 uCut)
{
	Tool_ChunkWriter xFile;
	fnWrite(xFile);
	std::vector<u8> aucFile = xFile.Data();
	// fnWrite must write a single chunk: the cut is taken from the end of the file, and the size
	// below is taken as everything after the 8-byte file header.
	aucFile.erase(aucFile.end() - uCut, aucFile.end());
	const u32 uSize = u32(aucFile.size() - 8);
	for (int i = 0; i < 4; ++i)
		aucFile[12 + i] = u8(uSize >> (24 - 8 * i));
	// The terminator goes on after the size is set, so that it is not counted as part of the
	// chunk.
	aucFile.insert(aucFile.end(), 4, 0);
	return aucFile;
}

Writer_ChunkHierarchy::Skin HeroOf(s32 iBones)
{
	Writer_ChunkHierarchy::Skin xSkin = SmallSkin("s", 9, 0);
	xSkin.m_iVertices = 0;
	// Going up adds bones that hang from the root and have no mirror partner; going down to 1
	// keeps the root alone. A one-letter name takes four bytes with its padding, which fixes the
	// offsets patched in the cases below.
	xSkin.m_axBones.resize(size_t(iBones), {0, Kelvo_Vector_3(0, 0, 0), kxChunkHierarchyIdentity, -1, {}});
	return xSkin;
}

// The skin "s" at file offset 8: its bone count at 28, parents from 36, mirror partners after the
// rest frames.
const BadCase s_axBadCases[] = {
	{"no bones", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(1)); Patch(f, 8, 20, 0); },
	 "chunk HSKN \"s\" refused: 0 bones (a skin has 1 to 45)", "s", true},
	{"46 bones", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(46)); }, "refused: 46 bones (a skin has 1 to 45)", "s", true},
	{"negative vertices", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3)); Patch(f, 8, 16, 0xFFFFFFFF); },
	 "refused: -1 vertices run past the chunk", "s", true},
	{"vertices past the chunk", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3)); Patch(f, 8, 16, 1000); },
	 "refused: 1000 vertices run past the chunk", "s", true},
	{"bones past the chunk", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3)); Patch(f, 8, 20, 40); },
	 "refused: its 40 bones run past the chunk", "s", true},
	{"a bone its own parent", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3)); Patch(f, 8, 32, 1); },
	 "refused: bone 1 has parent 1", "s", true},
	{"a parent after its child", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3)); Patch(f, 8, 32, 2); },
	 "refused: bone 1 has parent 2", "s", true},
	{"a bone without a parent", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3)); Patch(f, 8, 36, 0xFFFFFFFF); },
	 "refused: bone 2 has parent -1", "s", true},
	{"a root with a parent", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3)); Patch(f, 8, 28, 2); },
	 "refused: bone 0 has parent 2", "s", true},
	{"a mirror partner outside", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3)); Patch(f, 8, 40 + 84 + 4, 3); },
	 "refused: bone 1 has mirror partner 3", "s", true},
	{"a negative mirror partner", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3)); Patch(f, 8, 40 + 84, 0x80000000); },
	 "refused: bone 0 has mirror partner -2147483648", "s", true},
	{"a bad section mesh",
	 [](Tool_ChunkWriter& f)
	 {
		 Writer_ChunkHierarchy::Skin xSkin = SmallSkin("s", 9, 0x1);
		 xSkin.m_iVertices = 0;
		 // Vertex 9 of a mesh with three. The fault lies in a nested part, and the skin as a whole
		 // must be refused for it.
		 xSkin.m_axBones[0].m_xSectionMesh->m_axPolys[0].m_ausVertex[1] = 9;
		 Writer_ChunkHierarchy::WriteSkin(f, xSkin);
	 },
	 "refused: the collision mesh of bone 0 is bad", "s", true},
	{"a marker on no bone",
	 [](Tool_ChunkWriter& f)
	 {
		 Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3));
		 Writer_ChunkHierarchy::Marker xMarker;
		 // One past the last bone, as the skin has bones 0 to 2.
		 xMarker.m_iBone = 3;
		 xMarker.m_xName = "tip";
		 Writer_ChunkHierarchy::WriteMarkerPoints(f, "s", {xMarker});
	 },
	 "chunk HMPT \"s\" refused: marker \"tip\" names bone 3", "", true},
	{"a negative marker count",
	 [](Tool_ChunkWriter& f)
	 {
		 Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3));
		 // The skin's chunk comes first here, so the patch needs the place where the second chunk
		 // begins and not 8.
		 const u32 uStart = f.Position();
		 Writer_ChunkHierarchy::WriteMarkerPoints(f, "s", {Writer_ChunkHierarchy::Marker()});
		 Patch(f, uStart, 16, 0xFFFFFFFE);
	 },
	 "chunk HMPT \"s\" refused: -2 markers run past the chunk", "", true},
	{"markers of a skin not loaded", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteMarkerPoints(f, "ghost", {}); },
	 "chunk HMPT \"ghost\" refused: its skin is not loaded", "", true},
	{"sounds past the chunk",
	 [](Tool_ChunkWriter& f)
	 {
		 Writer_ChunkHierarchy::WriteSkin(f, HeroOf(3));
		 const u32 uStart = f.Position();
		 Writer_ChunkHierarchy::WriteSounds(f, 4, false, "s", {Writer_ChunkHierarchy::Sound()});
		 // The count says two definitions while the bytes of only one follow.
		 Patch(f, uStart, 16, 2);
	 },
	 "chunk HSND \"s\" refused: 2 sound definitions run past the chunk", "", true},
	{"an animation of no bones",
	 [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteAnim(f, 14, FullAnim("a")); Patch(f, 8, 16, 0); },
	 "chunk HANM \"a\" refused: 0 bones (an animation has at least one)", "a", false},
	{"an animation of a negative bone count",
	 [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteAnim(f, 14, FullAnim("a")); Patch(f, 8, 16, 0xFFFFFFFB); },
	 "refused: -5 bones (an animation has at least one)", "a", false},
	{"keys past the chunk", [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteAnim(f, 14, FullAnim("a")); Patch(f, 8, 28, 0x10000000); },
	 "chunk HANM \"a\" refused: the keys of bone 0 run past the chunk", "a", false},
	{"flag intervals past the chunk",
	 [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteAnim(f, 5, FullAnim("a")); Patch(f, 8, 16 + 264 + 2 * 69 + 8 + 4, 99); },
	 "refused: its flag intervals run past the chunk", "a", false},
	{"a compressed animation without keys",
	 [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteCompressedAnim(f, 5, false, FullAnim("a")); Patch(f, 8, 32, 0); },
	 "chunk HCAN \"a\" refused: it has no keys", "a", false},
	{"a compressed animation of no bones",
	 [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteCompressedAnim(f, 5, false, FullAnim("a")); Patch(f, 8, 16, 0); },
	 "chunk HCAN \"a\" refused: 0 bones", "a", false},
	{"a bone's keys past the total",
	 [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteCompressedAnim(f, 5, false, FullAnim("a")); Patch(f, 8, 48, 0x00030002); },
	 "refused: bone 0 reads keys 2+3 and offsets 0+2 of 4 and 4", "a", false},
	{"a bone's offsets past the total",
	 [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteCompressedAnim(f, 5, true, FullAnim("a")); Patch(f, 8, 76, 3); },
	 "refused: bone 1 reads keys 2+2 and offsets 3+2 of 4 and 4", "a", false},
	{"a constant offset past the total",
	 [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteCompressedAnim(f, 5, false, FullAnim("a")); Patch(f, 8, 60, 0x00010004); },
	 "refused: bone 1 reads keys 2+2 and offsets 4+1 of 4 and 4", "a", false},
	{"keys and offsets past the chunk",
	 [](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteCompressedAnim(f, 5, false, FullAnim("a")); Patch(f, 8, 36, 0xFFFFFFFF); },
	 "refused: 4 keys and 4294967295 offsets run past the chunk", "a", false},
};

// The compressed cases patch the bone table, which starts at 48. The newer table has 16-bit
// fields, so 0x00030002 sets bone 0 to three keys from index 2, and 2 + 3 is beyond the 4 keys
// there are. The old table has 32-bit fields, 16 bytes for each bone, so 76 is the last field of
// bone 1, its first offset.
TEST_F(Kelvo_Chunk_HierarchyTest, BadChunksAreRefusedWithALineAndLeaveNothing)
{
	for (const BadCase& rxCase : s_axBadCases)
	{
		Tool_ChunkWriter xFile;
		rxCase.m_fnWrite(xFile);
		m_xLoad.Load(xFile);
		EXPECT_NE(m_xLoad.LoadLog().find(rxCase.m_szLine), std::string::npos) << rxCase.m_szWhat << "\n" << m_xLoad.LoadLog();
		// Cases with an empty name load a good skin or none at all and then a bad chunk for it, so
		// there is nothing that must be absent from the store.
		if (rxCase.m_szName[0])
		{
			EXPECT_TRUE(rxCase.m_bSkin ? !Skin(rxCase.m_szName) : !Anim(rxCase.m_szName)) << rxCase.m_szWhat;
		}
		// The cases reuse the names "s" and "a". Without the reset, something left in the store
		// would make the next chunk a duplicate, to be dropped before its fault is found.
		Kelvo_Animation_System::Reset();
	}
}

TEST_F(Kelvo_Chunk_HierarchyTest, ChunksCutShortAreRefusedWhereverTheyEnd)
{
	const std::function<void(Tool_ChunkWriter&)> afnChunks[] = {
		[](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkin(f, SmallSkin("s", 9, 0x1 | 0x2 | 0x4)); },
		[](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSkinLOD(f, "s", "lod", 2, 1.0f); },
		[](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteMarkerPoints(f, "s", {Writer_ChunkHierarchy::Marker(), Writer_ChunkHierarchy::Marker()}); },
		[](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSectionBBs(f, "s", std::vector<Writer_ChunkHierarchy::SectionBox>(3, {Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1), 0})); },
		[](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteSounds(f, 4, false, "s", {Writer_ChunkHierarchy::Sound(), Writer_ChunkHierarchy::Sound()}); },
		[](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteAnim(f, 14, FullAnim("a")); },
		[](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteAnim(f, 2, FullAnim("a")); },
		[](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteCompressedAnim(f, 5, false, FullAnim("a")); },
		[](Tool_ChunkWriter& f) { Writer_ChunkHierarchy::WriteCompressedAnim(f, 3, true, FullAnim("a")); },
	};
	Tool_ChunkWriter xSkin;
	// A whole skin for the other chunks to attach to. Without it they would be refused for a
	// missing owner, and the test would pass without the cut being noticed.
	Writer_ChunkHierarchy::WriteSkin(xSkin, SmallSkin("s", 9, 0));
	std::vector<u8> aucSkin = xSkin.Data();
	aucSkin.insert(aucSkin.end(), 4, 0);
	for (size_t c = 0; c < std::size(afnChunks); ++c)
		for (const u32 uCut : {1u, 3u, 4u, 9u, 30u})
		{
			// The first chunk is the skin itself; with "s" already loaded it would be dropped as a
			// duplicate.
			if (c != 0)
				m_xLoad.LoadBytes(aucSkin);
			const std::string xLogBefore = m_xLoad.LoadLog();
			m_xLoad.LoadBytes(Cut(afnChunks[c], uCut));
			// Only the lines added by this load are searched, since the log already holds refusals
			// from earlier rounds.
			const std::string xNew = m_xLoad.LoadLog().substr(xLogBefore.size());
			EXPECT_NE(xNew.find("refused"), std::string::npos) << "chunk " << c << " cut by " << uCut;
			const Kelvo_Hierarchy_Skin* pxSkin = Skin("s");
			if (c == 0)
			{
				EXPECT_EQ(pxSkin, nullptr);
			}
			else
			{
				ASSERT_NE(pxSkin, nullptr);
				// A refused chunk must leave its owner as it was, with nothing half filled: these
				// pointers stay null even when the cut falls in the last entry and the ones before
				// it could be read.
				EXPECT_EQ(pxSkin->m_pxNextLowerSkin, nullptr);
				EXPECT_EQ(pxSkin->MarkerPoint, nullptr);
				EXPECT_EQ(pxSkin->m_pxSectionBoundingBoxData, nullptr);
				EXPECT_EQ(pxSkin->m_pxSoundDefns, nullptr);
			}
			EXPECT_EQ(Anim("a"), nullptr);
			Kelvo_Animation_System::Reset();
		}
}
} // namespace
