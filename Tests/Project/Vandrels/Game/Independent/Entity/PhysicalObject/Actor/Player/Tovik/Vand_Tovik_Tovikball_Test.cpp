// The soft ball's particles: its spring and face tables, the carry and relaxation, the bulge and the
// squash near the ground, the collision rays against a wall, the floor point, a zero time step, the
// bones they pose and where the skin is drawn, and a ball model of too few bones.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Tween.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_Tovik_Tovikball.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"
#include "Tools/Lib/Tool_TovikballWorlds.h"

namespace
{
typedef Vand_Tovik_Tovikball Ball;
typedef Kelvo_Vector_3 V;
typedef Tool_HierarchyWriter H;
constexpr u32 N = Ball::kuNumParticles;
constexpr u32 kuBallTovikGuid = 2000;
const Kelvo_Matrix_3x3 kxUnturned(1, 0, 0, 0, 1, 0, 0, 0, 1);

// A ball skeleton of the radius with as many bones as asked (at most 43): the root at the centre and
// the ball points.
void WriteBallSkin(Tool_ChunkWriter& rxOut, const char* szName, u32 uBones)
{
	H::Skin xSkin;
	xSkin.m_xName = szName;
	xSkin.m_axBones.push_back(H::Bone{});
	for (const V& rx : Tool_ModelMeshWriter::BallPoints(0.4f))
		if (xSkin.m_axBones.size() < uBones)
			xSkin.m_axBones.push_back({0, rx, Kelvo_Quat(0, 0, 0, 1), -1, {}});
	H::WriteSkin(rxOut, xSkin);
}

// The posing fixture: the root's bind position 0.1 above the skin's origin, bone 5 turned a quarter
// about Y at rest and bone 42 hung on bone 5 (at its ball point, relative to it).
const Kelvo_Quat kxBone5Bind(0.0f, 0.70710678f, 0.0f, 0.70710678f);
const V kxPosedRoot(0, -0.1f, 0);
void WritePosedBallSkin(Tool_ChunkWriter& rxOut)
{
	H::Skin xSkin;
	xSkin.m_xName = "posed_ball";
	xSkin.m_axBones.push_back({-1, kxPosedRoot, Kelvo_Quat(0, 0, 0, 1), -1, {}});
	const std::vector<V> axPoints = Tool_ModelMeshWriter::BallPoints(0.4f);
	for (const V& rx : axPoints)
		xSkin.m_axBones.push_back({0, rx, Kelvo_Quat(0, 0, 0, 1), -1, {}});
	xSkin.m_axBones[5].m_xQuat = kxBone5Bind;
	xSkin.m_axBones[42].m_iParent = 5;
	xSkin.m_axBones[42].m_xPosition = axPoints[41] - axPoints[4];
	H::WriteSkin(rxOut, xSkin);
}

class Vand_TovikSoftBall : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A floor at y = 0 (up is -y) and a wall at x = 0.5 facing -X, 2 m high; a wall at x = -0.5
		// facing away from the ball (-X).
		Tool_PhysicsEnvironmentWriter xWorld;
		xWorld.AddFloor(-5, 5, -5, 5, 0.0f);
		xWorld.AddWall(0.5f, 2.0f, 0.5f, -2.0f, -2.0f, 0.0f);
		xWorld.AddWall(-0.5f, 2.0f, -0.5f, -2.0f, -2.0f, 0.0f);
		ASSERT_TRUE(m_xWorld.Load(xWorld));
		Tool_ChunkWriter xFile;
		WriteBallSkin(xFile, "TovikBall", 43);
		WriteBallSkin(xFile, "short_ball", 42);
		WritePosedBallSkin(xFile);
		m_xSkins.Load(xFile);
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fGameTime = 1.0f / 60.0f;
		Ball::s_bUseEnvCache = true;
	}
	void TearDown() override
	{
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		Ball::s_bUseEnvCache = true;
		Ball::s_bRenderSkin = true;
	}

	Test_StaticWorld m_xWorld;
	Test_HierarchyLoad m_xSkins;
	f32 m_fSavedGameTime = 0.0f;
};
} // namespace

