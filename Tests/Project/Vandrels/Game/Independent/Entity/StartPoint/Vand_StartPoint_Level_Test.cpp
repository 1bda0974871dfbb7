// The characters made at a level's start points over the real level start: their class, GUID,
// blueprint, health, place and owner, the start-point records of every version, the lookups that
// reach them, the refused indices and records, the respawn point's record and the characters' chunk
// state through the entity factory.
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ServerEntity_Jorv.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_Respawn.h"
#include "Project/Vandrels/Game/Independent/Entity/StartPoint/Vand_ServerEntity_StartPoint.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_BlueprintChunkWriter.h"
#include "Tools/Lib/Tool_PlayerWriter.h"

namespace
{
typedef Tool_PlayerWriter W;
typedef Vand_ServerEntity_Player Player;

constexpr u16 kusTovik = 0x800A, kusJorv = 0x8009, kusWenn = 0x800B, kusTillow = 0x800C, kusHalda = 0x800D;

// A start point's record: the slot, the class, the blueprint, at x with the given version.
W::StartPoint StartPoint(u16 usIndex, u16 usClassification, const char* szBlueprint, f32 fX, u32 uVersion = 7)
{
	W::StartPoint x;
	x.m_uVersion = uVersion;
	x.m_xEngine.m_afPosition[0] = fX;
	x.m_xEngine.m_afPosition[1] = -1.0f;
	x.m_usPlayerIndex = usIndex;
	x.m_usCharacterClassification = usClassification;
	x.m_uBlueprintHash = Kelvo_GetHashID(szBlueprint);
	return x;
}

struct Placed
{
	u32 m_uGuid;
	W::Bytes m_aucRecord;
};

// The player blueprints: Tovik's of 80 health, character type 1, and the default Jorv's, type 2.
void WriteBlueprints(Tool_ChunkWriter& rxOut)
{
	Tool_BlueprintChunkWriter::ActorSettings xTovik, xJorv;
	xTovik.m_xName = "player_tovik";
	xTovik.m_fHealth = 80.0f;
	xTovik.m_iCharacterType = 1;
	xTovik.m_xSkin = "demo_walker";
	xTovik.m_iAllegiance = xJorv.m_iAllegiance = 0;
	xJorv.m_xName = Vand_ServerEntity_StartPoint::kszDefaultPlayerBlueprint;
	xJorv.m_iCharacterType = 2;
	xJorv.m_xSkin = "demo_walker";
	Tool_BlueprintChunkWriter::Write(rxOut, {{Tool_BlueprintChunkWriter::kuActorType, "actors",
											  {Tool_BlueprintChunkWriter::ActorBlueprint(xTovik),
											   Tool_BlueprintChunkWriter::ActorBlueprint(xJorv)}}});
}

class Vand_StartPoint_Level : public Vand_Game_CoreTest
{
protected:
	~Vand_StartPoint_Level() override { EndLevel(); }

	// A level of the blueprints and the entities (start points unless another classification is
	// given), started; where each entity's chunk starts in the file is kept.
	void Start(const std::vector<Placed>& axStartPoints, u16 usClassification = W::kusStartPointClassification)
	{
		Tool_ChunkWriter xFile;
		WriteBlueprints(xFile);
		m_auChunkOffsets.clear();
		for (const Placed& rx : axStartPoints)
		{
			m_auChunkOffsets.push_back(xFile.Position());
			Tool_EntityChunkWriter::WriteEntity(xFile, rx.m_uGuid, usClassification, 0, rx.m_aucRecord);
		}
		xFile.Terminator();
		WriteLevel("players", xFile.Data());
		StartLevel();
	}
	void Start(const std::vector<W::StartPoint>& axStartPoints)
	{
		std::vector<Placed> axPlaced;
		for (size_t i = 0; i < axStartPoints.size(); ++i)
			axPlaced.push_back({u32(5000 + i), W::StartPointRecord(axStartPoints[i])});
		Start(axPlaced);
	}

