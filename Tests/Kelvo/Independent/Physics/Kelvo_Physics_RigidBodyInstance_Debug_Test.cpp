// A body's debug drawing, by the lines that reach the render front end's debug line: culling by view
// and distance (camera 0 made current), the two boxes under their console variables, the state
// colours, the shape by collision proxy, contacts and cached world edges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ContactCluster.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_PhysicsWorld.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_CollisionMeshWriter.h"

namespace
{
typedef Kelvo_Vector_3 V3;
typedef Kelvo_AVector3 AV;

struct Line
{
	V3 m_xStart, m_xEnd;
	u32 m_uColour;
};
std::vector<Line> g_axLines;

void Record(const V3& rxStart, const V3& rxEnd, u32 uColour) { g_axLines.push_back({rxStart, rxEnd, uColour}); }

constexpr u32 kuWhite = 0xFFFFFFFF, kuCacheBox = 0xFFFF8921, kuRed = 0xFFFF0000, kuYellow = 0xFFFFFF00,
			  kuMagenta = 0xFFFF00FF;

u32 CountColour(u32 uColour)
{
	u32 u = 0;
	for (const Line& rx : g_axLines)
		u += rx.m_uColour == uColour;
	return u;
}

class Kelvo_Physics_RigidBodyInstance_Debug : public Test_PhysicsWorld
{
protected:
	// Camera 0 at (0, -1, -10) looking along +z; camera 1 left current, as a split screen's second view
	// leaves it.
	Kelvo_Physics_RigidBodyInstance_Debug()
	{
		Test_PlaceCamera(1, V3(0, -1, -10), 3.1415927f, 0);
		Test_PlaceCamera(0, V3(0, -1, -10), 0.0f, 0);
		Kelvo_Camera::SetCameraIndex(1);
		Kelvo_Render::s_pfnLineRecorder = Record;
		g_axLines.clear();
	}
	~Kelvo_Physics_RigidBodyInstance_Debug() override
	{
		Kelvo_Render::s_pfnLineRecorder = nullptr;
		Kelvo_Physics_System::s_bDisplayDebugBroadphaseBBs = Kelvo_Physics_System::s_bDisplayDebugEnvCaches = false;
		Kelvo_Camera::s_axCameraStorage[1].m_bIsActive = false;
		Kelvo_Camera::SetCameraIndex(0);
	}
	static const Kelvo_Physics_RigidBodyInstance& Drawn(const Kelvo_Physics_Object* px)
	{
		g_axLines.clear();
		BodyOf(px).DebuggingRender();
		return BodyOf(px);
	}
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
};

// A body drawn with both boxes on: the test box in white, the cache box, then its 12 box edges; one
// farther than 50 m, or out of the view, draws nothing at all. Camera 0 is made current either way.
// An empty cache box is not drawn.
TEST_F(Kelvo_Physics_RigidBodyInstance_Debug, ABodyOutOfViewOrBeyondFiftyMetresDrawsNothing)
{
	Kelvo_Physics_System::s_bDisplayDebugBroadphaseBBs = Kelvo_Physics_System::s_bDisplayDebugEnvCaches = true;
	const struct
	{
		const char* m_szName;
		V3 m_xAt;
		u32 m_uLines;
	} axCases[] = {{"ahead", V3(0, -1, 0), 36},
				   {"ahead, its near side 49.5 m off", V3(0, -1, 40), 36},
				   {"ahead, its near side 50.5 m off", V3(0, -1, 41), 0},
				   {"behind", V3(0, -1, -20), 0},
				   {"beside the view", V3(30, -1, 0), 0}};
	for (const auto& c : axCases)
	{
		Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, c.m_xAt);
		BodyOf(px).m_xEnvironmentCache.Update(BodyOf(px).m_xBoundingBox, 0.1f);
		Kelvo_Camera::SetCameraIndex(1);
		Drawn(px);
		EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 0u) << c.m_szName;
		ASSERT_EQ(g_axLines.size(), c.m_uLines) << c.m_szName;
		if (c.m_uLines)
		{
			EXPECT_EQ(g_axLines[0].m_uColour, kuWhite) << c.m_szName;
			EXPECT_EQ(g_axLines[12].m_uColour, kuCacheBox) << c.m_szName;
			EXPECT_EQ(g_axLines[24].m_uColour, kuRed) << c.m_szName;
			EXPECT_EQ(CountColour(kuRed), 12u) << c.m_szName;
		}
		Kelvo_Physics_Object::Destroy(px);
	}
	// A body whose cache is empty (flushed when it fell asleep, say) has no cache box to draw.
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -1, 0));
	BodyOf(px).m_xEnvironmentCache.Flush();
	Drawn(px);
	EXPECT_EQ(g_axLines.size(), 24u);
	EXPECT_EQ(CountColour(kuCacheBox), 0u);
}

