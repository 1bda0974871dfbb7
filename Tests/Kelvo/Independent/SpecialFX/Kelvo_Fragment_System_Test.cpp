// The fragment types read from FRAG chunks (known hashes refused, the animated flag, bad counts, a
// full table and chunks read before the start-up refused) and their debris: pieces per entry and
// quantity at fixed or random places with the velocities the shared generator's draws give, the
// destroyed shape never spawned, an animated type spawning one animated fragment.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_HashTree.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Maths.h"
#include "Tools/Lib/Tool_FragmentChunkWriter.h"

namespace
{
typedef Kelvo_Fragment_System F;
typedef Tool_FragmentChunkWriter FW;
typedef Kelvo_Vector_3 V_FragmentSystem;

// One record serves both spawn hooks: pieces leave m_uAnim at 0, and animated fragments, whose
// hook is given no velocity, store a zero one.
struct Spawned
{
	u32 m_uHash, m_uAnim;
	V_FragmentSystem m_xPosition, m_xVelocity;
};
std::vector<Spawned> g_axPieces, g_axAnimated;

// Stands in for the spawn hook and keeps its arguments in call order, which the tests rely on to
// match pieces to draws. The orientation is dropped.
void RecordPiece(u32 uShape, const V_FragmentSystem& xPosition, const Kelvo_Matrix_3x3&, const V_FragmentSystem& xVelocity)
{
	g_axPieces.push_back({uShape, 0, xPosition, xVelocity});
}
void RecordAnimated(u32 uSkin, u32 uAnim, const V_FragmentSystem& xPosition, const Kelvo_Matrix_3x3&)
{
	g_axAnimated.push_back({uSkin, uAnim, xPosition, V_FragmentSystem(0, 0, 0)});
}

// The system is static, so every test shares its table and hooks. The fixture swaps the hooks for
// the recorders and puts the real ones back afterwards.
class Kelvo_Fragment_SystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		F::Initialise();
		F::s_pfnSpawnPiece = RecordPiece;
		F::s_pfnSpawnAnimated = RecordAnimated;
		g_axPieces.clear();
		g_axAnimated.clear();
	}
	// Ends with the system started and empty for whatever test runs next. Shutdown must stand a
	// second call in a row, because one test has already shut the system down itself.
	void TearDown() override
	{
		F::s_pfnSpawnPiece = F::SpawnEntityFragment;
		F::s_pfnSpawnAnimated = F::SpawnAnimatedFragment;
		F::Shutdown();
		F::Initialise();
	}
	// Builds a one-chunk file in memory and returns the loader's verdict. A non-zero iCountPatch
	// overwrites the entry count after writing, so the count can disagree with the entries that
	// follow; 0 means no patch.
	bool Load(u32 uHash, u32 uFlags, const std::vector<Tool_FragmentEntry>& axEntries, s32 iCountPatch = 0)
	{
		Tool_ChunkWriter xFile;
		FW::Write(xFile, uHash, uFlags, axEntries);
		xFile.Terminator();
		if (iCountPatch)
			xFile.PatchU32(8 + 16 + 4, u32(iCountPatch));
		return m_xDisc.LoadChunkFile("levels/frag.wii", xFile.Data());
	}

	Test_Disc m_xDisc;
};

Tool_FragmentEntry Entry(u32 uShape, u32 uFlags, s32 iQuantity, V_FragmentSystem xAt = V_FragmentSystem(0, 0, 0))
{
	Tool_FragmentEntry xEntry;
	xEntry.m_uShapeHash = uShape;
	xEntry.m_afPosition[0] = xAt.x;
	xEntry.m_afPosition[1] = xAt.y;
	xEntry.m_afPosition[2] = xAt.z;
	xEntry.m_uFlags = uFlags;
	xEntry.m_iQuantity = iQuantity;
	return xEntry;
}

// Turns +x to -z, so an entry at (1, 0, 0) about a centre of (10, 0, 0) lands at (10, 0, -1).
const Kelvo_Matrix_3x3 kxQuarterTurn(0, 0, 1, 0, 1, 0, -1, 0, 0); // about y
} // namespace