	// Both halves made by the factory from one ENTI chunk of a save block, loaded without a reset: the
	// chunk follows one that makes nothing, and starts at the offset answered.
	static u32 Process(u32 uGuid, u16 usClassification, const W::Bytes& aucRecord)
	{
		Tool_ChunkWriter xOut;
		Tool_EntityChunkWriter::WriteEntity(xOut, 6001, W::kusRespawnClassification,
											Tool_EntityChunkWriter::kuFlagNoServer | Tool_EntityChunkWriter::kuFlagNoClient,
											W::RespawnRecord(0, Tool_SpawnerWriter::StartPoint()));
		const u32 uOffset = xOut.Position();
		Tool_EntityChunkWriter::WriteEntity(xOut, uGuid, usClassification, 0, aucRecord);
		const W::Bytes aucBlock = xOut.Terminator().Data();
		Kelvo_StaticSaveBlock xBlock(0x1000);
		xBlock.Clear(false);
		xBlock.AddData(aucBlock.data(), int(aucBlock.size()));
		EXPECT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xBlock, false));
		return uOffset;
	}

	static W::Bytes Save(const Player& rxPlayer)
	{
		Kelvo_Chunk_Memory_Stream xSave(256);
		rxPlayer.WriteToChunkStream(xSave);
		return W::Bytes(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition());
	}

	static u32 CountPlayers()
	{
		u32 uCount = 0;
		for (Kelvo_Hashed_List_It<Player> xIt(Player::s_xList); !xIt.Done(); xIt.Next())
			++uCount;
		return uCount;
	}

	// The refusal's line names the source and the chunk's offset, in the load log's form.
	static void ExpectNamesPlace(const std::string& xLine, const std::string& xSource, u32 uOffset)
	{
		EXPECT_EQ(xLine.rfind(xSource + ": ", 0), 0u) << xLine;
		const std::string xAt = " at offset " + std::to_string(uOffset) + "\n";
		EXPECT_TRUE(xLine.size() >= xAt.size() && xLine.compare(xLine.size() - xAt.size(), xAt.size(), xAt) == 0)
			<< xLine << " is not at " << uOffset;
	}

	// Where the chunk of the entity that the line names starts.
	u32 OffsetOfNamed(const std::string& xLine, const std::vector<Placed>& axPlaced) const
	{
		for (size_t i = 0; i < axPlaced.size(); ++i)
			if (xLine.find("GUID " + std::to_string(axPlaced[i].m_uGuid) + ",") != std::string::npos ||
				xLine.find("GUID " + std::to_string(axPlaced[i].m_uGuid) + " ") != std::string::npos)
				return m_auChunkOffsets[i];
		ADD_FAILURE() << xLine << " names no entity of the level";
		return 0;
	}

	std::vector<u32> m_auChunkOffsets;
};
} // namespace

