// The parachutist and Castwell over the real message layer: the parachutist's distance along the
// course, its event for the first human-controlled player within its box (edges included), its record
// with the version word it skips; Castwell's floating body, its animation table and its death as a
// physical object; both classifications' factory and client rows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Castwell.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Parachute.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_Message_NPC_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Castwell.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Parachute.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"

namespace
{
typedef Vand_ServerActor_Parachute Parachute;
typedef Kelvo_Vector_3 V;
constexpr u32 kuParachute = 720;

class Vand_ParachuteCastwell : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		AddBlocks(1);
	}
	// An active parachutist at the place whose event 10134 fires block 0.
	static Parachute* MakeParachute(const V& xAt)
	{
		auto* pxParachute = new Parachute(kuParachute);
		SetUpActor(*pxParachute, VAND_CHARACTER_TYPE_GENERIC_ACTOR, xAt, true);
		Vand_PhysicalObjectTest_Object::SetEventsOf(*pxParachute, {{Parachute::kiEventPlayerReached, 0}});
		return pxParachute;
	}
	// A client player at the place, human-controlled (owner 1000) or not (999).
	std::unique_ptr<Vand_ClientEntity_Player> MakePlayer(u32 uGuid, const V& xAt, bool bHuman)
	{
		auto pxPlayer = std::make_unique<Vand_ClientEntity_Player>(uGuid, VAND_CHARACTER_TYPE_TOVIK);
		pxPlayer->m_uOwnerGUID = bHuman ? 1000u : 999u;
		Place(*pxPlayer, xAt);
		return pxPlayer;
	}
	static void Place(Vand_ClientEntity_Player& rxPlayer, const V& xAt)
	{
		rxPlayer.TeleportTo(xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	}
	// The players in the order the parachutist walks them.
	static std::vector<Vand_ClientEntity_Player*> InListOrder()
	{
		std::vector<Vand_ClientEntity_Player*> apxPlayers;
		for (Kelvo_Hashed_List_It<Vand_ClientEntity_Player> xIt(Vand_ClientEntity_Player::s_xList); !xIt.Done(); xIt.Next())
			apxPlayers.push_back(xIt.GetCurrent());
		return apxPlayers;
	}
	static size_t Pickups()
	{
		size_t uCount = 0;
		for (Kelvo_Hashed_List_It<Vand_ServerEntity_PickupObject> xIt(Vand_ServerEntity_PickupObject::s_xList); !xIt.Done(); xIt.Next())
			++uCount;
		return uCount;
	}
	// Whether one update fires the event.
	static bool Fires(Parachute& rxParachute)
	{
		Clear();
		rxParachute.Update();
		return Fired() == std::vector<u16>{0};
	}
};
} // namespace

// The distance along the course is X + 900 every frame, wherever the parachutist has got to.
TEST_F(Vand_ParachuteCastwell, TheCourseDistanceIsXPlus900)
{
	Parachute* pxParachute = MakeParachute(V(-900, 50, 0));
	pxParachute->Update();
	EXPECT_EQ(pxParachute->m_fParachuteGroundDistance, 0.0f);
	pxParachute->SetPosition(V(1040, 10, -3));
	pxParachute->Update();
	EXPECT_EQ(pxParachute->m_fParachuteGroundDistance, 1940.0f);
	EXPECT_EQ(Parachute::s_xList.Find(kuParachute), pxParachute);
}

// The box reaches 2.0 on each axis, edges included, on either side; 2.01 on one axis is out. The
// event fires again on every frame the player stays in it, and not without a human player.
TEST_F(Vand_ParachuteCastwell, AHumanPlayerInTheBoxFiresTheEventEveryFrame)
{
	Parachute* pxParachute = MakeParachute(V(10, 20, 30));
	EXPECT_FALSE(Fires(*pxParachute)) << "no player";
	std::unique_ptr<Vand_ClientEntity_Player> pxPlayer = MakePlayer(2001, V(10, 20, 30), true);
	const struct
	{
		V m_xOffset;
		bool m_bFires;
	} axCases[] = {{V(0, 0, 0), true},		{V(2, 2, 2), true},		{V(-2, -2, -2), true}, {V(2.01f, 0, 0), false},
				   {V(0, -2.01f, 0), false}, {V(0, 0, 2.01f), false}, {V(2, 2, -2.01f), false}};
	for (const auto& c : axCases)
	{
		Place(*pxPlayer, V(10, 20, 30) + c.m_xOffset);
		EXPECT_EQ(Fires(*pxParachute), c.m_bFires) << c.m_xOffset.x << " " << c.m_xOffset.y << " " << c.m_xOffset.z;
	}
	Place(*pxPlayer, V(11, 20, 30));
	EXPECT_TRUE(Fires(*pxParachute));
	EXPECT_TRUE(Fires(*pxParachute)) << "again while the player stays";
	pxPlayer->m_uOwnerGUID = 999;
	EXPECT_FALSE(Fires(*pxParachute)) << "an AI-driven character";
}

// Only the first human-controlled player in the list is tested: far away, a second human player at
// the parachutist fires nothing; an AI-driven first player is passed over.
TEST_F(Vand_ParachuteCastwell, OnlyTheFirstHumanPlayerInTheListCounts)
{
	Parachute* pxParachute = MakeParachute(V(0, 0, 0));
	std::unique_ptr<Vand_ClientEntity_Player> pxA = MakePlayer(2001, V(0, 0, 0), true);
	std::unique_ptr<Vand_ClientEntity_Player> pxB = MakePlayer(2002, V(0, 0, 0), true);
	const std::vector<Vand_ClientEntity_Player*> apxOrder = InListOrder();
	ASSERT_EQ(apxOrder.size(), 2u);
	Place(*apxOrder[0], V(50, 0, 0));
	Place(*apxOrder[1], V(1, 1, 1));
	EXPECT_FALSE(Fires(*pxParachute));
	apxOrder[0]->m_uOwnerGUID = 999;
	EXPECT_TRUE(Fires(*pxParachute));
}