// 120 springs, each once; the 80 faces' edges are all springs; the twelve icosahedron corners have five
// neighbours, the other surface particles six, the root none; the rest lengths are the skin's.
TEST_F(Vand_TovikSoftBall, TheSpringAndFaceTablesAreTheSubdividedIcosahedron)
{
	std::set<std::pair<u8, u8>> xSprings;
	u32 auNeighbours[N] = {};
	for (const auto& aucEdge : Ball::g_aaucEdges)
	{
		ASSERT_LT(aucEdge[1], N);
		EXPECT_TRUE(xSprings.insert({std::min(aucEdge[0], aucEdge[1]), std::max(aucEdge[0], aucEdge[1])}).second);
		++auNeighbours[aucEdge[0]], ++auNeighbours[aucEdge[1]];
	}
	EXPECT_EQ(xSprings.size(), 120u);
	for (const auto& aucFace : Ball::g_aaucFaces)
		for (u32 e = 0; e < 3; ++e)
		{
			const u8 a = aucFace[e], b = aucFace[(e + 1) % 3];
			EXPECT_EQ(xSprings.count({std::min(a, b), std::max(a, b)}), 1u) << int(a) << "-" << int(b);
		}
	const std::set<u32> xCorners = {1, 8, 10, 12, 14, 16, 27, 29, 31, 33, 35, 42};
	EXPECT_EQ(auNeighbours[0], 0u);
	for (u32 p = 1; p < N; ++p)
		EXPECT_EQ(auNeighbours[p], xCorners.count(p) ? 5u : 6u) << p;
	Ball xBall(Kelvo_GetHashID("TovikBall"));
	ASSERT_TRUE(xBall.IsValid());
	EXPECT_EQ(xBall.m_fRadius, 0.8f);
	for (u32 s = 0; s < Ball::kuNumSprings; ++s)
	{
		EXPECT_GT(xBall.m_pxSpringLengths[s], 0.21f) << s;
		EXPECT_LT(xBall.m_pxSpringLengths[s], 0.25f) << s;
	}
}

// The first draw snaps the particles onto the rest shape at the place; high above the ground (no
// floor within 1.3 m) each later step closes three quarters of each particle's gap to its carried
// rest position, squash or not.
TEST_F(Vand_TovikSoftBall, HighAboveTheGroundEachStepClosesThreeQuartersOfTheGap)
{
	for (const f32 fSquash : {0.0f, 1.0f})
	{
		SCOPED_TRACE(fSquash);
		Ball xBall(Kelvo_GetHashID("TovikBall"));
		const V xHigh(0, -3, 0);
		xBall.Render(xHigh, kxUnturned, kuBallTovikGuid, fSquash);
		for (u32 i = 0; i < N; ++i)
			EXPECT_TRUE(Test_Near(xBall.m_xBones.m_pxWSPositions[i], xBall.m_xControl.m_pxPositions[i] + xHigh)) << i;
		const V xMoved = xHigh + V(0, 0, 0.4f);
		xBall.Render(xMoved, kxUnturned, kuBallTovikGuid, fSquash);
		EXPECT_FALSE(xBall.m_xDownwardLOS.m_bHitEnvironment);
		for (u32 i = 0; i < N; ++i)
		{
			const V xWas = xBall.m_xControl.m_pxPositions[i] + xHigh, xRest = xBall.m_xControl.m_pxPositions[i] + xMoved;
			EXPECT_TRUE(Test_Near(xBall.m_xBones.m_pxWSPositions[i], xWas + (xRest - xWas) * 0.75f, 1e-4f)) << i;
			EXPECT_TRUE(Test_Near(xBall.m_xBones.m_pxPositions[i], xBall.m_xBones.m_pxWSPositions[i] - xMoved, 1e-4f)) << i;
		}
	}
}