// Two start points make Tovik 2000 and Jorv 2001 from their blueprints at their places, of the
// health of the health level and unowned until the level start hands 2000 to local player 1000; the
// meta GUIDs find each, and the client twins come from the first client updates.
TEST_F(Vand_StartPoint_Level, TheStartPointsMakeTheCharactersOnBothSides)
{
	W::StartPoint xSecond = StartPoint(1, kusJorv, Vand_ServerEntity_StartPoint::kszDefaultPlayerBlueprint, 5.0f);
	xSecond.m_xEngine.m_afOrientation[0] = -1.0f; // facing -Z
	xSecond.m_xEngine.m_afOrientation[8] = -1.0f;
	Start({StartPoint(0, kusTovik, "player_tovik", -5.0f), xSecond});
	Frame();

	auto* pxTovik = dynamic_cast<Vand_ServerEntity_Tovik*>(Player::FindPlayer(2000));
	auto* pxJorv = dynamic_cast<Vand_ServerEntity_Jorv*>(Player::FindPlayer(2001));
	ASSERT_TRUE(pxTovik && pxJorv);
	EXPECT_EQ(pxTovik->GetClassification(), kusTovik);
	EXPECT_EQ(pxJorv->GetClassification(), kusJorv);
	EXPECT_EQ(pxTovik->m_uActorBlueprintHashID, Kelvo_GetHashID("player_tovik"));
	EXPECT_EQ(pxTovik->m_eCharacterType, VAND_CHARACTER_TYPE_TOVIK);
	EXPECT_EQ(pxJorv->m_eCharacterType, VAND_CHARACTER_TYPE_JORV);
	// The health of the health level wins over the blueprint's.
	EXPECT_EQ(pxTovik->m_fInitialHealth, 100.0f);
	EXPECT_EQ(pxTovik->m_fHealth, 100.0f);
	EXPECT_EQ(pxTovik->GetPosition(), Kelvo_Vector_3(-5.0f, -1.0f, 0.0f));
	EXPECT_EQ(pxJorv->GetPosition(), Kelvo_Vector_3(5.0f, -1.0f, 0.0f));
	EXPECT_EQ(pxJorv->GetOrientation().e33, -1.0f);
	EXPECT_EQ(pxTovik->m_eAllegiance, u32(VAND_ALLEGIANCE_PLAYER));
	ASSERT_TRUE(pxTovik->m_pxDynamicObject);
	EXPECT_EQ(pxTovik->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_EXTERNALCONTROL);
	EXPECT_EQ(pxTovik->m_uOwnerGUID, 1000u);
	EXPECT_EQ(pxJorv->m_uOwnerGUID, 999u);
	EXPECT_FALSE(pxJorv->IsActive());
	EXPECT_EQ(Player::FindPlayerForMetaGUID(2010), pxTovik);
	EXPECT_EQ(Player::FindPlayerForMetaGUID(2020), pxTovik);
	EXPECT_EQ(Player::FindPlayerForMetaGUID(2021), pxJorv);
	EXPECT_EQ(Player::FindPlayerForMetaGUID(2012), nullptr);

	Vand_ClientEntity_Player* pxClientTovik = Vand_ClientEntity_Player::FindPlayer(2000);
	ASSERT_TRUE(pxClientTovik);
	EXPECT_TRUE(dynamic_cast<Vand_ClientEntity_Tovik*>(pxClientTovik));
	EXPECT_EQ(pxClientTovik->GetCurrentPosition(), Kelvo_Vector_3(-5.0f, -1.0f, 0.0f));
	EXPECT_TRUE(Vand_ClientEntity_Player::FindPlayer(2001));
}

// Version 7 reads the index and class; version 6 the class's word and the index from the top bit of
// its word; older versions keep the defaults: Jorv at index 0 from the default blueprint.
TEST_F(Vand_StartPoint_Level, StartPointRecordsOfEachVersion)
{
	struct Case
	{
		const char* m_szName;
		W::StartPoint m_xRecord;
		u32 m_uGuid;
		u16 m_usClassification;
		const char* m_szBlueprint;
	};
	W::StartPoint xTovik7 = StartPoint(1, kusTovik, "player_tovik", 2.0f);
	W::StartPoint xZero6 = StartPoint(0, kusTovik, "player_tovik", 2.0f, 6);
	W::StartPoint xOne6 = StartPoint(1, kusWenn, "player_tovik", 2.0f, 6);
	W::StartPoint xOld = StartPoint(1, kusTovik, "player_tovik", 2.0f, 5);
	const Case axCases[] = {
		{"version 7", xTovik7, 2001, kusTovik, "player_tovik"},
		{"version 6, top bit set", xZero6, 2000, kusTovik, "player_tovik"},
		{"version 6, top bit clear", xOne6, 2001, kusWenn, "player_tovik"},
		{"version 5", xOld, 2000, kusJorv, Vand_ServerEntity_StartPoint::kszDefaultPlayerBlueprint},
	};
	for (const Case& c : axCases)
	{
		Start({c.m_xRecord});
		const Vand_ServerEntity_StartPoint* pxStartPoint = Vand_ServerEntity_StartPoint::s_xList.Find(5000);
		ASSERT_TRUE(pxStartPoint) << c.m_szName;
		EXPECT_EQ(pxStartPoint->m_xPosition.x, 2.0f) << c.m_szName;
		const Player* pxPlayer = Player::FindPlayer(c.m_uGuid);
		ASSERT_TRUE(pxPlayer) << c.m_szName;
		EXPECT_EQ(pxPlayer->GetClassification(), c.m_usClassification) << c.m_szName;
		EXPECT_EQ(pxPlayer->m_uActorBlueprintHashID, Kelvo_GetHashID(c.m_szBlueprint)) << c.m_szName;
		EXPECT_EQ(CountPlayers(), 1u) << c.m_szName;
	}
}

