// The game start point, respawn point and player chunk-state records, checked by hand against their
// layouts.
#include <gtest/gtest.h>

#include <vector>

#include "Tools/Lib/Tool_PlayerWriter.h"

namespace
{
typedef Tool_PlayerWriter PlayerWriter;
typedef std::vector<u8> Bytes_PlayerWriter;

// The engine start point of version 0 (no head) at (1, 0, 0), unturned, active: 56 bytes.
const Bytes_PlayerWriter kaucEngine = {
	0, 0, 0, 0,																	// engine version 0
	0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,									// position (1, 0, 0)
	0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,		// orientation
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0x80, 0, 0, 0 // rows 2 and 3, then the flags
};

Bytes_PlayerWriter Join_PlayerWriter(std::initializer_list<Bytes_PlayerWriter> axParts)
{
	Bytes_PlayerWriter aucOut;
	for (const Bytes_PlayerWriter& rx : axParts)
		aucOut.insert(aucOut.end(), rx.begin(), rx.end());
	return aucOut;
}
} // namespace

// Version 7 ends with the index and class as u16 each and the hash; version 6 with the class's
// word, the index word (top bit set for index 0) and the hash; older versions after the engine record.
TEST(Tool_PlayerWriterTest, StartPointRecordsByVersion)
{
	PlayerWriter::StartPoint x;
	x.m_xEngine.m_iVersion = 0;
	x.m_xEngine.m_afPosition[0] = 1.0f;
	x.m_usPlayerIndex = 1;
	x.m_usCharacterClassification = 0x800A;
	x.m_uBlueprintHash = 0x12345678u;
	EXPECT_EQ(PlayerWriter::StartPointRecord(x), Join_PlayerWriter({{0, 0, 0, 7}, kaucEngine, {0, 1, 0x80, 0x0A, 0x12, 0x34, 0x56, 0x78}}));
	x.m_uVersion = 6;
	EXPECT_EQ(PlayerWriter::StartPointRecord(x),
			  Join_PlayerWriter({{0, 0, 0, 6}, kaucEngine, {0, 0, 0x80, 0x0A, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78}}));
	x.m_usPlayerIndex = 0;
	EXPECT_EQ(PlayerWriter::StartPointRecord(x),
			  Join_PlayerWriter({{0, 0, 0, 6}, kaucEngine, {0, 0, 0x80, 0x0A, 0x80, 0, 0, 0, 0x12, 0x34, 0x56, 0x78}}));
	x.m_uVersion = 5;
	EXPECT_EQ(PlayerWriter::StartPointRecord(x), Join_PlayerWriter({{0, 0, 0, 5}, kaucEngine}));
}

TEST(Tool_PlayerWriterTest, RespawnRecordIsTheGameVersionThenTheEngineRecord)
{
	Tool_SpawnerWriter::StartPoint xEngine;
	xEngine.m_iVersion = 0;
	xEngine.m_afPosition[0] = 1.0f;
	EXPECT_EQ(PlayerWriter::RespawnRecord(3, xEngine), Join_PlayerWriter({{0, 0, 0, 3}, kaucEngine}));
}

// The version word, the actor's record as the actor writer writes it, then owner, respawn and power.
TEST(Tool_PlayerWriterTest, PlayerStateWrapsTheActorRecord)
{
	PlayerWriter::PlayerState x;
	x.m_uVersion = 7;
	x.m_xActor.m_uBlueprintHash = 0xCAFEF00Du;
	x.m_uOwnerGuid = 1000;
	x.m_uRespawnGuid = 6001;
	x.m_fPower = 2.0f;
	const Bytes_PlayerWriter aucActor =
		Tool_PhysicalObjectWriter::WriteActorRecord(7, x.m_xActor, 17, x.m_xGame, 16, x.m_xRecord);
	EXPECT_EQ(PlayerWriter::PlayerStateRecord(x), Join_PlayerWriter({{0, 0, 0, 7}, aucActor, {0, 0, 0x03, 0xE8, 0, 0, 0x17, 0x71, 0x40, 0, 0, 0}}));
}
