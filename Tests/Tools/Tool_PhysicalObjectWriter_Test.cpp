// The physical-object writer's bytes, checked by hand against the layouts.
#include <gtest/gtest.h>

#include <vector>

#include "Tools/Lib/Tool_PhysicalObjectWriter.h"

namespace
{
typedef std::vector<u8> Bytes_PhysicalObjectWriter;
typedef Tool_PhysicalObjectWriter Writer_PhysicalObjectWriter;

// Concatenates the parts in the order given, so an expected record reads as its layout. A braced
// part such as {0, 0, 0, 16} becomes four bytes, while Bytes_PhysicalObjectWriter(12, 0) in
// parentheses means twelve zeros; with braces it would be the two bytes 12 and 0.
Bytes_PhysicalObjectWriter JoinParts(std::initializer_list<Bytes_PhysicalObjectWriter> axParts)
{
	Bytes_PhysicalObjectWriter aucOut;
	for (const Bytes_PhysicalObjectWriter& rxPart : axParts)
		aucOut.insert(aucOut.end(), rxPart.begin(), rxPart.end());
	return aucOut;
}

// The one record behind every expected layout here. Orientation, skin and speed are left at the
// defaults of Record, yet g_aucRecordStart spells them out (0, 0, 0, 1; 0; 100), so changing those
// defaults changes the expected bytes too.
Writer_PhysicalObjectWriter::Record Sample()
{
	Writer_PhysicalObjectWriter::Record xRecord;
	xRecord.m_afPosition[0] = 1.0f;
	xRecord.m_afPosition[1] = 2.0f;
	xRecord.m_afPosition[2] = -0.5f;
	xRecord.m_fHealth = 1.0f;
	// Four different bytes, so a swapped byte order would show: the high byte 0x11 comes first.
	xRecord.m_uFileID = 0x11223344;
	xRecord.m_uAnimID = 0xA;
	xRecord.m_uAnimFileID = 0xB;
	xRecord.m_iAnimFlags = 2;
	// Negative on purpose: written as a signed 32-bit word it becomes FF FF FF FF.
	xRecord.m_iBBIndex = -1;
	xRecord.m_uFlags = 0x80000000u;
	xRecord.m_uPhysicalObjectFlags = 0x102;
	xRecord.m_fAnimTimer = 0.5f;
	xRecord.m_ucTextureAnimationSequence = 3;
	xRecord.m_fAnimEndTime = 2.0f;
	xRecord.m_axEvents = {{3, 5}};
	xRecord.m_axLinks = {{7, 1}};
	return xRecord;
}

// The record's first 70 bytes, the same in every version.
const Bytes_PhysicalObjectWriter g_aucRecordStart = {
	0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0xBF, 0, 0, 0, // position 1, 2, -0.5
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, // orientation 0, 0, 0, 1
	0x3F, 0x80, 0, 0,								// health 1
	0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0x0B, // file, skin, animation, animation file
	0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF,				// animation flags, extents type -1
	0x80, 0, 0, 0, 0, 0, 0x01, 0x02,				// flag word, physical-object flags
	0x3F, 0, 0, 0,									// animation timer 0.5
	0, 0x64, 3,										// speed 100, sequence 3
};
// The row count is a 32-bit word, the two values of the row 16 bits each.
const Bytes_PhysicalObjectWriter g_aucEvents = {0, 0, 0, 1, 0, 3, 0, 5}; // one row: event 3, block 5
// No count stands beside these values. The byte after g_aucRecordStart is 1 in the cases that
// write the link and 0 in those that leave it out.
const Bytes_PhysicalObjectWriter g_aucLinks = {0, 7, 0, 1};				 // waypoint 7, connection 1
const Bytes_PhysicalObjectWriter g_aucEndTime = {0x40, 0, 0, 0};			 // 2.0
} // namespace