// A start point of Tillow's or an unknown class makes nothing and says nothing; an index outside 0
// to 3, or a second start point of one index, makes nothing and leaves a line; a record cut short at
// any field is refused whole by the factory with a line.
TEST_F(Vand_StartPoint_Level, StartPointsThatMakeNothing)
{
	struct Case
	{
		const char* m_szName;
		std::vector<Placed> m_axPlaced;
		u32 m_uPlayers;
		const char* m_szLine; // part of the one line expected, or null for none
	};
	const W::Bytes aucTovik = W::StartPointRecord(StartPoint(0, kusTovik, "player_tovik", 0.0f));
	std::vector<Case> axCases = {
		{"Tillow", {{5000, W::StartPointRecord(StartPoint(0, kusTillow, "player_tovik", 0.0f))}}, 0, nullptr},
		{"unknown class", {{5000, W::StartPointRecord(StartPoint(0, 0x8001, "player_tovik", 0.0f))}}, 0, nullptr},
		{"index 4", {{5000, W::StartPointRecord(StartPoint(4, kusTovik, "player_tovik", 0.0f))}}, 0, "player index 4"},
		{"index 10", {{5000, W::StartPointRecord(StartPoint(10, kusHalda, "player_tovik", 0.0f))}}, 0, "player index 10"},
		{"index 65535", {{5000, W::StartPointRecord(StartPoint(65535, kusJorv, "player_tovik", 0.0f))}}, 0,
		 "player index 65535"},
		{"two of index 0", {{5000, aucTovik}, {5001, aucTovik}}, 1, "character 2000 of player index 0 already exists"},
	};
	// The record's fields end after the game version, the engine record's version, its position, its
	// orientation and flags, the index, the class and the hash.
	const u32 uSize = u32(aucTovik.size());
	for (u32 uEnd : {4u, 8u, uSize - 48, uSize - 8, uSize - 6, uSize - 4, uSize})
		axCases.push_back({"cut short", {{5000, W::Bytes(aucTovik.begin(), aucTovik.begin() + (uEnd - 1))}}, 0,
						   "classification 0x8007 refused"});
	for (const Case& c : axCases)
	{
		const Test_LogCapture xLog;
		Start(c.m_axPlaced);
		EXPECT_EQ(CountPlayers(), c.m_uPlayers) << c.m_szName;
		if (!c.m_szLine)
		{
			EXPECT_TRUE(xLog.Lines().empty()) << c.m_szName;
			continue;
		}
		ASSERT_EQ(xLog.Lines().size(), 1u) << c.m_szName;
		EXPECT_NE(xLog.Lines()[0].find(c.m_szLine), std::string::npos) << c.m_szName << ": " << xLog.Lines()[0];
		ExpectNamesPlace(xLog.Lines()[0], "envs\\players.wii", OffsetOfNamed(xLog.Lines()[0], c.m_axPlaced));
	}
}