TEST_F(Kelvo_Fragment_SystemTest, FRAGChunksMakeTypesOnce)
{
	ASSERT_TRUE(Load(0xAA, 0, {Entry(0x11, FW::kuFixedPlace, 3, V_FragmentSystem(1, 2, 3)), Entry(0x22, FW::kuDestroyedShape, 1)}));
	const Kelvo_FragmentType* pxType = F::GetFragmentType(0xAA);
	ASSERT_NE(pxType, nullptr);
	ASSERT_EQ(pxType->m_iNumberOfFragments, 2);
	EXPECT_EQ(pxType->m_pxFragments[0].m_uShapeHash, 0x11u);
	EXPECT_EQ(pxType->m_pxFragments[0].m_xPosition, V_FragmentSystem(1, 2, 3));
	EXPECT_EQ(pxType->m_pxFragments[0].m_iQuantity, 3);
	EXPECT_FALSE(pxType->m_bAnimatedFragment);
	EXPECT_EQ(F::GetDestroyedShapeHash(0xAA), 0x22u);

	// The second chunk differs in both flag and entries, so an overwrite of the first type would
	// show.
	EXPECT_TRUE(Load(0xAA, FW::kuAnimated, {})) << "a known hash is refused without a log line";
	EXPECT_EQ(F::GetFragmentType(0xAA), pxType);
	EXPECT_FALSE(pxType->m_bAnimatedFragment) << "the first definition stays";
	EXPECT_EQ(F::s_iNumberOfFragmentTypes, 1);

	ASSERT_TRUE(Load(0xBB, FW::kuAnimated, {}));
	EXPECT_TRUE(F::GetFragmentType(0xBB)->m_bAnimatedFragment);
	EXPECT_EQ(F::GetFragmentType(0xBB)->m_pxFragments, nullptr) << "no entries, no array";
	// 0 answers both for a type without a destroyed shape and for an unknown hash.
	EXPECT_EQ(F::GetDestroyedShapeHash(0xBB), 0u);
	EXPECT_EQ(F::GetDestroyedShapeHash(0xCC), 0u);
	EXPECT_EQ(F::GetFragmentType(0xCC), nullptr);

	F::Reset();
	EXPECT_EQ(F::GetFragmentType(0xAA), nullptr);
	EXPECT_EQ(F::s_iNumberOfFragmentTypes, 0);
	// 0xBB came second before the reset; now it comes first and takes slot 0.
	ASSERT_TRUE(Load(0xBB, 0, {}));
	EXPECT_EQ(F::s_pxFragmentTree->GetIndex(0xBB), 0) << "slots are handed out from 0 again";
}

TEST_F(Kelvo_Fragment_SystemTest, BadCountsAndAFullTableAreRefused)
{
	// The chunk holds one entry: -1 is negative, 2 is one more than the data, and 0x7FFFFFFF times
	// an entry's size does not fit in 32 bits. The hash stays the same on purpose: had a refused
	// load registered it, the next would count as a known hash and return true.
	for (s32 iCount : {-1, 2, 0x7FFFFFFF})
	{
		SCOPED_TRACE(iCount);
		EXPECT_FALSE(Load(0xAA, 0, {Entry(1, 0, 1)}, iCount));
		EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\frag.wii: chunk FRAG refused: ", {"do not fit", " at offset "}));
		EXPECT_EQ(F::GetFragmentType(0xAA), nullptr) << "no type left behind";
	}
	// The hashes must differ, as a repeated one returns true without filling a slot. All 100 fit
	// only if the refused loads above used none.
	for (u32 i = 0; i < u32(F::kiMaxFragmentTypes); ++i)
		ASSERT_TRUE(Load(1000 + i, 0, {Entry(1, 0, 1)}));
	EXPECT_FALSE(Load(5000, 0, {Entry(1, 0, 1)})) << "the 101st type";
	EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\frag.wii: chunk FRAG refused: ", {"past the 100 types"}));
	EXPECT_EQ(F::GetFragmentType(5000), nullptr);
	EXPECT_EQ(F::s_iNumberOfFragmentTypes, 100);
	EXPECT_NE(F::GetFragmentType(1099), nullptr);

	F::Shutdown();
	EXPECT_FALSE(Load(0xAA, 0, {Entry(1, 0, 1)})) << "no tree before the start-up";
	EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\frag.wii: chunk FRAG refused: type 0x000000AA: ", {"not initialised"}));
}