// Each case differs from its neighbour by one step of the layout: 11 has twelve zero bytes that 9
// lacks, 13 drops them and gains the link, 14 adds the end time before the events, and 16 moves
// the events ahead of the record start, behind a zero word.
TEST(Tool_PhysicalObjectWriterTest, RecordsInTheirVersionsLayouts)
{
	const struct
	{
		u32 m_uVersion;
		Bytes_PhysicalObjectWriter m_aucExpected;
	} axCases[] = {
		{16, JoinParts({{0, 0, 0, 16}, {0, 0, 0, 0}, g_aucEvents, g_aucRecordStart, {1}, g_aucEndTime, g_aucLinks})},
		{14, JoinParts({{0, 0, 0, 14}, g_aucRecordStart, {1}, g_aucEndTime, g_aucEvents, g_aucLinks})},
		{13, JoinParts({{0, 0, 0, 13}, g_aucRecordStart, {1}, g_aucEvents, g_aucLinks})},
		{11, JoinParts({{0, 0, 0, 11}, g_aucRecordStart, {0}, Bytes_PhysicalObjectWriter(12, 0), g_aucEvents})},
		{9, JoinParts({{0, 0, 0, 9}, g_aucRecordStart, {0}, g_aucEvents})},
	};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(Writer_PhysicalObjectWriter::WriteRecord(rxCase.m_uVersion, Sample()), rxCase.m_aucExpected) << rxCase.m_uVersion;
}

// All fields are set for every version, so the short cases also prove that versions 0 and 1 drop
// the type and the settings, and that 2 and 3 drop the angular drag.
TEST(Tool_PhysicalObjectWriterTest, PhysicsBlocksInTheirVersionsLayouts)
{
	Writer_PhysicalObjectWriter::PhysicsBlock xBlock;
	xBlock.m_uType = 3;
	xBlock.m_iProxy = 1;
	xBlock.m_fGravityScale = 1.0f;
	xBlock.m_fElasticity = 0.5f;
	xBlock.m_fFriction = 0.25f;
	xBlock.m_fDrag = 0.0f;
	xBlock.m_fInvMass = 2.0f;
	xBlock.m_fAngularDrag = -1.0f;
	// Six big-endian words in the order proxy, gravity scale, elasticity, friction, drag, inverse
	// mass; 0.25, for example, is 3E 80 00 00. The angular drag is kept apart because it starts at
	// version 4.
	const Bytes_PhysicalObjectWriter aucSettings = {0, 0, 0, 1, 0x3F, 0x80, 0, 0, 0x3F, 0, 0, 0, 0x3E, 0x80, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0};
	const struct
	{
		u32 m_uVersion;
		Bytes_PhysicalObjectWriter m_aucExpected;
	} axCases[] = {
		{0, {0, 0, 0, 0}},
		{1, {0, 0, 0, 1}},
		{2, {0, 0, 0, 2, 0, 0, 0, 3}},
		{3, JoinParts({{0, 0, 0, 3, 0, 0, 0, 3}, aucSettings})},
		{4, JoinParts({{0, 0, 0, 4, 0, 0, 0, 3}, aucSettings, {0xBF, 0x80, 0, 0}})},
		{5, JoinParts({{0, 0, 0, 5, 0, 0, 0, 3}, aucSettings, {0xBF, 0x80, 0, 0}})},
	};
	for (const auto& rxCase : axCases)
	{
		// The block carries its version as a field, unlike the records, whose version is an
		// argument.
		xBlock.m_uVersion = rxCase.m_uVersion;
		EXPECT_EQ(Writer_PhysicalObjectWriter::WritePhysicsBlock(xBlock), rxCase.m_aucExpected) << rxCase.m_uVersion;
	}
}

