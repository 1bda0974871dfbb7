// A game object pushed by damage, end to end: the camera level written as its static and visible world
// with the demo disc's crate shape and a crate of the game's kind standing in room A, loaded by the
// level start and run through the in-game frame and its render pass on virtual time, a test player
// placing the camera. A pushing blow sends the crate sliding along +X until it rests. Golden frames:
// the crate before the hit and at rest after it.
#include <memory>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_PhysicalObjectTest_Box.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_CameraLevel.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_PhysicalObjectTest_Box Box;
constexpr u32 kuCrate = 300;
const V g_xCrateAt(-2.5f, 0.0f, 6.0f);

// The crate as the demo disc has it: a metre wide and deep, a metre tall above its origin, in the
// walls' material, its box its collisions.
void WriteCrateShape(Tool_ChunkWriter& rxOut)
{
	Tool_ShapeChunkWriter::WriteBoxShape(rxOut, "demo_crate", Kelvo_Bounding_Box(-0.5f, 0.5f, -1.0f, 0.0f, -0.5f, 0.5f),
										 Tool_CameraLevel::ksWall, 1);
}

std::vector<u8> Level()
{
	Tool_ChunkWriter xFile;
	Tool_CameraLevel::WriteTextured(xFile);
	WriteCrateShape(xFile);
	Tool_PhysicalObjectWriter::PhysicsBlock xBlock;
	xBlock.m_uType = KELVO_PHYSICS_OBJECT_DYNAMIC;
	Tool_PhysicalObjectWriter::Record xRecord;
	xRecord.m_afPosition[0] = g_xCrateAt.x;
	xRecord.m_afPosition[1] = g_xCrateAt.y;
	xRecord.m_afPosition[2] = g_xCrateAt.z;
	xRecord.m_fHealth = 100.0f;
	xRecord.m_uFileID = Kelvo_GetHashID("demo_crate");
	xRecord.m_uPhysicalObjectFlags = 0x1;
	Tool_EntityChunkWriter::WriteEntity(xFile, kuCrate, Box::CLASSIFICATION, 0,
										Tool_PhysicalObjectWriter::WriteGamePhysicsObject(xBlock, 17, {}, 16, xRecord));
	return xFile.EndID().Data();
}

class Vand_PhysicalObject_Frames : public Vand_Game_CoreTest
{
protected:
	Vand_PhysicalObject_Frames()
	{
		for (const auto& rxTexture : Tool_CameraLevel::Textures())
			m_xDisc.Write(rxTexture.first, rxTexture.second);
		WriteLevel("crate", Level());
		StartLevel();
		// The camera 1.6 m up at the room's south end, looking north along +Z at the crate.
		m_pxCamera = std::make_unique<Test_WorldPlayer>(2000, 0);
		m_pxCamera->m_xEye = V(0.0f, -1.6f, 1.0f);
	}
	~Vand_PhysicalObject_Frames() override { m_pxCamera.reset(); }

	static Vand_ServerEntity_PhysicalObject& Crate()
	{
		Vand_ServerEntity_PhysicalObject* pxCrate = Vand_ServerEntity_PhysicalObject::FindEntity(kuCrate);
		EXPECT_NE(pxCrate, nullptr);
		return *pxCrate;
	}

	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xServerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, Box::CLASSIFICATION, &Box::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, Box::CLASSIFICATION, &Vand_PhysicalObjectTest_BoxTwin::Create};
	std::unique_ptr<Test_WorldPlayer> m_pxCamera;
};
} // namespace

TEST_F(Vand_PhysicalObject_Frames, APushingBlowSlidesTheCrateAlongTheFloorToRest)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	// Only the frames before the pictures are drawn: the slide's would be most of the test's time.
	Test_LeaveOutDraws xLeftOut;
	xLeftOut.Drawing(true);
	for (int i = 0; i < 3; ++i)
		Frame();
	const Vand_ClientEntity_PhysicalObject* pxTwin = Vand_ClientEntity_PhysicalObject::FindEntity(kuCrate);
	ASSERT_NE(pxTwin, nullptr) << "the twin from the first client update";
	EXPECT_EQ(pxTwin->GetShapeInstance().GetShapeOrSkinHashID(), Kelvo_GetHashID("demo_crate"));
	EXPECT_EQ(Crate().GetPosition(), g_xCrateAt) << "resting where the level placed it";
	const Test_Picture xBefore = Test_ShownFrame();

	Vand_Msg_Damage xBlow{};
	xBlow.m_xDirection.Set(V(1, 0, 0));
	xBlow.m_uFlags = Vand_Msg_Damage::kuPush;
	xBlow.m_fDamage = 20.0f; // a push of 3 m/s
	xBlow.m_eType = u32(VAND_DT_NORMAL);
	xBlow.m_uSourceEntity = 999u;
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Vand_Msg_Damage::MSG_ID, sizeof(xBlow), 0, &xBlow);
	pxMsg->To = kuCrate;
	Kelvo_Network::Send(pxMsg, true, true);
	int iFrames = 0;
	xLeftOut.Drawing(false);
	for (; iFrames < 300 && !(iFrames > 5 && Crate().m_pxDynamicObject->IsAsleep()); ++iFrames)
		Frame();
	ASSERT_TRUE(Crate().m_pxDynamicObject->IsAsleep()) << "at rest within 5 s";
	xLeftOut.Drawing(true);
	Frame();
	const V xRest = Crate().GetPosition();
	EXPECT_GT(xRest.x, g_xCrateAt.x + 1.0f) << "slid along +X";
	EXPECT_NEAR(xRest.y, 0.0f, 0.01f) << "on the floor";
	EXPECT_NEAR(xRest.z, g_xCrateAt.z, 0.01f);
	EXPECT_EQ(pxTwin->GetCurrentPosition(), xRest) << "the twin shows where it rests";
	EXPECT_TRUE(Test_MatchesGolden("physical_object_crate_before", xBefore));
	EXPECT_TRUE(Test_MatchesGolden("physical_object_crate_pushed", Test_ShownFrame()));
}
