// The in-game save: the chunk order pinned to hand-checked bytes, savable entities in ascending
// classification, a round trip, and damaged blocks refused with a line before anything is reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Tests/Support/Test_Disc.h"

namespace
{
typedef std::vector<u8> Bytes_LoadAndSave;

// A chunk as it lies in a block: the ID's four characters stored reversed, size, version 0, flags 0.
Bytes_LoadAndSave Chunk(const char* szName, u32 uSize, const Bytes_LoadAndSave& xBody = {})
{
	Bytes_LoadAndSave x = {u8(szName[3]), u8(szName[2]), u8(szName[1]), u8(szName[0]), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	Kelvo_Endian::Store<u32>(&x[4], uSize);
	x.insert(x.end(), xBody.begin(), xBody.end());
	return x;
}

Bytes_LoadAndSave Block(const std::vector<Bytes_LoadAndSave>& axChunks, bool bTerminator = true)
{
	Bytes_LoadAndSave x = {'K', 'e', 'l', 'v', 'o', ' ', ' ', ' '};
	for (const Bytes_LoadAndSave& rxChunk : axChunks)
		x.insert(x.end(), rxChunk.begin(), rxChunk.end());
	if (bTerminator)
		x.insert(x.end(), 16, 0);
	return x;
}

// The game's chunks as its hooks write them at a position in a block (their padding follows the
// position): its header chunk, or its upgrade, profile and statistics chunks. Their bytes are the
// game's own and pinned in its tests; here they only have to stand where the engine puts them.
Bytes_LoadAndSave GameChunks(bool bHeader, size_t uPosition)
{
	Kelvo_StaticSaveBlock xBlock(4096);
	xBlock.Clear(false);
	xBlock.GetAccessPointer(int(uPosition));
	if (bHeader)
		Kelvo_LoadAndSave::Project_AddHeader(xBlock);
	else
		EXPECT_TRUE(Kelvo_LoadAndSave::Project_SaveToBuffer(xBlock));
	return Bytes_LoadAndSave(xBlock.GetStart() + uPosition, xBlock.GetStart() + xBlock.GetSpaceUsed());
}

// A block of the game's header chunk, the engine's chunks and the game's other chunks.
Bytes_LoadAndSave SavedBlock(const std::vector<Bytes_LoadAndSave>& axEngineChunks)
{
	std::vector<Bytes_LoadAndSave> axChunks = {GameChunks(true, 8)};
	axChunks.insert(axChunks.end(), axEngineChunks.begin(), axEngineChunks.end());
	axChunks.push_back(GameChunks(false, Block(axChunks, false).size()));
	return Block(axChunks);
}

// A save block holding exactly the given bytes.
struct TestBlock : Kelvo_StaticSaveBlock
{
	explicit TestBlock(const Bytes_LoadAndSave& xBytes) : Kelvo_StaticSaveBlock(u32(xBytes.size()) + 16)
	{
		Clear(false);
		AddData(xBytes.data(), int(xBytes.size()));
	}
};

Bytes_LoadAndSave Contents(const Kelvo_ProtoSaveBlock& rxBlock)
{
	return Bytes_LoadAndSave(rxBlock.GetStart(), rxBlock.GetStart() + rxBlock.GetSpaceUsed());
}

// A server entity with a classification, saved through its chunk buffer or its stream.
class SavedEntity : public Kelvo_Entity_Server
{
public:
	SavedEntity(u32 uGuid, u16 usClassification, Bytes_LoadAndSave xData, bool bStream = false, bool bSavable = true)
		: Kelvo_Entity_Server(uGuid), m_xData(std::move(xData)), m_bStream(bStream), m_bSavable(bSavable)
	{
		Classification = usClassification;
	}
	bool IsFilledFromChunkBuffer() const override { return !m_bStream; }
	bool CanBeSavedToChunk() const override { return m_bSavable; }
	u32 GetChunkBufferSize() override { return u32(m_xData.size()); }
	void FillInChunkBuffer(char*& rpcCursor) override
	{
		std::memcpy(rpcCursor, m_xData.data(), m_xData.size());
		rpcCursor += m_xData.size();
	}
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override
	{
		for (u8 uc : m_xData)
			rxStream << uc;
	}

private:
	Bytes_LoadAndSave m_xData;
	bool m_bStream, m_bSavable;
};

// The music's place with no music: reserved 0, state -1, track -1.
Bytes_LoadAndSave NoMusic()
{
	return Chunk("MMUG", 28, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
}

// No static message is pending and no one-by-one dialogue event is loaded, so the block holds no
// SMGM and no DLIG chunk.
Bytes_LoadAndSave EmptyLevelSave()
{
	return SavedBlock({NoMusic(), Chunk("ATIG", 24, {0, 0, 0, 0, 0, 0, 0, 0})});
}

TEST(Kelvo_LoadAndSave, ALevelWithoutEntitiesSavesEveryOtherChunkInOrder)
{
	Kelvo_StaticSaveBlock xBlock(1024);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xBlock));
	EXPECT_EQ(Contents(xBlock), EmptyLevelSave());
	EXPECT_EQ(std::string(xBlock.GetStart() + 8, 4), "dhsl") << "IDs are stored reversed";
}

// The registry's node pools for the test's entities, which leave the registry before the pools go.
class Kelvo_LoadAndSaveEntities : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Kelvo_ClassifiedList_System::Initialise(); }
	static void TearDownTestSuite() { Kelvo_ClassifiedList_System::Shutdown(); }
};

