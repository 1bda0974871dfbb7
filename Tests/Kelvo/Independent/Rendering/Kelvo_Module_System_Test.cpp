// The module system over a small world loaded through the real loader (Test_WorldChunks): which
// modules each camera marks and draws, the view test, the queries by box and point, the culling lists,
// the links chunk's versions and counts, and the three chunks' bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_WorldChunks.h"

namespace
{
// Camera turns: looking along +Z (unturned), +X and -X; columns are the camera's X, Y (down), Z.
const Kelvo_Matrix_3x3 kxAlongZ(1, 0, 0, 0, 1, 0, 0, 0, 1);
const Kelvo_Matrix_3x3 kxAlongX(0, 0, 1, 0, 1, 0, -1, 0, 0);
const Kelvo_Matrix_3x3 kxAlongMinusX(0, 0, -1, 0, 1, 0, 1, 0, 0);

class Kelvo_ModuleTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Reset();
		Kelvo_Camera::SetCameraIndex(1);
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetToDefaults();
	}
	void TearDown() override
	{
		Reset();
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
		Kelvo_Camera::SetOrientation(kxAlongZ);
	}
	static void Reset()
	{
		Kelvo_Environment_System::Reset();
		Kelvo_Module_System::Reset();
		Handler().m_bUseModLinks = true;
		Handler().m_bUseFrustumCulling = true;
	}
	bool Load(const Tool_ChunkWriter& rxFile) { return m_xDisc.LoadChunkFile("envs/world.wii", rxFile.Data()); }
	bool LoadWorld(const std::vector<Tool_ModuleListChunkWriter::Module>& axModules = Test_WorldChunks::Rooms(),
				   const std::vector<std::vector<u32>>& aauLinks = Test_WorldChunks::Links())
	{
		Tool_ChunkWriter xFile;
		Test_WorldChunks::Write(xFile, axModules, aauLinks);
		return Load(xFile);
	}
	static Kelvo_Module_Handler& Handler() { return Kelvo_Module_System::s_xHandler; }
	// Camera 0 at p turned by o, then its update.
	static void Look(const Kelvo_Vector_3& p, const Kelvo_Matrix_3x3& o = kxAlongX)
	{
		Kelvo_Camera::SetPosition(p);
		Kelvo_Camera::SetOrientation(o);
		Kelvo_Module_System::Update(nullptr, nullptr);
	}
	// The modules whose byte has camera 0's bit, as a bit mask over module indexes.
	static u32 Marked(const u8* pucList)
	{
		u32 uMask = 0;
		for (s32 i = 0; i < Handler().NumberOfModules; ++i)
			uMask |= (pucList[i] & 1u) << i;
		return uMask;
	}
	static u32 Drawn() { return Marked(Handler().RenderList); }
	static u32 Linked() { return Marked(Handler().LinkedInList); }

	Test_Disc m_xDisc;
};

TEST_F(Kelvo_ModuleTest, TheCamerasModuleAndItsLinks)
{
	ASSERT_TRUE(LoadWorld()) << m_xDisc.LoadLog();
	ASSERT_TRUE(Handler().ModuleLinkingLoaded);
	ASSERT_EQ(Handler().ModuleStorage[0].NumberOfVisibleModules, 3) << "99 is kept, and ignored when used";
	const Kelvo_Environment& rxEnv = *Kelvo_Environment_System::s_pxCurrentEnvironment;
	EXPECT_EQ(Handler().ModuleStorage[1].Centre, Kelvo_Vector_3(15.0f, -2.0f, 5.0f));

	// In A (and in the yard, which the interior room beats), looking at B: A, B and C.
	Look(Kelvo_Vector_3(5, -2, 5));
	EXPECT_EQ(Linked(), 0b00111u);
	EXPECT_EQ(Drawn(), 0b00111u);
	EXPECT_EQ(rxEnv.m_uReqdRegionsThisFrame, 2u);
	EXPECT_EQ(rxEnv.m_uVisRegionsThisFrame & 0xCu, 0xCu) << "B's region 2 and C's region 3";
	Kelvo_Environment_System::Update();
	EXPECT_EQ(rxEnv.m_uReqdRegionsThisFrame | rxEnv.m_uVisRegionsThisFrame, 0u);

	// Looking along +Z from A's west edge, B lies beside the view: its sphere is outside.
	Look(Kelvo_Vector_3(1, -2, 5), kxAlongZ);
	EXPECT_EQ(Linked(), 0b00111u);
	EXPECT_EQ(Drawn(), 0b00101u);

	// In B: B, A and E (behind the camera). In the yard alone: C and A. In the scenery module (within
	// the yard): as the yard.
	Kelvo_Environment_System::Update();
	Look(Kelvo_Vector_3(15, -2, 5), kxAlongMinusX);
	EXPECT_EQ(Linked(), 0b10011u);
	EXPECT_EQ(Drawn(), 0b00011u);
	EXPECT_EQ(rxEnv.m_uVisRegionsThisFrame, 2u) << "A's region 1; E's region 40 sets no bit";
	Look(Kelvo_Vector_3(-5, -2, -5));
	EXPECT_EQ(Linked(), 0b00101u);
	Look(Kelvo_Vector_3(3, -2, 13));
	EXPECT_EQ(Linked(), 0b00101u) << "the scenery module is passed over";

	// In no module: the bits stay and are tested again (turned away, A and C leave the view).
	Look(Kelvo_Vector_3(-500, -2, 5));
	EXPECT_EQ(Linked(), 0b00101u);
	EXPECT_EQ(Drawn(), 0b00101u);
	Look(Kelvo_Vector_3(-500, -2, 5), kxAlongMinusX);
	EXPECT_EQ(Linked(), 0b00101u);
	EXPECT_EQ(Drawn(), 0u);

	// Camera 1 keeps its own bits: camera 0's stay as they were.
	Kelvo_Camera::SetCameraIndex(1);
	Look(Kelvo_Vector_3(105, -2, 105));
	EXPECT_EQ(Handler().RenderList[4], 2u);
	Kelvo_Camera::SetCameraIndex(0);
	EXPECT_EQ(Linked(), 0b00101u);
}