TEST_F(Kelvo_Fragment_SystemTest, PiecesTakeTheirPlacesAndVelocitiesFromTheDraws)
{
	Kelvo_FragmentType xType(0xAA);
	Kelvo_Fragment axEntries[3];
	axEntries[0].m_uShapeHash = 0x11;
	axEntries[0].m_uFlags = Kelvo_Fragment::kuFixedPlace;
	axEntries[0].m_xPosition = V_FragmentSystem(1, 0, 0);
	axEntries[0].m_iQuantity = 3;
	axEntries[1].m_uShapeHash = 0x22;
	axEntries[1].m_uFlags = Kelvo_Fragment::kuDestroyedShape;
	// Flags and quantity keep their defaults, which must mean a random place and one piece.
	axEntries[2].m_uShapeHash = 0x33; // a random place
	xType.m_pxFragments = axEntries;
	xType.m_iNumberOfFragments = 3;
	const V_FragmentSystem P(10, 0, 0);
	const f32 s = 0.5f;

	// Without an impact: outwards from the centre, jittered, doubled by the strength, turned by M.
	Kelvo_RandomGenerator xDraws = Kelvo_Random::s_xSharedGenerator;
	xType.GenerateFragments(P, kxQuarterTurn, nullptr, nullptr, s);
	xType.m_pxFragments = nullptr; // the entries are the test's
	ASSERT_EQ(g_axPieces.size(), 4u) << "three at the fixed place, one random, none of the destroyed shape";
	// Replays the generator from the copy taken before the call, so the draws must come in the
	// order the system makes them: x, y, z. x and y are drawn in their own initialisers because
	// the order of evaluating constructor arguments is unspecified. A draw of 0.25 gives -0.15.
	auto Jitter = [&] {
		const f32 x = -0.3f + 0.6f * xDraws.NextUnit(), y = -0.3f + 0.6f * xDraws.NextUnit();
		return V_FragmentSystem(x, y, -0.3f + 0.6f * xDraws.NextUnit());
	};
	for (u32 i = 0; i < 3; ++i)
	{
		EXPECT_EQ(g_axPieces[i].m_uHash, 0x11u);
		EXPECT_TRUE(Test_Near(g_axPieces[i].m_xPosition, V_FragmentSystem(10, 0, -1), 1e-5f)) << "P + M L";
		// (1, 0, 0) already has length 1, so it is its own direction; 2 x 0.5 leaves the sum
		// unscaled.
		const V_FragmentSystem D = (V_FragmentSystem(1, 0, 0) + Jitter()) * (2.0f * s);
		EXPECT_TRUE(Test_Near(g_axPieces[i].m_xVelocity, D * kxQuarterTurn, 1e-5f)) << i;
	}
	EXPECT_NE(g_axPieces[0].m_xVelocity, g_axPieces[1].m_xVelocity) << "each its own velocity";
	// A fixed piece uses three draws, all for its jitter, so these follow the first nine. The
	// destroyed shape between the two entries must draw nothing.
	const f32 x = -0.2f + 0.4f * xDraws.NextUnit(), y = -0.2f + 0.4f * xDraws.NextUnit(), z = -0.2f + 0.4f * xDraws.NextUnit();
	V_FragmentSystem L(x, y, z);
	EXPECT_TRUE(Test_Near(g_axPieces[3].m_xPosition, P + L * kxQuarterTurn, 1e-5f)) << "near the centre without a box";
	// The raw offset gives the place, its unit vector the direction: (0.1, 0, 0) lies 0.1 from the
	// centre but pushes along (1, 0, 0).
	L.Normalise();
	EXPECT_TRUE(Test_Near(g_axPieces[3].m_xVelocity, ((L + Jitter()) * (2.0f * s)) * kxQuarterTurn, 1e-5f));
}