// Over flat ground the bulge pushes the lower particles out horizontally: 0.168 at 0.4 below the
// centre, about 0.111 at its height, none above 0.5 or straight below; the squash spreads each by
// half its horizontal offset times s and pulls it toward the centre's height. Without a ground hit
// neither applies. (A zero time slice leaves the springs out.)
TEST_F(Vand_TovikSoftBall, TheBulgeAndTheSquashNearTheGround)
{
	Ball xBall(Kelvo_GetHashID("TovikBall"));
	const V O(0, -0.6f, 0);
	xBall.Render(O, kxUnturned, kuBallTovikGuid, 0.0f);
	ASSERT_TRUE(xBall.m_xDownwardLOS.m_bHitEnvironment);
	const struct
	{
		V m_xOffset;
		f32 m_fSquash;
		V m_xForce;
	} axCases[] = {
		{V(0.3f, 0.4f, 0), 0.0f, V(0.168f, 0, 0)},
		{V(0, 0, 0.5f), 0.0f, V(0, 0, 0.2f * (1.0f - 1.0f / 2.25f))},
		{V(0.3f, -0.6f, 0), 0.0f, V(0, 0, 0)},
		{V(0, 0.4f, 0), 0.0f, V(0, 0, 0)},
		{V(0.3f, -0.6f, 0), 1.0f, V(0.15f, 0.3f, 0)},
		{V(0, 0.4f, 0.3f), 0.5f, V(0, -0.1f, 0.168f + 0.075f)},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(testing::Message() << rxCase.m_xOffset.x << " " << rxCase.m_xOffset.y << " " << rxCase.m_xOffset.z);
		xBall.ClearForces();
		for (u32 i = 0; i < N; ++i)
			xBall.m_xBones.m_pxWSPositions[i] = O + rxCase.m_xOffset;
		xBall.ApplyForces(0.0f, rxCase.m_fSquash);
		EXPECT_TRUE(Test_Near(xBall.m_xBones.m_pxForces[7], rxCase.m_xForce, 1e-4f));
		EXPECT_TRUE(Test_Near(xBall.m_xNormalOfGround, V(0, -1, 0)));
	}
	Ball xHigh(Kelvo_GetHashID("TovikBall"));
	xHigh.Render(V(0, -3, 0), kxUnturned, kuBallTovikGuid, 1.0f);
	xHigh.ClearForces();
	xHigh.m_xBones.m_pxWSPositions[7] = V(0.3f, -2.6f, 0);
	xHigh.ApplyForces(0.0f, 1.0f);
	EXPECT_TRUE(Test_Near(xHigh.m_xBones.m_pxForces[7], V(0, 0, 0)));
}

// A particle beyond the wall ends on the wall's surface on its ray from the collision origin, which
// sinks 0.1 with a full squash; a wall seen from behind stops nothing; the same without the cache
// through the world's line of sight.
TEST_F(Vand_TovikSoftBall, TheCollisionRaysStopAtTheWallsFront)
{
	for (const bool bCache : {true, false})
	{
		SCOPED_TRACE(bCache);
		Ball::s_bUseEnvCache = bCache;
		Ball xBall(Kelvo_GetHashID("TovikBall"));
		const V c(0, -1, 0);
		const struct
		{
			V m_xParticle;
			f32 m_fSquash;
			V m_xAfter;
		} axCases[] = {
			{V(0.8f, -1, 0), 0.0f, V(0.5f, -1, 0)},
			{V(0.8f, -1, 0.3f), 0.0f, V(0.5f, -1, 0.1875f)},
			{V(0.8f, -0.9f, 0), 1.0f, V(0.5f, -0.9f, 0)},
			{V(0.3f, -1, 0), 0.0f, V(0.3f, -1, 0)},
			{V(-0.8f, -1, 0), 0.0f, V(-0.8f, -1, 0)},
		};
		for (const auto& rxCase : axCases)
		{
			V axPositions[N];
			for (u32 i = 0; i < N; ++i)
				axPositions[i] = c;
			axPositions[5] = rxCase.m_xParticle;
			xBall.Collide(c, axPositions, rxCase.m_fSquash);
			EXPECT_TRUE(Test_Near(axPositions[5], rxCase.m_xAfter, 1e-4f))
				<< rxCase.m_xParticle.x << " " << rxCase.m_xParticle.y << " " << rxCase.m_xParticle.z;
		}
	}
}