TEST_F(Kelvo_ModuleTest, SwitchesOfTheUpdateAndTheViewTest)
{
	ASSERT_TRUE(LoadWorld());
	Look(Kelvo_Vector_3(5, -2, 5));
	// Links off: every module drawn; the view test still applies to the modules linked before.
	Handler().m_bUseModLinks = false;
	Look(Kelvo_Vector_3(5, -2, 5), kxAlongMinusX);
	EXPECT_EQ(Linked(), 0b00111u);
	EXPECT_EQ(Drawn(), 0b11000u | 0b00101u) << "B behind the camera dropped; D and E kept unlinked";
	Handler().m_bUseModLinks = true;
	Kelvo_Module_System::UseModLinks = false;
	Look(Kelvo_Vector_3(5, -2, 5), kxAlongMinusX);
	EXPECT_EQ(Drawn(), 0b11101u);
	Kelvo_Module_System::UseModLinks = true;

	// Frustum culling off: everything linked is drawn. A camera position override moves the test only.
	Handler().m_bUseFrustumCulling = false;
	Look(Kelvo_Vector_3(5, -2, 5), kxAlongMinusX);
	EXPECT_EQ(Drawn(), 0b00111u);
	Handler().m_bUseFrustumCulling = true;
	Handler().m_bUseCameraPositionOverride = true;
	Handler().m_xCameraPositionOverride = Kelvo_Vector_3(50, -2, 5);
	Look(Kelvo_Vector_3(5, -2, 5), kxAlongMinusX);
	EXPECT_EQ(Drawn(), 0b00111u) << "from x 50 looking west every linked module is ahead";
	EXPECT_EQ(Kelvo_Camera::GetPosition(), Kelvo_Vector_3(5, -2, 5)) << "the camera is put back";
	Handler().m_bUseCameraPositionOverride = false;

	// A module index given: that module and its links, whatever the position.
	const int iModule = 1;
	Kelvo_Module_System::Update(nullptr, &iModule);
	EXPECT_EQ(Linked(), 0b10011u);
}

TEST_F(Kelvo_ModuleTest, TheViewTestsEdges)
{
	// One module: a 2 m cube whose sphere (radius sqrt 3) is tested against each side plane.
	std::vector<Tool_ModuleListChunkWriter::Module> axModules(1);
	axModules[0].m_xCollision = Tool_ModuleListChunkWriter::BoxMesh(Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1));
	ASSERT_TRUE(LoadWorld(axModules, {{}}));
	const f32 r = Handler().ModuleStorage[0].m_pxCollisionMesh->m_fBoundingRadius;
	EXPECT_FLOAT_EQ(r, std::sqrt(3.0f));
	const Kelvo_CameraData& c = Kelvo_Camera::GetCurrentCamera();
	const int iModule = 0;
	// Behind the camera at exactly r: the eye plane passes it; a little more and it is out.
	for (const auto& [fZ, bSeen] : {std::pair{-r, true}, std::pair{-r - 0.01f, false}})
	{
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(0, 0, -fZ));
		Kelvo_Module_System::Update(nullptr, &iModule);
		EXPECT_EQ(Drawn(), bSeen ? 1u : 0u) << fZ;
	}
	// Beside the view at depth 10: x - 10 tan(half fov) against r / cos(half fov).
	const f32 fEdge = 10.0f * c.TanHalfFovX + r * c.OneOverCosHalfFovX;
	for (const auto& [fX, bSeen] : {std::pair{fEdge - 0.01f, true}, std::pair{fEdge + 0.01f, false}})
	{
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(-fX, 0, -10));
		Kelvo_Module_System::Update(nullptr, &iModule);
		EXPECT_EQ(Drawn(), bSeen ? 1u : 0u) << fX;
	}
}

