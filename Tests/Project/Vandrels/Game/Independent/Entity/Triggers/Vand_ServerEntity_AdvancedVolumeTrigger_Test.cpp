// The game's volume trigger over a running level with Tovik at the origin: who counts by list bit, the
// 0.1 m offset, an inactive character, the specific entity's final answer, the game part's flags and
// their default, a record without its game part refused, the flags through the save stream and the
// chunk data, and a box round Tovik whose block sends 0x800F to the game server turning him into the
// helium ball.
#include <gtest/gtest.h>

#include <memory>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_AdvancedVolumeTrigger.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_TovikballLevelTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"
#include "Tools/Lib/Tool_VolumeWriter.h"

namespace
{
typedef Vand_ServerEntity_AdvancedVolumeTrigger TriggerEntity;
typedef Tool_VolumeWriter VolumeWriter;
constexpr u32 kuHuman = VolumeWriter::kuGameHumanControlled, kuComputer = VolumeWriter::kuGameComputerControlled;

// The trigger's whole record: the head with the trigger block 0, the volume part of one box and the
// game part of the version given (none below 0).
std::vector<u8> TriggerRecord(const Kelvo_Bounding_Box& xBox, s32 iListFlags, u32 uSpecific, s32 iGameVersion, u32 uGameFlags)
{
	VolumeWriter::VolumeTrigger xPart;
	xPart.m_iListFlags = iListFlags;
	xPart.m_uSpecificGuid = uSpecific;
	xPart.m_axVolumes = {VolumeWriter::Box(xBox)};
	std::vector<u8> aucRecord = Tool_TriggerWriter::Join({Tool_TriggerWriter::ActivatableHead(3, true),
														   Tool_TriggerWriter::TriggerPart(4, {0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF}),
														   VolumeWriter::VolumeTriggerPart(xPart)});
	if (iGameVersion >= 0)
	{
		const std::vector<u8> aucGame = VolumeWriter::GameVolumeTriggerPart(iGameVersion, uGameFlags);
		aucRecord.insert(aucRecord.end(), aucGame.begin(), aucGame.end());
	}
	return aucRecord;
}
} // namespace

class Vand_VolumeTrigger : public Vand_Tovikball
{
protected:
	// A trigger made from the record, left where the test can ask it.
	std::unique_ptr<TriggerEntity> Make(const std::vector<u8>& aucRecord, bool* pbFailed = nullptr)
	{
		Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
		auto pxTrigger = std::make_unique<TriggerEntity>(9000 + m_uMade++, xCursor);
		if (pbFailed)
			*pbFailed = xCursor.Failed();
		return pxTrigger;
	}
	// A box round the point: 1 m to either side and above, reaching fBelow under it.
	static Kelvo_Bounding_Box Round(const V& x, f32 fBelow = 0.5f)
	{
		return Kelvo_Bounding_Box(x.x - 1.0f, x.x + 1.0f, x.y - 1.0f, x.y + fBelow, x.z - 1.0f, x.z + 1.0f);
	}
	u32 m_uMade = 0;
};

