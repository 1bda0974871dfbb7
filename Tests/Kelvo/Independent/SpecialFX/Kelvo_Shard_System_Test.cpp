// The shard effects: the creator's grid (at most 64 shards), the step cadence of 0.04 s of unscaled
// time, falling under gravity with the edges kept, coming to rest, the fade that follows the first
// shard, the finished effect's handle released by the draw, and resets.
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard_System.h"

namespace
{
typedef Kelvo_Shard_System Shards;
typedef Kelvo_Vector_3 V_ShardSystem;

class Kelvo_Shard_SystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Shards::Initialise();
		Kelvo_Timers::s_fGameTimeScale = 1.0f;
		m_xDesc.m_axCorners[0] = V_ShardSystem(-1, -1, 5);
		m_xDesc.m_axCorners[1] = V_ShardSystem(1, -1, 5);
		m_xDesc.m_axCorners[2] = V_ShardSystem(1, 1, 5);
		m_xDesc.m_axCorners[3] = V_ShardSystem(-1, 1, 5);
	}
	void TearDown() override
	{
		Shards::Shutdown();
		Kelvo_Timers::s_fGameTime = m_fSavedTime;
		Kelvo_Timers::s_fGameTimeScale = m_fSavedScale;
	}
	// Frames of the given game time: the update, then the draw (which releases finished handles).
	static void Frames(u32 uCount, f32 fTime)
	{
		Kelvo_Timers::s_fGameTime = fTime;
		for (u32 i = 0; i < uCount; ++i)
		{
			Shards::Update();
			Shards::Render();
		}
	}

	Kelvo_Shard_EffectDesc m_xDesc;
	f32 m_fSavedTime = Kelvo_Timers::s_fGameTime, m_fSavedScale = Kelvo_Timers::s_fGameTimeScale;
};
} // namespace

TEST_F(Kelvo_Shard_SystemTest, TheCreatorSplitsTheQuadIntoAtMost64Shards)
{
	m_xDesc.m_uColumns = 3;
	m_xDesc.m_uRows = 2;
	const int iHandle = Shards::CreateEffect(m_xDesc);
	ASSERT_EQ(iHandle, 0);
	Kelvo_Shard_Effect* pxEffect = Shards::GetEffect(iHandle);
	ASSERT_EQ(pxEffect->m_iNumberOfActiveShards, 12);
	EXPECT_EQ(Shards::s_iNumberOfActiveShards, 12);
	const Kelvo_Shard& rxFirst = *pxEffect->m_apxShards[0];
	EXPECT_EQ(rxFirst.m_axVertices[0], V_ShardSystem(-1, -1, 5));
	EXPECT_TRUE(std::fabs(rxFirst.m_axVertices[1].x - (-1.0f + 2.0f / 3.0f)) < 1e-5f);
	EXPECT_NEAR(rxFirst.m_afU[1], 1.0f / 3.0f, 1e-5f);
	EXPECT_NEAR(rxFirst.m_afEdgeLengths[0], 2.0f / 3.0f, 1e-5f) << "rest lengths from the corners";
	EXPECT_NEAR(rxFirst.m_afEdgeLengths[1], 1.0f, 1e-5f);

	m_xDesc.m_uColumns = m_xDesc.m_uRows = 6; // 72 triangles
	const int iFull = Shards::CreateEffect(m_xDesc);
	EXPECT_EQ(iFull, 1);
	EXPECT_EQ(Shards::GetEffect(iFull)->m_iNumberOfActiveShards, 64) << "a full effect drops the rest";
	EXPECT_EQ(Shards::s_iNumberOfActiveShards, 76);

	Shards::Reset();
	EXPECT_EQ(Shards::s_iNumberOfActiveShards, 0);
	EXPECT_EQ(Shards::GetEffect(0), nullptr);
	EXPECT_EQ(Shards::CreateEffect(m_xDesc), 0) << "handles from 0 after a reset";
}

TEST_F(Kelvo_Shard_SystemTest, ItStepsEvery0_04SecondsOfUnscaledTime)
{
	m_xDesc.m_fLifeTime = 10.0f;
	Kelvo_Shard_Effect* pxEffect = Shards::GetEffect(Shards::CreateEffect(m_xDesc));
	const f32 fLife = pxEffect->m_apxShards[0]->m_fLifeTimeRemaining;
	Frames(2, 1.0f / 60.0f);
	EXPECT_EQ(pxEffect->m_apxShards[0]->m_fLifeTimeRemaining, fLife) << "two 60 Hz frames are not a step";
	EXPECT_NEAR(pxEffect->m_fTimeSinceLastUpdate, 2.0f / 60.0f, 1e-6f);
	Frames(1, 1.0f / 60.0f);
	EXPECT_NEAR(pxEffect->m_apxShards[0]->m_fLifeTimeRemaining, fLife - 0.05f, 1e-5f) << "the third takes the 0.05 s gathered";
	EXPECT_EQ(pxEffect->m_fTimeSinceLastUpdate, 0.0f);

	// At half speed a step needs 0.02 s of game time.
	Kelvo_Timers::s_fGameTimeScale = 0.5f;
	Frames(1, 0.025f);
	EXPECT_NEAR(pxEffect->m_apxShards[0]->m_fLifeTimeRemaining, fLife - 0.075f, 1e-5f);
	Frames(1, 0.0f);
	EXPECT_NEAR(pxEffect->m_apxShards[0]->m_fLifeTimeRemaining, fLife - 0.075f, 1e-5f) << "no time, no step";
}