TEST_F(Kelvo_ModuleTest, QueriesByPointAndBox)
{
	ASSERT_TRUE(LoadWorld());
	Kelvo_Module_Handler& h = Handler();
	EXPECT_EQ(h.GetModuleIndexFromPosition(Kelvo_Vector_3(5, -2, 5), -1, false), 0) << "A beats the yard";
	EXPECT_EQ(h.GetModuleIndexFromPosition(Kelvo_Vector_3(3, -2, 13), -1, false), 2) << "scenery passed over";
	EXPECT_EQ(h.GetModuleIndexFromPosition(Kelvo_Vector_3(3, -2, 13), -1, true), 3);
	EXPECT_EQ(h.GetModuleIndexFromPosition(Kelvo_Vector_3(500, 0, 0), -1, false), -1);
	EXPECT_EQ(h.GetModuleIndexFromPosition(Kelvo_Vector_3(10, -2, 5), 1, false), 1) << "the last known module first";
	EXPECT_TRUE(h.IsExteriorModule(2));
	EXPECT_FALSE(h.IsExteriorModule(0));

	Look(Kelvo_Vector_3(5, -2, 5));
	const Kelvo_Bounding_Box xInA(4, 6, -3, -1, 4, 6), xInYard(-8, -6, -3, -1, 30, 32), xFar(300, 301, 0, 1, 0, 1);
	int iCached = -1;
	EXPECT_TRUE(h.DoesBBIntersectVisibleModule(xInA, &iCached));
	EXPECT_EQ(iCached, 0);
	iCached = 2; // an exterior module is never taken from the cache: the tree is walked
	EXPECT_TRUE(h.DoesBBIntersectVisibleModule(xInA, &iCached));
	EXPECT_EQ(iCached, 0);
	EXPECT_TRUE(h.DoesBBIntersectVisibleModule(xInYard, &iCached));
	EXPECT_EQ(iCached, 2);
	EXPECT_FALSE(h.DoesBBIntersectVisibleModule(xFar, &iCached));
	EXPECT_EQ(iCached, -1);
	iCached = 0; // cached module not touched by the box: walked
	EXPECT_FALSE(h.DoesBBIntersectVisibleModule(Kelvo_Bounding_Box(103, 104, -2, -1, 103, 104), &iCached));
	EXPECT_EQ(iCached, -1) << "E holds the box but is not drawn for the camera";
}

TEST_F(Kelvo_ModuleTest, CullingListsKeepTheWinningKind)
{
	// Six interior rooms in a row (x 0..60) under one exterior yard.
	std::vector<Tool_ModuleListChunkWriter::Module> axModules(7);
	for (u32 i = 0; i < 6; ++i)
		axModules[i].m_xCollision = Tool_ModuleListChunkWriter::BoxMesh(Kelvo_Bounding_Box(10.0f * i, 10.0f * i + 10, -4, 0, 0, 10));
	axModules[6].m_uFlags = 4;
	axModules[6].m_xCollision = Tool_ModuleListChunkWriter::BoxMesh(Kelvo_Bounding_Box(-10, 70, -4, 0, -10, 20));
	ASSERT_TRUE(LoadWorld(axModules, std::vector<std::vector<u32>>(7)));
	Kelvo_Module_Handler& h = Handler();
	u16 ausOut[16];
	const auto Fill = [&](const Kelvo_Bounding_Box& rxBox) {
		std::fill(std::begin(ausOut), std::end(ausOut), 0x1234);
		h.TestModuleTree(rxBox, Kelvo_Module_System::CullingListModuleCallback);
		h.FillModuleList(ausOut);
	};
	Fill(Kelvo_Bounding_Box(-5, -4, -2, -1, 0, 1)); // the yard alone
	EXPECT_EQ(ausOut[0], 6u);
	EXPECT_EQ(ausOut[1], 0xFFFFu);
	Fill(Kelvo_Bounding_Box(5, 25, -2, -1, 1, 2)); // rooms 0-2 and the yard: the rooms win
	std::sort(ausOut, ausOut + 3);
	EXPECT_EQ(std::vector<u16>(ausOut, ausOut + 4), (std::vector<u16>{0, 1, 2, 0xFFFF}));
	Fill(Kelvo_Bounding_Box(5, 45, -2, -1, 1, 2)); // the fifth room: the first entry marks overflow
	EXPECT_EQ(ausOut[0], 0xFFFFu);
	EXPECT_EQ(ausOut[4], 0x1234u) << "a full list has no terminator";

	h.SetLengthOfVariableLengthCullingList(100);
	EXPECT_EQ(Kelvo_Module_Handler::s_usMaxNumModulesInVariableList, 16u);
	h.SetLengthOfVariableLengthCullingList(3);
	h.TestModuleTree(Kelvo_Bounding_Box(5, 65, -2, -1, 1, 2), Kelvo_Module_System::VariableLengthCullingListCallback);
	EXPECT_FALSE(h.FillVariableLengthModuleList(ausOut)) << "six rooms in a list of three";
	EXPECT_EQ(ausOut[3], 0xFFFFu);
	h.TestModuleTree(Kelvo_Bounding_Box(5, 15, -2, -1, 1, 2), Kelvo_Module_System::VariableLengthCullingListCallback);
	EXPECT_TRUE(h.FillVariableLengthModuleList(ausOut));
	EXPECT_EQ(ausOut[2], 0xFFFFu);
}