// After a downward hit at 0.8 the floor point is the centre moved 0.8 straight down; a zero time
// slice draws without stepping (the particles stay where they were).
TEST_F(Vand_TovikSoftBall, TheFloorPointAndAZeroTimeStep)
{
	Ball xBall(Kelvo_GetHashID("TovikBall"));
	xBall.Render(V(1, -0.8f, 1), kxUnturned, kuBallTovikGuid, 0.0f);
	ASSERT_TRUE(xBall.m_xDownwardLOS.m_bHitEnvironment);
	EXPECT_NEAR(xBall.m_xDownwardLOS.m_fDistanceToIntersection, 0.8f, 1e-5f);
	EXPECT_TRUE(Test_Near(xBall.GetFloorPosition(), V(1, 0, 1)));
	V axBefore[N];
	for (u32 i = 0; i < N; ++i)
		axBefore[i] = xBall.m_xBones.m_pxWSPositions[i];
	Kelvo_Timers::s_fGameTime = 0.0f;
	xBall.Render(V(2, -0.8f, 1), kxUnturned, kuBallTovikGuid, 0.0f);
	for (u32 i = 0; i < N; ++i)
		EXPECT_EQ(xBall.m_xBones.m_pxWSPositions[i], axBefore[i]) << i;
	EXPECT_TRUE(Test_Near(xBall.GetFloorPosition(), V(1, 0, 1))) << "no new ray either";
}

// The particles pose the model's 43 bones: the root at its bind pose, each other bone at its particle
// (relative to the centre) with its bind rotation, carried by its parent's posed frame; the pose is
// this frame's. The skin is drawn with the character's orientation at the place less twice the root's
// bind position, 0.05 higher; with "TovikBall.RenderSkin" off it is posed but not drawn.
TEST_F(Vand_TovikSoftBall, TheParticlesPoseTheBonesAndTheSkinIsDrawnAboveThePlace)
{
	Ball xBall(Kelvo_GetHashID("posed_ball"));
	ASSERT_TRUE(xBall.IsValid());
	Kelvo_Animation& rxModel = *xBall.m_pxTovikballAnimation;
	const Kelvo_Hierarchy_Tween& rxStore = *rxModel.GetTweenStore();
	EXPECT_EQ(rxStore.GetNumberOfBones(), N);
	Kelvo_Matrix_3x3 xTurned;
	Kelvo_Quat(0.0f, 0.25881905f, 0.0f, 0.96592583f).ToMatrix(xTurned); // 30 degrees about Y
	const V p(1, -3, 2);
	xBall.Render(p, xTurned, kuBallTovikGuid, 0.0f);
	xBall.Render(p, xTurned, kuBallTovikGuid, 0.0f);
	const Kelvo_Hierarchy_Bone_RestFrame* pxPose = rxStore.m_pxPosition;
	ASSERT_NE(pxPose, nullptr);
	EXPECT_TRUE(Test_Near(pxPose[0].Position, kxPosedRoot));
	EXPECT_TRUE(Test_Near(pxPose[0].Quat, Kelvo_Quat(0, 0, 0, 1)));
	for (u32 j = 1; j < N; ++j)
	{
		if (j == 42)
			continue;
		// High above the floor the particles sit on their rest positions: the root's children are
		// posed at root + rest.
		EXPECT_TRUE(Test_Near(xBall.m_xBones.m_pxPositions[j], xBall.m_xControl.m_pxPositions[j], 1e-4f)) << j;
		EXPECT_TRUE(Test_Near(pxPose[j].Position, kxPosedRoot + xBall.m_xBones.m_pxPositions[j], 1e-5f)) << j;
		EXPECT_TRUE(Test_Near(pxPose[j].Quat, j == 5 ? kxBone5Bind : Kelvo_Quat(0, 0, 0, 1))) << j;
		EXPECT_TRUE(rxStore.IsBonePositionValid(j)) << j;
	}
	V xCarried;
	kxBone5Bind.RotateVector(xBall.m_xBones.m_pxPositions[42], xCarried);
	EXPECT_TRUE(Test_Near(pxPose[42].Position, pxPose[5].Position + xCarried, 1e-5f));
	EXPECT_TRUE(Test_Near(pxPose[42].Quat, kxBone5Bind));
	EXPECT_EQ(rxModel.m_uFrameOfLastBoneUpdate, Kelvo_Timers::s_uFrameNumber);
	EXPECT_TRUE(Test_Near(rxModel.m_xPosition, p - kxPosedRoot * 2.0f - V(0, 0.05f, 0)));
	EXPECT_TRUE(Test_Near(rxModel.m_xOrient, Kelvo_Quat(xTurned)));
	Ball::s_bRenderSkin = false;
	xBall.Render(p + V(1, 0, 0), xTurned, kuBallTovikGuid, 0.0f);
	EXPECT_TRUE(Test_Near(rxModel.m_xPosition, p - kxPosedRoot * 2.0f - V(0, 0.05f, 0))) << "not drawn";
	EXPECT_LT(pxPose[1].Position.x - kxPosedRoot.x - xBall.m_xControl.m_pxPositions[1].x, 0.0f)
		<< "still posed: the particles lag the move by a quarter";
}