TEST_F(Vand_VolumeTrigger, WhoCountsByListBit)
{
	StartPlayers({{0, kusTovik, V(0, 0, 0), 0.0f}}, {{6000, V(8, 0, 0)}});
	Frames(5);
	Vand_ServerEntity_Player* pxTovik = Server(2000);
	ASSERT_NE(pxTovik, nullptr);
	const V p = pxTovik->GetVTPosition();
	const Vand_ServerEntity_PhysicalObject* pxActor = Vand_ServerEntity_PhysicalObject::s_xList.Find(6000);
	ASSERT_NE(pxActor, nullptr);
	const V q = pxActor->GetVTPosition();
	const V xFar(20, 0, 20);
	const struct
	{
		const char* m_szCase;
		Kelvo_Bounding_Box m_xBox;
		s32 m_iBits;
		u32 m_uSpecific;
		s32 m_iGameVersion;
		u32 m_uGameFlags;
		bool m_bOccupied;
	} axCases[] = {
		{"any player", Round(p), 1, 999, 1, kuHuman | kuComputer, true},
		{"any player, humans not counted", Round(p), 1, 999, 1, kuComputer, false},
		{"no game part version: both count", Round(p), 1, 999, 0, 0, true},
		{"Tovik by name", Round(p), 1 << 4, 999, 1, kuHuman, true},
		{"Jorv, Halda and Wenn by name", Round(p), 0xE0, 999, 1, kuHuman | kuComputer, false},
		{"non-player characters", Round(p), 2, 999, 1, kuHuman | kuComputer, false},
		{"both players with one inside", Round(p), 8, 999, 1, kuHuman | kuComputer, false},
		{"nobody counted", Round(p), 0, 999, 1, kuHuman | kuComputer, false},
		{"empty box", Round(xFar), 0xFF, 999, 1, kuHuman | kuComputer, false},
		{"0.05 under the lower face", Round(p, -0.05f), 1, 999, 1, kuHuman, true},
		{"0.05 under the upper face", Kelvo_Bounding_Box(p.x - 1, p.x + 1, p.y - 0.05f, p.y + 1, p.z - 1, p.z + 1), 1, 999, 1,
		 kuHuman, false},
		{"specific entity outside is final", Round(p), (1 << 2) | (1 << 4), 6000, 1, kuHuman, false},
		{"specific entity inside", Round(q), 1 << 2, 6000, 1, kuHuman, true},
		{"specific GUID naming nothing passes on", Round(p), (1 << 2) | (1 << 4), 123456, 1, kuHuman, true},
	};
	for (const auto& rxCase : axCases)
	{
		bool bFailed = true;
		const std::unique_ptr<TriggerEntity> pxTrigger =
			Make(TriggerRecord(rxCase.m_xBox, rxCase.m_iBits, rxCase.m_uSpecific, rxCase.m_iGameVersion, rxCase.m_uGameFlags), &bFailed);
		ASSERT_FALSE(bFailed) << rxCase.m_szCase;
		EXPECT_EQ(pxTrigger->IsVolumeOccupied(), rxCase.m_bOccupied) << rxCase.m_szCase;
	}
	// An inactive character counts for no bit.
	pxTovik->SetActive(false, false);
	EXPECT_FALSE(Make(TriggerRecord(Round(p), 0xFF, 999, 1, kuHuman | kuComputer))->IsVolumeOccupied());
	pxTovik->SetActive(true, false);
	// A record that stops before its game part fails the cursor (the factory refuses it).
	bool bFailed = false;
	Make(TriggerRecord(Round(p), 1, 999, -1, 0), &bFailed);
	EXPECT_TRUE(bFailed);
	// The save stream carries the game's flags: read back into a trigger of other settings, it counts
	// computer-controlled partners only, and nothing follows.
	const std::unique_ptr<TriggerEntity> pxSaved = Make(TriggerRecord(Round(p), 1 << 4, 999, 1, kuComputer));
	Kelvo_Chunk_Memory_Stream xSave(64);
	pxSaved->WriteToChunkStream(xSave);
	const std::unique_ptr<TriggerEntity> pxLoaded = Make(TriggerRecord(Round(V(9, 9, 9)), 1, 999, 1, kuHuman));
	Kelvo_Chunk_Memory_Stream xLoad(xSave.GetBuffer(), xSave.GetPosition());
	pxLoaded->ReadFromChunkStream(xLoad);
	EXPECT_FALSE(xLoad.HasReadFailed());
	EXPECT_EQ(xLoad.GetPosition(), xSave.GetPosition());
	EXPECT_EQ(pxLoaded->m_uAllVandAVTFlags, kuComputer);
	EXPECT_EQ(pxLoaded->m_iListFlags, 1 << 4);
	EXPECT_FALSE(pxLoaded->IsVolumeOccupied()) << "Tovik is human-controlled";
	// The chunk data a save block keeps makes the same trigger again, the game's part included.
	std::vector<u8> aucChunk(pxSaved->GetChunkBufferSize());
	char* pcCursor = reinterpret_cast<char*>(aucChunk.data());
	pxSaved->FillInChunkBuffer(pcCursor);
	EXPECT_EQ(pcCursor, reinterpret_cast<char*>(aucChunk.data()) + aucChunk.size());
	const std::unique_ptr<TriggerEntity> pxRemade = Make(aucChunk, &bFailed);
	EXPECT_FALSE(bFailed);
	EXPECT_EQ(pxRemade->m_uAllVandAVTFlags, kuComputer);
	EXPECT_EQ(pxRemade->m_iListFlags, 1 << 4);
}

// A box round Tovik whose trigger block sends 0x800F to the game server, loaded from the level: he
// becomes the helium ball, full of helium, and the block fires once while he stays.
TEST_F(Vand_VolumeTrigger, AHeliumBoxFromTheLevel)
{
	ClientTovik& rxTovik = StartTovik(V(0, 0, 0), [](Tool_ChunkWriter& rxOut) {
		Tool_StaticMessageChunkWriter::Message xHelium;
		xHelium.m_usMsgID = 0x800F;
		xHelium.m_uSendTo = 0;
		Tool_StaticMessageChunkWriter::Write(rxOut, 6, true, false, 0, {{xHelium}});
		Tool_EntityChunkWriter::WriteEntity(rxOut, 9100, 20, Tool_EntityChunkWriter::kuFlagNoClient,
											TriggerRecord(Kelvo_Bounding_Box(-2, 2, -3, 1, -2, 2), 1 << 4, 999, 1, kuHuman));
	});
	ASSERT_NE(dynamic_cast<TriggerEntity*>(Kelvo_Entity_Server::s_xList.Find(9100)), nullptr);
	EXPECT_EQ(m_pxServer->m_eBallState, VAND_TOVIK_HELIUM_BALL);
	EXPECT_GT(m_pxServer->m_fHelium, 0.99f) << "filled, and floating since";
	Frames(10);
	EXPECT_EQ(rxTovik.m_eBallState, VAND_TOVIK_HELIUM_BALL);
	m_pxServer->m_fHelium = 0.5f;
	Frames(5);
	EXPECT_LE(m_pxServer->m_fHelium, 0.5f) << "fired once while he stays";
}