TEST_F(Kelvo_ModuleTest, LinksChunkVersionsAndCounts)
{
	// A count other than the level's drops every link; another version reads none but counts as read.
	for (const auto& [iVersion, iCount] : {std::pair{1, 4}, std::pair{2, 5}})
	{
		Reset();
		Tool_ChunkWriter xFile;
		Tool_ModuleListChunkWriter::Write(xFile, "world", Test_WorldChunks::Rooms());
		Tool_ModuleLinkingChunkWriter::Write(xFile, {{1}, {0}, {0}, {}}, iVersion, iCount);
		ASSERT_TRUE(Load(xFile.EndID())) << m_xDisc.LoadLog();
		EXPECT_TRUE(Handler().ModuleLinkingLoaded);
		EXPECT_TRUE(Handler().HasLists());
		for (s32 i = 0; i < Handler().NumberOfModules; ++i)
			EXPECT_EQ(Handler().ModuleStorage[i].NumberOfVisibleModules, 0) << iVersion << " " << i;
	}
}

TEST_F(Kelvo_ModuleTest, WithoutLinksOrEnvironmentNothingIsVisible)
{
	// No MLIN: no lists; nothing is marked, drawn or found visible.
	Tool_ChunkWriter xFile;
	Tool_ModuleListChunkWriter::Write(xFile, "world", Test_WorldChunks::Rooms());
	Tool_ModuleTreeChunkWriter::Write(xFile, Test_WorldChunks::Leaves(Test_WorldChunks::Rooms()));
	ASSERT_TRUE(Load(xFile.EndID()));
	Look(Kelvo_Vector_3(5, -2, 5));
	EXPECT_FALSE(Handler().HasLists());
	int iCached = -1;
	EXPECT_FALSE(Handler().DoesBBIntersectVisibleModule(Kelvo_Bounding_Box(4, 6, -3, -1, 4, 6), &iCached));

	// MLIN before EMOD: PreLoad finds no environment and allocates nothing; the EMOD after it is refused.
	Reset();
	Tool_ChunkWriter xEarly;
	Tool_ModuleLinkingChunkWriter::Write(xEarly, Test_WorldChunks::Links());
	Tool_ModuleListChunkWriter::Write(xEarly, "world", Test_WorldChunks::Rooms());
	EXPECT_FALSE(Load(xEarly.EndID()));
	EXPECT_NE(m_xDisc.LoadLog().find("chunk EMOD refused: the level's module links were read before it"),
			  std::string::npos);
	EXPECT_TRUE(Handler().ModuleLinkingLoaded);
	EXPECT_EQ(Handler().NumberOfModules, 0);
	EXPECT_EQ(Kelvo_Environment_System::s_pxCurrentEnvironment, nullptr);
	Look(Kelvo_Vector_3(5, -2, 5));
}

TEST_F(Kelvo_ModuleTest, TheWorldRenderGoesThroughTheReplacementFunction)
{
	ASSERT_TRUE(LoadWorld());
	static Kelvo_Module_Handler* s_pxSeen;
	s_pxSeen = nullptr;
	Kelvo_Module_Handler::s_pfnRenderFunction = [](Kelvo_Module_Handler* pxHandler) { s_pxSeen = pxHandler; };
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_ENV] = false;
	Kelvo_Module_System::Render();
	EXPECT_EQ(s_pxSeen, nullptr);
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_ENV] = true;
	Kelvo_Module_System::Render();
	EXPECT_EQ(s_pxSeen, &Kelvo_Module_System::s_xHandler);
	Kelvo_Module_Handler::s_pfnRenderFunction = nullptr;
}
} // namespace