// The first state that applies gives the colour: ignored, static (even asleep), asleep, externally
// controlled, actor, and red for any other body.
TEST_F(Kelvo_Physics_RigidBodyInstance_Debug, TheColourIsTheFirstStateThatApplies)
{
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(0, -1, 0));
	Kelvo_Physics_RigidBodyInstance& rxBody = BodyOf(px);
	const struct
	{
		bool m_bIgnore, m_bStatic, m_bAsleep, m_bExternal, m_bActor;
		u32 m_uColour;
	} axCases[] = {{true, true, true, true, true, 0xFF00007F},	 {false, true, true, true, true, 0xFF00FF00},
				   {false, false, true, true, true, 0xFFFF00FF}, {false, false, false, true, true, 0xFF00FFFF},
				   {false, false, false, false, true, 0xFFFFFF00}, {false, false, false, false, false, 0xFFFF0000}};
	for (const auto& c : axCases)
	{
		rxBody.m_bIgnore = c.m_bIgnore;
		rxBody.m_bStatic = c.m_bStatic;
		rxBody.m_bAsleep = c.m_bAsleep;
		rxBody.m_bExternallyControlled = c.m_bExternal;
		rxBody.m_bActor = c.m_bActor;
		Drawn(px);
		ASSERT_EQ(g_axLines.size(), 12u);
		EXPECT_EQ(CountColour(c.m_uColour), 12u) << std::hex << c.m_uColour;
	}
	rxBody.m_bIgnore = rxBody.m_bStatic = rxBody.m_bExternallyControlled = rxBody.m_bActor = false;
}

// The shape by proxy: a box's 12 edges between its corners as they stand; a sphere's ellipsoid (1.1
// times its radius, 7 rings and 16 meridians of 16 and 8 lines) turned with the body; a sphere
// stack's ellipsoids; a polygonal body's mesh triangles placed in the world, or nothing without a mesh.
TEST_F(Kelvo_Physics_RigidBodyInstance_Debug, TheShapeIsDrawnByItsCollisionProxy)
{
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, Box(0.5f, 1.0f, 0.25f), V3(1, -2, 3));
	const Kelvo_Physics_RigidBodyInstance& rxBody = Drawn(px);
	ASSERT_EQ(g_axLines.size(), 12u);
	for (const Line& rx : g_axLines)
	{
		const V3 d = rx.m_xEnd - rx.m_xStart;
		EXPECT_TRUE(std::fabs(d.Magnitude() - 1.0f) < 1e-5f || std::fabs(d.Magnitude() - 2.0f) < 1e-5f ||
					std::fabs(d.Magnitude() - 0.5f) < 1e-5f);
		EXPECT_NEAR(std::fabs(rx.m_xStart.x - 1.0f), 0.5f, 1e-5f);
	}

	px->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_SPHERE);
	Drawn(px);
	ASSERT_EQ(g_axLines.size(), 7u * 16u + 16u * 8u);
	const AV xCentre = rxBody.m_xCentreOfMass;
	for (const Line& rx : g_axLines)
		EXPECT_NEAR((AV(rx.m_xStart) - xCentre).Magnitude(), 1.1f * 1.0f, 1e-5f) << "largest half extent 1, drawn at 1.1";

	px->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_SPHERESTACK);
	Drawn(px);
	const u32 uSpheres = Kelvo_Physics_SphereGroup(rxBody).GetNumberOfSpheres();
	EXPECT_GT(uSpheres, 1u);
	EXPECT_EQ(g_axLines.size(), uSpheres * 240u) << "an ellipsoid per sphere";

	px->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_POLYGONAL);
	Drawn(px);
	EXPECT_EQ(g_axLines.size(), 0u) << "a box has no mesh";

	// A mesh of one quad (two triangles) 1 m square under a polygonal body.
	Tool_CollisionMeshWriter::Mesh xMesh;
	xMesh.m_xBox = Kelvo_Bounding_Box(0, 1, 0, 0.1f, 0, 1);
	xMesh.m_axVertices = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1)};
	xMesh.m_axPolys = {{{0, 1, 2, 3}}};
	Tool_ChunkWriter xOut;
	Tool_CollisionMeshWriter::Write(xOut, xMesh);
	const Test_Written xBytes(xOut);
	Kelvo_BE_Cursor xCursor = xBytes.Cursor();
	Kelvo_CollisionMesh xQuad;
	ASSERT_TRUE(xQuad.ReadFromChunkStream(xCursor));
	Kelvo_Physics_Object* pxPlate = MakeObject(KELVO_PHYSICS_OBJECT_STATIC, xQuad, V3(2, -1, 0));
	pxPlate->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_POLYGONAL);
	Drawn(pxPlate);
	ASSERT_EQ(g_axLines.size(), 6u);
	EXPECT_EQ(CountColour(0xFF00FF00), 6u);
	EXPECT_TRUE(Test_Near(g_axLines[0].m_xStart, V3(2, -1, 0)));
	EXPECT_TRUE(Test_Near(g_axLines[0].m_xEnd, V3(3, -1, 0)));
	EXPECT_TRUE(Test_Near(g_axLines[1].m_xEnd, V3(3, -1, 1)));
}