// The respawn point's game version word is stepped over, whatever it holds; messages 4 and 3 switch
// it off and on; the save writes it back as version 0.
TEST_F(Vand_StartPoint_Level, RespawnPointsReadTheirRecordAndSwitch)
{
	Tool_SpawnerWriter::StartPoint xEngine;
	xEngine.m_afPosition[2] = 3.0f;
	Start({{6000, W::RespawnRecord(77, xEngine)}}, W::kusRespawnClassification);
	Vand_ServerEntity_Respawn* pxRespawn = Vand_ServerEntity_Respawn::FindRespawnPoint(6000);
	ASSERT_TRUE(pxRespawn);
	EXPECT_EQ(pxRespawn->m_xPosition, Kelvo_Vector_3(0.0f, 0.0f, 3.0f));
	EXPECT_TRUE(pxRespawn->IsActive());
	for (u16 usMsg : {4, 3})
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsg, 0, 0, nullptr);
		pxMsg->SetToGuid(6000);
		Kelvo_Network::Send(pxMsg, true, true);
		Frame();
		EXPECT_EQ(pxRespawn->IsActive(), usMsg == 3);
	}
	Kelvo_Chunk_Memory_Stream xSave(64);
	pxRespawn->WriteToChunkStream(xSave);
	EXPECT_EQ(W::Bytes(xSave.GetBuffer(), xSave.GetBuffer() + xSave.GetPosition()), W::RespawnRecord(0, xEngine));
}

// The chunk state goes through the factory whole: owner, respawn point and power come back, the
// version word is not tested; a state cut short at any field is refused whole, with a line.
TEST_F(Vand_StartPoint_Level, TheChunkStateRoundTripsAndIsRefusedWhenCut)
{
	Start(std::vector<W::StartPoint>{});
	W::PlayerState xState;
	xState.m_uOwnerGuid = 1001;
	xState.m_uRespawnGuid = 6000;
	xState.m_fPower = 42.0f;
	xState.m_xActor.m_uBlueprintHash = Kelvo_GetHashID("player_tovik");
	for (u32 uVersion : {2u, 7u})
	{
		xState.m_uVersion = uVersion;
		Process(2003, kusHalda, W::PlayerStateRecord(xState));
		Player* pxPlayer = Player::FindPlayer(2003);
		ASSERT_TRUE(pxPlayer) << uVersion;
		EXPECT_EQ(pxPlayer->GetClassification(), kusHalda);
		EXPECT_EQ(pxPlayer->m_uOwnerGUID, 1001u);
		EXPECT_EQ(pxPlayer->m_uRespawnGuid, 6000u);
		EXPECT_EQ(pxPlayer->m_fPower, 42.0f);
		EXPECT_EQ(pxPlayer->m_uActorBlueprintHashID, Kelvo_GetHashID("player_tovik"));
		// The save writes version 2 and ends with the three values, and reads back to the same bytes.
		const W::Bytes aucSaved = Save(*pxPlayer);
		delete pxPlayer;
		const W::Bytes aucRecord = W::PlayerStateRecord(xState);
		ASSERT_EQ(aucSaved.size(), aucRecord.size());
		EXPECT_EQ(W::Bytes(aucSaved.begin(), aucSaved.begin() + 4), (W::Bytes{0, 0, 0, 2}));
		EXPECT_EQ(W::Bytes(aucSaved.end() - 12, aucSaved.end()), W::Bytes(aucRecord.end() - 12, aucRecord.end()));
		Process(2003, kusHalda, aucSaved);
		pxPlayer = Player::FindPlayer(2003);
		ASSERT_TRUE(pxPlayer) << uVersion;
		EXPECT_EQ(Save(*pxPlayer), aucSaved);
		delete pxPlayer;
	}
	const W::Bytes aucWhole = W::PlayerStateRecord(xState);
	const size_t uSize = aucWhole.size();
	// Cut inside the version word, the actor's record, the owner, the respawn GUID and the power.
	for (size_t uCut : {size_t(2), size_t(40), uSize - 10, uSize - 6, uSize - 2})
	{
		const Test_LogCapture xLog;
		const u32 uOffset = Process(2002, kusWenn, W::Bytes(aucWhole.begin(), aucWhole.begin() + uCut));
		EXPECT_EQ(Player::FindPlayer(2002), nullptr) << uCut;
		ASSERT_EQ(xLog.Lines().size(), 1u) << uCut;
		EXPECT_NE(xLog.Lines()[0].find("classification 0x800b refused"), std::string::npos) << xLog.Lines()[0];
		ExpectNamesPlace(xLog.Lines()[0], "save block", uOffset);
	}
}