namespace
{
std::vector<std::string> g_axRefusals_TovikTovikball;
void RecordRefusal_TovikTovikball(const char* sz) { g_axRefusals_TovikTovikball.push_back(sz); }
} // namespace

// A ball model of 42 bones, or none at all, makes no particles and draws nothing; the load log says so
// once.
TEST_F(Vand_TovikSoftBall, AModelOfTooFewBonesGivesNoBall)
{
	const Kelvo_LoadRefusal::OutputFunction pfnSaved = Kelvo_LoadRefusal::s_pfnOutput;
	Kelvo_LoadRefusal::s_pfnOutput = RecordRefusal_TovikTovikball;
	g_axRefusals_TovikTovikball.clear();
	Ball::s_bReportedTooFewBones = false;
	for (const u32 uModel : {Kelvo_GetHashID("short_ball"), Kelvo_GetHashID("no_such_ball")})
	{
		Ball xBall(uModel);
		EXPECT_FALSE(xBall.IsValid());
		xBall.Render(V(0, -1, 0), kxUnturned, kuBallTovikGuid, 0.0f);
		EXPECT_EQ(xBall.m_xBones.m_pxWSPositions, nullptr);
	}
	Kelvo_LoadRefusal::s_pfnOutput = pfnSaved;
	ASSERT_EQ(g_axRefusals_TovikTovikball.size(), 1u);
	EXPECT_NE(g_axRefusals_TovikTovikball[0].find("has 42 bones, fewer than the soft ball's 43"), std::string::npos) << g_axRefusals_TovikTovikball[0];
}

// Over the floor, wall and ledge level, with and without the environment cache: settled on the floor
// or on the ledge the floor point is on the surface below, and rolled against the wall no particle
// passes its face.
TEST_F(Vand_TovikSoftBall, OnTheFloorTheLedgeAndAgainstTheWall)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	Tool_TovikballWorlds::AddFloorWallAndLedge(xWorld);
	ASSERT_TRUE(m_xWorld.Load(xWorld));
	const f32 fWall = Tool_TovikballWorlds::kfWallX, fLedge = Tool_TovikballWorlds::kfLedgeTop;
	for (const bool bCache : {true, false})
	{
		SCOPED_TRACE(bCache);
		Ball::s_bUseEnvCache = bCache;
		const struct
		{
			V m_xAt;
			f32 m_fFloorY;
		} axCases[] = {{V(0, -0.4f, 0), 0.0f}, {V(-4, fLedge - 0.4f, 0), fLedge}, {V(fWall - 0.3f, -0.4f, 0), 0.0f}};
		for (const auto& rxCase : axCases)
		{
			Ball xBall(Kelvo_GetHashID("TovikBall"));
			for (u32 uFrame = 0; uFrame < 30; ++uFrame)
				xBall.Render(rxCase.m_xAt, kxUnturned, kuBallTovikGuid, 0.0f);
			EXPECT_TRUE(Test_Near(xBall.GetFloorPosition(), V(rxCase.m_xAt.x, rxCase.m_fFloorY, rxCase.m_xAt.z), 1e-4f))
				<< rxCase.m_xAt.x;
			for (u32 i = 1; i < N; ++i)
			{
				EXPECT_LE(xBall.m_xBones.m_pxWSPositions[i].x, fWall + 1e-4f) << i;
				EXPECT_LE(xBall.m_xBones.m_pxWSPositions[i].y, rxCase.m_fFloorY + 1e-4f) << i;
			}
		}
	}
}