TEST_F(Kelvo_LoadAndSaveEntities, SavableEntitiesGoInAscendingClassification)
{
	SavedEntity xFirstOfFive(300, 5, {1, 2, 3, 4});
	SavedEntity xThree(301, 3, {9});
	SavedEntity xSecondOfFive(302, 5, {7, 7}, true);
	SavedEntity xDestroyed(303, 4, {5});
	SavedEntity xUnclassified(304, 0, {5});
	SavedEntity xNotSavable(305, 2, {5}, false, false);
	xDestroyed.SetAsDestroyed();
	Kelvo_StaticSaveBlock xBlock(1024);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xBlock));
	auto Entity = [](u32 uGuid, u16 usClassification, Bytes_LoadAndSave xData) {
		Bytes_LoadAndSave x = Chunk("ENTI", u32(24 + xData.size()), {0, 0, 0, 0, 0, 0, 0, 0});
		Kelvo_Endian::Store<u32>(&x[16], uGuid);
		Kelvo_Endian::Store<u16>(&x[20], usClassification);
		x.insert(x.end(), xData.begin(), xData.end());
		return x;
	};
	const Bytes_LoadAndSave xExpected = SavedBlock({
		Entity(301, 3, {9}), Entity(302, 5, {7, 7}), Entity(300, 5, {1, 2, 3, 4}),
		NoMusic(), Chunk("ATIG", 24, {0, 0, 0, 0, 0, 0, 0, 0}),
	});
	EXPECT_EQ(Contents(xBlock), xExpected);

	TestBlock xSaved(Contents(xBlock));
	EXPECT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSaved, false));
}

// A save that does not fit its block is not reported as made.
TEST(Kelvo_LoadAndSave, ABlockTooSmallForTheTerminatorIsNoSave)
{
	Kelvo_StaticSaveBlock xBlock(u32(EmptyLevelSave().size()) - 1);
	EXPECT_FALSE(Kelvo_LoadAndSave::SaveToBuffer(xBlock));
}

class Kelvo_LoadAndSaveLoad : public ::testing::Test
{
protected:
	// The level's state as a load can change it: a reset sends the client GUIDs back to the first.
	void SetUp() override
	{
		Kelvo_Network::s_uInitialClientGuid = 1000;
		Kelvo_Network::s_uNextClientGuid = 1005;
	}
	static bool WasReset() { return Kelvo_Network::s_uNextClientGuid == 1000; }
	// Loads the bytes with a reset first; the load log's new lines go to pxLog.
	bool Load(const Bytes_LoadAndSave& xBytes, std::string* pxLog = nullptr)
	{
		TestBlock xBlock(xBytes);
		const size_t uLogged = m_xDisc.LoadLog().size();
		const bool bLoaded = Kelvo_LoadAndSave::LoadFromBuffer(xBlock, true);
		if (pxLog)
			*pxLog = m_xDisc.LoadLog().substr(uLogged);
		return bLoaded;
	}

	Test_Disc m_xDisc; // for the load log
};

TEST_F(Kelvo_LoadAndSaveLoad, ASavedBlockLoadsToItsTerminatorAfterTheReset)
{
	Kelvo_StaticSaveBlock xBlock(1024);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xBlock));
	EXPECT_TRUE(Load(Contents(xBlock)));
	EXPECT_TRUE(WasReset());
	Bytes_LoadAndSave xCapitals = Block({Chunk("lshd", 16)});
	std::memcpy(xCapitals.data(), "KELVO", 5);
	SetUp();
	EXPECT_TRUE(Load(xCapitals)) << "the header is compared without regard to case";
	EXPECT_TRUE(WasReset());
}