// The game's record around the engine's: its version, the engine's record whole, the flag word, the
// resistance from version 1 and the full health from version 17.
TEST(Tool_PhysicalObjectWriterTest, GameRecordsInTheirVersionsLayouts)
{
	Writer_PhysicalObjectWriter::GameRecord xGame;
	xGame.m_uFlags = 0x90000001u;
	xGame.m_uResistance = 0x00000A40u;
	xGame.m_fInitialHealth = 150.0f;
	// Built by the writer itself, so this test checks only what is put around it; the engine's own
	// bytes are pinned by the record test. Its version stays 16 whatever the game's version is.
	const Bytes_PhysicalObjectWriter aucEngine = Writer_PhysicalObjectWriter::WriteRecord(16, Sample());
	// 150 is 1.171875 * 2^7, which as a float is 43 16 00 00.
	const Bytes_PhysicalObjectWriter aucFlags = {0x90, 0, 0, 0x01}, aucResistance = {0, 0, 0x0A, 0x40}, aucHealth = {0x43, 0x16, 0, 0};
	const struct
	{
		u32 m_uVersion;
		Bytes_PhysicalObjectWriter m_aucExpected;
	} axCases[] = {
		{17, JoinParts({{0, 0, 0, 17}, aucEngine, aucFlags, aucResistance, aucHealth})},
		{16, JoinParts({{0, 0, 0, 16}, aucEngine, aucFlags, aucResistance})},
		{1, JoinParts({{0, 0, 0, 1}, aucEngine, aucFlags, aucResistance})},
		{0, JoinParts({{0, 0, 0, 0}, aucEngine, aucFlags})},
	};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(Writer_PhysicalObjectWriter::WriteGameRecord(rxCase.m_uVersion, xGame, 16, Sample()), rxCase.m_aucExpected) << rxCase.m_uVersion;
	// A version-1 block is just its version word, so the expected object is that word followed
	// directly by the game record.
	Writer_PhysicalObjectWriter::PhysicsBlock xBlock;
	xBlock.m_uVersion = 1;
	EXPECT_EQ(Writer_PhysicalObjectWriter::WriteGamePhysicsObject(xBlock, 17, xGame, 16, Sample()),
			  JoinParts({{0, 0, 0, 1}, Writer_PhysicalObjectWriter::WriteGameRecord(17, xGame, 16, Sample())}));
}

// The actor's record around the game's: its version, the game's record whole, then from version 5 the
// brain's bytes, the blueprint hash, the saved flags and the behaviour value, and from 6 the stun.
TEST(Tool_PhysicalObjectWriterTest, ActorRecordsInTheirVersionsLayouts)
{
	Writer_PhysicalObjectWriter::GameRecord xGame;
	xGame.m_fInitialHealth = 100.0f;
	Writer_PhysicalObjectWriter::ActorRecord xActor;
	xActor.m_uBlueprintHash = 0x3471FB4Bu;
	xActor.m_uChunkedFlags = 0x90000000u;
	xActor.m_uBehaviourManager = 7;
	xActor.m_fStunTimer = 2.5f;
	// Game version 17 throughout, so the full health is part of these bytes and only the actor's
	// version varies.
	const Bytes_PhysicalObjectWriter aucGame = Writer_PhysicalObjectWriter::WriteGameRecord(17, xGame, 16, Sample());
	const Bytes_PhysicalObjectWriter aucTail = {0x34, 0x71, 0xFB, 0x4B, 0x90, 0, 0, 0, 0, 0, 0, 7};
	const struct
	{
		u32 m_uVersion;
		// Input of the case, not an expectation: the brain's bytes go in raw between the game
		// record and the blueprint hash, with no length before them, and an empty brain adds
		// nothing.
		Bytes_PhysicalObjectWriter m_aucBrain;
		Bytes_PhysicalObjectWriter m_aucExpected;
	} axCases[] = {
		{7, {}, JoinParts({{0, 0, 0, 7}, aucGame, aucTail, {0x40, 0x20, 0, 0}})},
		{7, {0xAB, 0xCD}, JoinParts({{0, 0, 0, 7}, aucGame, {0xAB, 0xCD}, aucTail, {0x40, 0x20, 0, 0}})},
		{6, {}, JoinParts({{0, 0, 0, 6}, aucGame, aucTail, {0x40, 0x20, 0, 0}})},
		{5, {}, JoinParts({{0, 0, 0, 5}, aucGame, aucTail})},
		{4, {}, JoinParts({{0, 0, 0, 4}, aucGame})},
	};
	for (const auto& rxCase : axCases)
	{
		// Set for each case, since xActor is shared: otherwise the two bytes of the second case
		// would carry over into version 6.
		xActor.m_aucBrain = rxCase.m_aucBrain;
		EXPECT_EQ(Writer_PhysicalObjectWriter::WriteActorRecord(rxCase.m_uVersion, xActor, 17, xGame, 16, Sample()), rxCase.m_aucExpected)
			<< rxCase.m_uVersion;
	}
}