// Contacts: per contact of each cluster a cross of three 0.05 lines and the normal's 0.1 line, in
// yellow; then each cached world edge between its vertices, in magenta. A polygonal body without a
// mesh draws only these.
TEST_F(Kelvo_Physics_RigidBodyInstance_Debug, ContactsAndCachedEdgesFollowTheShape)
{
	Tool_PhysicsEnvironmentWriter xWriter;
	xWriter.AddStep(-2, 2, -2, 2, -1.0f, 0.0f);
	ASSERT_TRUE(m_xWorld.Load(xWriter));
	Kelvo_Physics_Object* px = MakeObject(KELVO_PHYSICS_OBJECT_DYNAMIC, m_xCube, V3(1.5f, -1.5f, 0));
	Kelvo_Physics_RigidBodyInstance& rxBody = BodyOf(px);
	px->SetCollisionProxy(Kelvo_Physics_Object::COLLISION_PROXY_POLYGONAL);
	rxBody.m_xEnvironmentCache.Update(rxBody.m_xBoundingBox, 0.1f);
	u32 uEdges = 0;
	for (const Kelvo_Physics_EnvironmentCache_Edge* pxEdge = rxBody.m_xEnvironmentCache.GetEdgeList(); pxEdge;
		 pxEdge = pxEdge->m_pxNext)
		++uEdges;
	ASSERT_GT(uEdges, 0u) << "the step's rim at x = 2";
	Kelvo_Physics_ContactCluster* pxCluster = Kelvo_Physics_ContactCluster::Create();
	pxCluster->AddContactPosition(AV(1.5f, -1, 0), AV(0, -1, 0), 0.0f, rxBody.m_xCentreOfMass);
	pxCluster->AddContactPosition(AV(1.9f, -1, 0.4f), AV(0, -1, 0), 0.0f, rxBody.m_xCentreOfMass);
	rxBody.m_xContactClusterList.m_pxClusterHead = pxCluster;
	Drawn(px);
	ASSERT_EQ(g_axLines.size(), 2u * 4u + uEdges);
	EXPECT_TRUE(Test_Near(g_axLines[0].m_xStart, V3(1.475f, -1, 0)));
	EXPECT_TRUE(Test_Near(g_axLines[0].m_xEnd, V3(1.525f, -1, 0)));
	EXPECT_TRUE(Test_Near(g_axLines[3].m_xEnd, V3(1.5f, -1.1f, 0)));
	EXPECT_EQ(CountColour(kuYellow), 8u);
	EXPECT_EQ(CountColour(kuMagenta), uEdges);
	for (size_t i = 8; i < g_axLines.size(); ++i)
		EXPECT_NEAR(g_axLines[i].m_xStart.y, -1.0f, 1e-6f) << "on the step's top rim";
	rxBody.m_xContactClusterList.Reset();
}
} // namespace
