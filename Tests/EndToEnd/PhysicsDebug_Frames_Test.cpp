// The physics debug drawing end to end, in process: the world render's level with a static world of
// its own (room A's floor and a block standing on it), bodies made through physics-object handles and
// stepped by the world's update, and the in-game render pass drawing with "Physics.Render",
// "Physics.RenderBroadphaseBBs" and "Physics.RenderEnvCaches" on. The frames are compared with golden
// pictures, and the lines that reach the render front end are counted body by body.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

struct Line
{
	V m_xStart, m_xEnd;
	u32 m_uColour;
};
std::vector<Line> g_axLines;

Body& BodyOf(const Kelvo_Physics_Object* px) { return *px->m_pxRigidBodyInstance; }
// A dynamic body's colour: magenta asleep, red awake.
u32 DynamicColour(const Kelvo_Physics_Object* px) { return BodyOf(px).m_bAsleep ? 0xFFFF00FF : 0xFFFF0000; }

void Record(const V& rxStart, const V& rxEnd, u32 uColour) { g_axLines.push_back({rxStart, rxEnd, uColour}); }

constexpr u32 kuWhite = 0xFFFFFFFF, kuCacheBox = 0xFFFF8921, kuContact = 0xFFFFFF00, kuCachedEdge = 0xFFFF00FF;

class PhysicsDebug_Frames : public Test_WorldFrames
{
protected:
	// The count lines print with the demo disc's atlas.
	PhysicsDebug_Frames()
	{
		const std::filesystem::path xAtlas = m_xDisc.HostPath("graphics/tools/font.tpl");
		std::filesystem::create_directories(xAtlas.parent_path());
		std::filesystem::copy_file(std::string(Test_BinaryDir()) + "/disc/graphics/tools/font.tpl", xAtlas,
								   std::filesystem::copy_options::overwrite_existing);
		Kelvo_DebugText::Initialise();
		Kelvo_Physics_System::Initialise();
		Kelvo_Physics_System::Reset();
		Kelvo_Render::s_pfnLineRecorder = Record;
	}
	~PhysicsDebug_Frames() override
	{
		Kelvo_Render::s_pfnLineRecorder = nullptr;
		for (Kelvo_Physics_Object* px : m_apxObjects)
			Kelvo_Physics_Object::Destroy(px);
		Kelvo_Physics_System::Reset();
		Kelvo_Physics_System::Shutdown();
		Kelvo_Physics_System::s_bDisplayDebugInfo = false;
		Kelvo_Physics_System::s_bDisplayDebugBroadphaseBBs = Kelvo_Physics_System::s_bDisplayDebugEnvCaches = false;
		Kelvo_DebugText::Shutdown();
		Kelvo_Timers::s_fGameTime = 0.0f;
	}
	// The level with room A's floor and a block 2 m square and 0.4 m high at x 6 to 8, z 6 to 8 as its
	// static collision world.
	void Load()
	{
		LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals,
				  [](Tool_ChunkWriter& rxFile)
				  {
					  Tool_PhysicsEnvironmentWriter xWorld;
					  xWorld.AddFloor(0, 10, 0, 10, 0.0f);
					  xWorld.AddStep(6, 8, 6, 8, -0.4f, 0.0f);
					  xWorld.Write(rxFile);
				  });
	}
	Kelvo_Physics_Object* Make(KELVO_PHYSICS_OBJECT_TYPE eType, const Kelvo_Collision_Box& rxShape, const V& xAt)
	{
		Kelvo_Physics_Object* px = Kelvo_Physics_Object::Create(eType);
		px->SetCollisionObject(&rxShape);
		px->TeleportTo(xAt);
		if (eType != KELVO_PHYSICS_OBJECT_STATIC)
			px->WakeUp();
		m_apxObjects.push_back(px);
		return px;
	}
	static void Steps(u32 uSteps)
	{
		for (u32 i = 0; i < uSteps; ++i)
		{
			Kelvo_Timers::s_fGameTime = Kelvo_Physics_System::GetTimeSlice();
			Kelvo_Physics_System::Update();
		}
	}
	static bool CacheIsEmpty(const Body& rxBody)
	{
		return rxBody.m_xEnvironmentCache.m_xCacheBoundingBox.MinX > rxBody.m_xEnvironmentCache.m_xCacheBoundingBox.MaxX;
	}
	// The lines a body's drawing gives: its test box, its cache's box unless the cache is empty, its
	// shape, four a contact, one a cached edge.
	static u32 LinesOf(const Body& rxBody)
	{
		u32 uLines = CacheIsEmpty(rxBody) ? 12 : 24;
		if (rxBody.m_eCollisionProxy == COLLISION_PROXY_SPHERE || rxBody.m_eCollisionProxy == COLLISION_PROXY_SPHERESTACK)
			uLines += Kelvo_Physics_SphereGroup(rxBody).GetNumberOfSpheres() * (7 * 16 + 16 * 8);
		else
			uLines += 12;
		for (const Kelvo_Physics_ContactCluster* px = rxBody.m_xContactClusterList.GetFirstCluster(); px;
			 px = px->GetNextCluster())
			uLines += 4 * px->GetNumberOfContacts();
		for (const Kelvo_Physics_EnvironmentCache_Edge* px = rxBody.m_xEnvironmentCache.GetEdgeList(); px; px = px->m_pxNext)
			++uLines;
		return uLines;
	}
	// The frame, and the recorded lines checked body by body in drawing order (the dynamic list, newest
	// first, then the static list): the two boxes, the shape in the colour given, then the contacts and
	// the cached edges.
	Test_Picture DrawAndCount(const std::vector<std::pair<const Body*, u32>>& axBodies)
	{
		g_axLines.clear();
		const Test_Picture xFrame = Frame();
		size_t uAt = 0;
		for (const auto& [pxBody, uColour] : axBodies)
		{
			const u32 uLines = LinesOf(*pxBody);
			EXPECT_LE(uAt + uLines, g_axLines.size());
			if (uAt + uLines > g_axLines.size())
				break;
			const u32 uBoxes = CacheIsEmpty(*pxBody) ? 12 : 24;
			EXPECT_EQ(g_axLines[uAt].m_uColour, kuWhite) << std::hex << uColour;
			EXPECT_EQ(g_axLines[uAt + 12].m_uColour, uBoxes == 24 ? kuCacheBox : uColour) << std::hex << uColour;
			EXPECT_EQ(g_axLines[uAt + uBoxes].m_uColour, uColour) << std::hex << uColour;
			u32 uContactLines = 0, uEdgeLines = 0;
			for (size_t i = uAt + uBoxes; i < uAt + uLines; ++i)
			{
				uContactLines += g_axLines[i].m_uColour == kuContact && uColour != kuContact;
				uEdgeLines += g_axLines[i].m_uColour == kuCachedEdge && uColour != kuCachedEdge;
			}
			EXPECT_EQ(g_axLines[uAt + uLines - 1].m_uColour,
					  uEdgeLines ? kuCachedEdge : (uContactLines ? kuContact : uColour));
			uAt += uLines;
		}
		EXPECT_EQ(uAt, g_axLines.size());
		return xFrame;
	}

	std::vector<Kelvo_Physics_Object*> m_apxObjects;
	const Kelvo_Collision_Box m_xCube = Kelvo_Collision_Box(-0.4f, 0.4f, -0.4f, 0.4f, -0.4f, 0.4f);
	const Kelvo_Collision_Box m_xBlock = Kelvo_Collision_Box(-0.9f, 0.9f, -0.2f, 0.2f, -0.9f, 0.9f);
	const Kelvo_Collision_Box m_xTall = Kelvo_Collision_Box(-0.3f, 0.3f, -0.9f, 0.9f, -0.3f, 0.3f);
};