TEST_F(Kelvo_Shard_SystemTest, ShardsFallKeepTheirEdgesAndComeToRest)
{
	m_xDesc.m_fLifeTime = 10.0f;
	m_xDesc.m_fStartSpeed = 3.0f;
	Kelvo_Shard_Effect* pxEffect = Shards::GetEffect(Shards::CreateEffect(m_xDesc));
	Kelvo_Shard& rxShard = *pxEffect->m_apxShards[0];
	auto Centre = [](const Kelvo_Shard& rx) { return (rx.m_axVertices[0] + rx.m_axVertices[1] + rx.m_axVertices[2]) * (1.0f / 3.0f); };
	const V_ShardSystem xStart = Centre(rxShard);
	const V_ShardSystem xStartVelocity = rxShard.m_axVelocities[0];
	ASSERT_GT(xStartVelocity.Magnitude(), 0.1f);
	Frames(1, 0.05f);
	// The corners moved by their common velocity; the edge corrections move pairs of corners by
	// opposite amounts and leave the centre where the velocity took it.
	const V_ShardSystem xMoved = Centre(rxShard) - (xStart + xStartVelocity * 0.05f);
	EXPECT_LT(xMoved.Magnitude(), 1e-4f);
	for (u32 k = 0; k < 3; ++k)
		EXPECT_NEAR((rxShard.m_axVertices[(k + 1) % 3] - rxShard.m_axVertices[k]).Magnitude(), rxShard.m_afEdgeLengths[k], 0.01f) << k;
	EXPECT_TRUE(pxEffect->m_xBB.Contains(rxShard.m_axVertices[2]));

	// Still shards (no start speed) fall one step of 0.04 s and then are slow enough to rest.
	Shards::Reset();
	m_xDesc.m_fStartSpeed = 0.0f;
	pxEffect = Shards::GetEffect(Shards::CreateEffect(m_xDesc));
	Kelvo_Shard& rxStill = *pxEffect->m_apxShards[0];
	Frames(1, 0.04f);
	EXPECT_NEAR(rxStill.m_axVelocities[0].y, 13.0f * 0.04f, 1e-5f) << "the first step only gains speed";
	Frames(1, 0.04f);
	EXPECT_GT(rxStill.m_fTimeToStayStill, 9.0f) << "at rest for the rest of its life";
	const V_ShardSystem xRested = rxStill.m_axVertices[1];
	Frames(10, 0.04f);
	EXPECT_EQ(rxStill.m_axVertices[1], xRested);
}

TEST_F(Kelvo_Shard_SystemTest, TheFadeFollowsTheFirstShardAndAFinishedEffectIsReleased)
{
	m_xDesc.m_fLifeTime = 1.0f;
	m_xDesc.m_fLifeJitter = 0.0f;
	m_xDesc.m_fAlphaOutTime = 0.5f;
	m_xDesc.m_fTimeToStayStill = 5.0f;
	const int iHandle = Shards::CreateEffect(m_xDesc);
	Kelvo_Shard_Effect* pxEffect = Shards::GetEffect(iHandle);
	pxEffect->m_apxShards[1]->m_fLifeTimeRemaining = 5.0f; // the second outlives the first
	Frames(1, 0.4f);
	EXPECT_EQ(pxEffect->m_fAlpha, 0.0f);
	Frames(1, 0.2f);
	EXPECT_NEAR(pxEffect->m_fAlpha, (0.5f - 0.4f) / 0.5f, 1e-5f) << "the first shard's life below the fade time";
	Frames(1, 0.45f);
	ASSERT_EQ(pxEffect->m_iNumberOfActiveShards, 1) << "the first died; the second moved into its place";
	EXPECT_EQ(Shards::s_iNumberOfActiveShards, 1);
	EXPECT_NEAR(pxEffect->m_fAlpha, 0.2f, 1e-5f) << "the shard now in front is above the fade time: the fade holds";

	Kelvo_Timers::s_fGameTime = 4.0f;
	Shards::Update();
	EXPECT_TRUE(pxEffect->IsFinished());
	EXPECT_EQ(Shards::s_iNumberOfActiveShards, 0);
	EXPECT_EQ(Shards::s_pxShardPool->GetHeadOfPoolList(), nullptr) << "the emptied node is freed";
	ASSERT_NE(Shards::GetEffect(iHandle), nullptr);
	Shards::Render();
	EXPECT_EQ(Shards::GetEffect(iHandle), nullptr) << "released by the same frame's draw";
	Shards::Update(); // nothing left to update
}