TEST_F(Kelvo_Fragment_SystemTest, BoxImpactOriginAndAnimatedTypes)
{
	Kelvo_FragmentType xType(0xAA);
	Kelvo_Fragment xEntry;
	xEntry.m_uShapeHash = 0x44;
	xEntry.m_iQuantity = 20;
	xType.m_pxFragments = &xEntry;
	xType.m_iNumberOfFragments = 1;
	// Starts at y = 2, so a piece placed within 0.2 of the centre, as happens without a box, would
	// fail the test.
	const Kelvo_Bounding_Box xBox(-1, 1, 2, 3, -0.5f, 0.5f);
	const V_FragmentSystem xImpact(0, 5, 0);
	const Kelvo_Matrix_3x3 I(1, 0, 0, 0, 1, 0, 0, 0, 1);
	xType.GenerateFragments(V_FragmentSystem(0, 0, 0), I, &xBox, &xImpact, 2.0f);
	ASSERT_EQ(g_axPieces.size(), 20u);
	for (const Spawned& rxPiece : g_axPieces)
	{
		EXPECT_TRUE(xBox.Contains(rxPiece.m_xPosition)) << "inside the box";
		// With an impact the push is neither jittered nor doubled: straight up would give (0, 5 +
		// 2, 0).
		EXPECT_NEAR((rxPiece.m_xVelocity - xImpact).Magnitude(), 2.0f, 1e-4f) << "the impact plus a push of the strength";
	}

	// A piece exactly at the centre, without an impact, flies along -y before the jitter.
	g_axPieces.clear();
	xEntry.m_uFlags = Kelvo_Fragment::kuFixedPlace;
	xEntry.m_iQuantity = 5;
	xType.GenerateFragments(V_FragmentSystem(0, 0, 0), I, nullptr, nullptr, 1.0f);
	for (const Spawned& rxPiece : g_axPieces)
	{
		// (0, -1, 0) with a jitter of up to 0.3 per axis, times 2 x 1: y from -2.6 to -1.4, x
		// within 0.6 of 0.
		EXPECT_LE(rxPiece.m_xVelocity.y, -1.4f);
		EXPECT_GE(rxPiece.m_xVelocity.y, -2.6f);
		EXPECT_LE(std::fabs(rxPiece.m_xVelocity.x), 0.6f);
	}

	// An animated type: one animated fragment named by its hash, whatever its entries.
	g_axPieces.clear();
	xType.m_bAnimatedFragment = true;
	xType.GenerateFragments(V_FragmentSystem(1, 2, 3), I, &xBox, nullptr, 1.0f);
	// xEntry is a local of the test, so the type must let go of it before it is destroyed.
	xType.m_pxFragments = nullptr;
	EXPECT_TRUE(g_axPieces.empty());
	ASSERT_EQ(g_axAnimated.size(), 1u);
	EXPECT_EQ(g_axAnimated[0].m_uHash, 0xAAu);
	EXPECT_EQ(g_axAnimated[0].m_uAnim, 0xAAu);
	EXPECT_EQ(g_axAnimated[0].m_xPosition, V_FragmentSystem(1, 2, 3));

	// An instance without a shape, or with one the registry does not hold, spawns nothing.
	Kelvo_Shape_Instance xInstance;
	F::GenerateFragments(xInstance, nullptr, 0.01f);
	xInstance.m_uShapeHashID = 0x9999;
	F::GenerateFragments(xInstance, nullptr, 0.01f);
	// The one record is left from the animated case above.
	EXPECT_EQ(g_axAnimated.size(), 1u);
	EXPECT_TRUE(g_axPieces.empty());
}