// From room A's south end: a static body (green) on the block, 10 cm in from its rim (the block is in
// the static world only, so the body shows where it stands), an actor (yellow), a box that fell onto the block and sleeps
// there (magenta; its cache flushed, so no cache box), a body standing as a sphere (its ellipsoid),
// and a box falling (red) beside the block; then the same box just landed, awake, with its contacts
// and the block's rim edge in its cache.
TEST_F(PhysicsDebug_Frames, BodiesTheirBoxesContactsAndCachedEdgesDrawInTheirStateColours)
{
	Load();
	AddPlayer(0).m_xEye = V(5.0f, -1.8f, 1.0f);
	ASSERT_TRUE(Test_Render::Console("Physics.Render 1"));
	ASSERT_TRUE(Test_Render::Console("Physics.RenderBroadphaseBBs 1"));
	ASSERT_TRUE(Test_Render::Console("Physics.RenderEnvCaches 1"));
	Kelvo_Physics_Object* pxStatic = Make(KELVO_PHYSICS_OBJECT_STATIC, m_xBlock, V(7.0f, -0.2f, 7.0f));
	Kelvo_Physics_Object* pxActor = Make(KELVO_PHYSICS_OBJECT_ACTOR, m_xTall, V(2.6f, -0.9f, 5.5f));
	Kelvo_Physics_Object* pxSleeper = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(7.2f, -1.5f, 7.0f));
	Kelvo_Physics_Object* pxBall = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(4.0f, -0.4f, 5.0f));
	pxBall->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_SPHERE);
	for (u32 i = 0; i < 400 && !pxSleeper->IsAsleep(); ++i)
		Steps(1);
	ASSERT_TRUE(pxSleeper->IsAsleep());
	Kelvo_Physics_Object* pxFalling = Make(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V(5.55f, -2.6f, 7.0f));
	Steps(3);
	ASSERT_FALSE(pxFalling->IsAsleep());

	const auto Bodies = [&]() -> std::vector<std::pair<const Body*, u32>>
	{
		return {{&BodyOf(pxFalling), 0xFFFF0000},
				{&BodyOf(pxBall), DynamicColour(pxBall)},
				{&BodyOf(pxSleeper), 0xFFFF00FF},
				{&BodyOf(pxActor), 0xFFFFFF00},
				{&BodyOf(pxStatic), 0xFF00FF00}};
	};
	const Test_Picture xFalling = DrawAndCount(Bodies());
	EXPECT_TRUE(Test_MatchesGolden("physics_debug_bodies", xFalling));

	for (u32 i = 0; i < 200 && !BodyOf(pxFalling).m_xContactClusterList.GetFirstCluster(); ++i)
		Steps(1);
	ASSERT_NE(BodyOf(pxFalling).m_xContactClusterList.GetFirstCluster(), nullptr) << "landed";
	ASSERT_FALSE(pxFalling->IsAsleep());
	ASSERT_NE(BodyOf(pxFalling).m_xEnvironmentCache.GetEdgeList(), nullptr) << "beside the block's rim";
	const Test_Picture xLanded = DrawAndCount(Bodies());
	EXPECT_TRUE(Test_MatchesGolden("physics_debug_landed", xLanded));
}
} // namespace