// Two human-controlled player characters and two partner NPCs (Jorv's and Tovik's), each placed
// inside the box round the origin or 10 m away as the case says: bits 0 and 3 with the human and
// computer flags, a partner by name, bit 2 final over bit 3, and an inactive player counting for none.
class Vand_VolumeTriggerPartners : public Vand_ServerPlayerTest
{
};

TEST_F(Vand_VolumeTriggerPartners, PlayersAndPartnersCountByTheFlags)
{
	Vand_ServerEntity_Player* apxPlayers[2] = {MakePlayer(2000, VAND_CHARACTER_TYPE_WENN, 0x800A),
											   MakePlayer(2001, VAND_CHARACTER_TYPE_HALDA, 0x800A)};
	Vand_ServerActor_NPC* apxPartners[2] = {MakeNPC(VAND_CHARACTER_TYPE_JORV), MakeNPC(VAND_CHARACTER_TYPE_TOVIK)};
	Vand_ServerEntity_Actor* apxActors[4] = {apxPlayers[0], apxPlayers[1], apxPartners[0], apxPartners[1]};
	const Kelvo_Bounding_Box xBox(-2, 2, -3, 1, -2, 2);
	enum : u32
	{
		P1 = 1,
		P2 = 2,
		B1 = 4, // Jorv's partner
		B2 = 8, // Tovik's partner
		P1_INACTIVE = 16,
	};
	const struct
	{
		const char* m_szCase;
		u32 m_uInside;
		s32 m_iBits;
		u32 m_uFlags;
		u32 m_uSpecific;
		bool m_bOccupied;
	} axCases[] = {
		{"bit 0, a human player, humans count", P1, 1, kuHuman, 999, true},
		{"bit 0, a human player, partners count", P1, 1, kuComputer, 999, false},
		{"bit 0, a partner, partners count", B1, 1, kuComputer, 999, true},
		{"bit 0, a partner, humans count", B1, 1, kuHuman, 999, false},
		{"bit 3, a player and a partner", P1 | B1, 8, kuHuman | kuComputer, 999, true},
		{"bit 3, two players", P1 | P2, 8, kuHuman | kuComputer, 999, true},
		{"bit 3, a player and two partners: they add one", P1 | B1 | B2, 8, kuHuman | kuComputer, 999, true},
		{"bit 3, two partners alone", B1 | B2, 8, kuHuman | kuComputer, 999, false},
		{"bit 3, one player alone", P1, 8, kuHuman | kuComputer, 999, false},
		{"bit 3, two players and a partner: three", P1 | P2 | B1, 8, kuHuman | kuComputer, 999, false},
		{"bit 3, a player and a partner, humans count", P1 | B1, 8, kuHuman, 999, false},
		{"bit 3, an inactive player and a partner", P1_INACTIVE | B1, 8, kuHuman | kuComputer, 999, false},
		{"bit 0, an inactive player", P1_INACTIVE, 0xFF, kuHuman | kuComputer, 999, false},
		{"Jorv by name: his partner", B1, 1 << 5, kuComputer, 999, true},
		{"Tovik by name: Jorv's partner", B1, 1 << 4, kuComputer, 999, false},
		{"Tovik by name: his partner, humans count", B2, 1 << 4, kuHuman, 999, false},
		{"bits 2 and 3, the specific player outside", P1 | B1, 4 | 8, kuHuman | kuComputer, 2001, false},
		{"bits 2 and 3, the specific player inside", P2, 4 | 8, kuHuman | kuComputer, 2001, true},
	};
	u32 uGuid = 9500;
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szCase);
		const u32 uInside = c.m_uInside | ((c.m_uInside & P1_INACTIVE) ? u32(P1) : 0u);
		for (u32 i = 0; i < 4; ++i)
		{
			apxActors[i]->SetPosition((uInside & (1u << i)) ? Kelvo_Vector_3(0, 0, 0) : Kelvo_Vector_3(10, 0, 0));
			apxActors[i]->SetChunkedFlag(Vand_ServerEntity_Actor::kuIsActive, !(i == 0 && (c.m_uInside & P1_INACTIVE)));
		}
		const std::vector<u8> aucRecord = TriggerRecord(xBox, c.m_iBits, c.m_uSpecific, 1, c.m_uFlags);
		Kelvo_BE_Cursor xCursor(aucRecord.data(), aucRecord.size());
		TriggerEntity xTrigger(uGuid++, xCursor);
		ASSERT_FALSE(xCursor.Failed());
		EXPECT_EQ(xTrigger.IsVolumeOccupied(), c.m_bOccupied);
	}
}