// A damaged block is refused with a line in the load log before anything is reset; nothing loops
// on a size of 0 and nothing is read past the block.
TEST_F(Kelvo_LoadAndSaveLoad, DamagedBlocksAreRefusedBeforeTheReset)
{
	Bytes_LoadAndSave xTerminatorCut = Block({Chunk("lshd", 16)}, false);
	xTerminatorCut.insert(xTerminatorCut.end(), 8, 0);
	Bytes_LoadAndSave xHeaderCut = Block({Chunk("lshd", 16)}, false);
	xHeaderCut.insert(xHeaderCut.end(), {'G', 'I', 'T', 'A', 0, 0});
	const struct
	{
		const char* m_szCase;
		Bytes_LoadAndSave m_xBytes;
		const char* m_szLine;
	} axCases[] = {
		{"not a save", Bytes_LoadAndSave{'K', 'e', 'l', 'v', 'x', ' ', ' ', ' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
		 "no \"Kelvo\" header"},
		{"shorter than its header", Bytes_LoadAndSave{'K', 'e', 'l'}, "no \"Kelvo\" header"},
		{"chunk size 0", Block({Chunk("lshd", 16), Chunk("SMGM", 0, {0, 0, 0, 0})}), "chunk SMGM of size 0"},
		{"size below the header", Block({Chunk("MMUG", 8)}), "chunk MMUG of size 8"},
		{"entity below its 24 bytes", Block({Chunk("ENTI", 20, {0, 0, 0, 0})}), "chunk ENTI of size 20"},
		{"size past the block", Block({Chunk("lshd", 16), Chunk("DLIG", 4000)}), "chunk DLIG of size 4000"},
		{"header cut short", xHeaderCut, "chunk ATIG of size 0"},
		{"no terminator", Block({Chunk("lshd", 16)}, false), "no terminator"},
		{"terminator cut short", xTerminatorCut, "no terminator"},
	};
	for (const auto& rxCase : axCases)
	{
		SetUp();
		std::string xLog;
		EXPECT_FALSE(Load(rxCase.m_xBytes, &xLog)) << rxCase.m_szCase;
		EXPECT_FALSE(WasReset()) << rxCase.m_szCase;
		EXPECT_NE(xLog.find(std::string("save block: ") + rxCase.m_szLine), std::string::npos)
			<< rxCase.m_szCase << ": " << xLog;
	}
}

// Inside a well-formed block, a chunk that neither the engine nor the game knows ends the load; the
// level has been reset by then, as the chunks before it were read.
TEST_F(Kelvo_LoadAndSaveLoad, AnUnknownChunkInAWellFormedBlockEndsTheLoad)
{
	std::string xLog;
	EXPECT_FALSE(Load(Block({Chunk("lshd", 16), Chunk("WHAT", 20, {1, 2, 3, 4}), Chunk("plug", 16)}), &xLog));
	EXPECT_TRUE(WasReset());
	EXPECT_NE(xLog.find("chunk WHAT is known neither"), std::string::npos) << xLog;
}
}

// A chunk refused inside a well-formed block names the block and the chunk's place in it, whether
// the engine or the game reads it.
TEST_F(Kelvo_LoadAndSaveLoad, RefusalsOfChunksInABlockNameTheirPlace)
{
	const auto Versioned = [](const char* szName, u32 uSize, u8 ucVersion, const Bytes_LoadAndSave& xBody) {
		Bytes_LoadAndSave x = Chunk(szName, uSize, xBody);
		x[11] = ucVersion;
		return x;
	};
	const struct
	{
		const char* m_szCase;
		Bytes_LoadAndSave m_xChunk;
		const char* m_szLine;
	} axCases[] = {
		{"dialogue of a later version", Versioned("DLIG", 20, 1, {0, 0, 0, 0}), "chunk DLIG refused: version 1 is not read"},
		{"dialogue entries past the body", Versioned("DLIG", 20, 0, {0, 0, 0, 9}), "chunk DLIG refused: its 9 entries"},
		{"static messages of a later version", Versioned("SMGM", 20, 2, {0, 0, 0, 0}),
		 "pending static messages refused: version 2"},
		{"static messages past the body", Versioned("SMGM", 20, 1, {0, 0, 0, 3}),
		 "pending static messages refused: 3 entries"},
		{"a game chunk of another version", Versioned("plug", 20, 7, {0, 0, 0, 0}), "chunk plug of version 7 is not read"},
	};
	for (const auto& rxCase : axCases)
	{
		SetUp();
		std::string xLog;
		Load(Block({NoMusic(), rxCase.m_xChunk}), &xLog);
		EXPECT_NE(xLog.find(std::string("save block: ") + rxCase.m_szLine), std::string::npos) << rxCase.m_szCase << ": " << xLog;
		EXPECT_NE(xLog.find("at offset 36\n"), std::string::npos) << rxCase.m_szCase << ": " << xLog;
	}
}