// The record: a version word written 0 and skipped on reading whatever it holds, then the NPC's; one
// cut short inside the version word fails.
TEST_F(Vand_ParachuteCastwell, TheRecordsVersionWordIsWrittenZeroAndSkipped)
{
	Parachute* pxParachute = MakeParachute(V(3, 4, 5));
	pxParachute->m_uSoundEventPainHashID = 0xABCD;
	Kelvo_Chunk_Memory_Stream xOut(1024);
	xOut.WriteChunk_Start(0x12345678, 0, 0);
	pxParachute->WriteToChunkStream(xOut);
	xOut.WriteChunk_End();
	// Past the chunk's 16-byte head.
	std::vector<u8> aucRecord(xOut.GetBuffer() + 16, xOut.GetBuffer() + xOut.GetPosition());
	ASSERT_GE(aucRecord.size(), 8u);
	EXPECT_EQ(std::vector<u8>(aucRecord.begin(), aucRecord.begin() + 4), (std::vector<u8>{0, 0, 0, 0}));
	for (u8 ucVersion : {u8(0), u8(7), u8(0xFF)})
	{
		std::vector<u8> aucRead = aucRecord;
		aucRead[0] = aucRead[3] = ucVersion;
		Parachute xRead(721);
		Kelvo_BE_Cursor xCursor(aucRead.data(), aucRead.size());
		xRead.InitialiseFromChunkBuffer(xCursor);
		EXPECT_FALSE(xCursor.Failed()) << int(ucVersion);
		EXPECT_TRUE(xCursor.AtEnd()) << int(ucVersion);
		EXPECT_EQ(xRead.m_uSoundEventPainHashID, 0xABCDu) << int(ucVersion);
	}
	Parachute xShort(722);
	Kelvo_BE_Cursor xCursor(aucRecord.data(), 3);
	xShort.InitialiseFromChunkBuffer(xCursor);
	EXPECT_TRUE(xCursor.Failed());
}

// Castwell floats: a sphere body without gravity, the animation table 0x22CCB979. Its death is the
// physical object's: health 0 and the destruction event, none of the character's death handling.
TEST_F(Vand_ParachuteCastwell, CastwellFloatsAndDiesAsAnObject)
{
	auto* pxCastwell = new Vand_ServerActor_Castwell(730);
	EXPECT_EQ(pxCastwell->GetClassification(), 0x8025);
	EXPECT_EQ(pxCastwell->m_uAnimTableHashID, 0x22CCB979u);
	ASSERT_NE(pxCastwell->m_pxDynamicObject, nullptr);
	EXPECT_EQ(pxCastwell->m_pxDynamicObject->GetCollisionProxy(), COLLISION_PROXY_SPHERE);
	EXPECT_FALSE(pxCastwell->m_pxDynamicObject->FeelsGravity());
	pxCastwell->m_fHealth = 50.0f;
	pxCastwell->SetChunkedFlag(Vand_ServerEntity_Actor::kuCanDie, true);
	pxCastwell->m_uPowerDropType = 1;
	pxCastwell->m_uMinNumberOfPowerDrops = pxCastwell->m_uMaxNumberOfPowerDrops = 3;
	Vand_PhysicalObjectTest_Object::SetEventsOf(*pxCastwell, {{Kelvo_ServerEntity_PhysicalObject::kiEventDestroyed, 0}});
	const size_t uPickups = Pickups();
	Vand_Msg_Damage xBlow = Blow(100.0f);
	pxCastwell->MakeDeadByMessage(&xBlow);
	EXPECT_EQ(pxCastwell->m_fHealth, 0.0f);
	EXPECT_EQ(Fired(), std::vector<u16>{0});
	EXPECT_EQ(Pickups(), uPickups) << "no power drops";
}

// Every row is there, and each twin is made by its classification from a whole NPC update only.
TEST_F(Vand_ParachuteCastwell, BothClassificationsMakeTheirTwins)
{
	for (u16 usClassification : {u16(0x802A), u16(0x8025)})
	{
		SCOPED_TRACE(usClassification);
		EXPECT_NE(Kelvo_Chunk_Entity::s_xProjectServerCreators.Get(usClassification), nullptr);
		ASSERT_NE(Vand_Entity_System::s_xClientCreatorsFromUpdate.Get(usClassification), nullptr);
		const u32 uFrom = 740u + usClassification % 16;
		EXPECT_FALSE(DeliverClientUpdate(usClassification, uFrom, std::vector<u8>(sizeof(Vand_Message_NPC_ClientUpdate) - 1, 0)));
		EXPECT_EQ(Vand_ClientActor_NPC::FindNPC(uFrom), nullptr);
		std::vector<u8> aucUpdate(sizeof(Vand_Message_NPC_ClientUpdate), 0);
		EXPECT_TRUE(DeliverClientUpdate(usClassification, uFrom, aucUpdate));
		const Vand_ClientActor_NPC* pxTwin = Vand_ClientActor_NPC::FindNPC(uFrom);
		ASSERT_NE(pxTwin, nullptr);
		EXPECT_EQ(pxTwin->GetClassification(), usClassification);
		EXPECT_EQ(pxTwin->GetCurrentAnimTablePage(), 0u);
	}
}
