// The chunk loader: file headers, dispatch by ID, the game's parser, nested loads and bad files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Tests/Support/Test_ScopedParser.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_KelvoCmpWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"

namespace
{
// Installs a reader for one table ID for the test's length (with a step of its own, as the engine's
// readers register, or without), putting back the one it replaced and that one's slot.
class ScopedReader
{
public:
	ScopedReader(u32 uChunkID, Kelvo_ChunkReader pfnReader, Kelvo_ChunkStep pfnStep = nullptr)
		: m_uChunkID(uChunkID), m_xPreviousSlot(SlotOf(uChunkID))
	{
		Kelvo_ChunkDispatch::Find(uChunkID, m_pfnPrevious);
		Kelvo_ChunkDispatch::Register(uChunkID, pfnReader, pfnStep);
	}
	~ScopedReader()
	{
		Kelvo_ChunkDispatch::Register(m_uChunkID, m_pfnPrevious);
		SlotOf(m_uChunkID) = m_xPreviousSlot;
	}

private:
	static Kelvo_ChunkDispatch::StepSlot& SlotOf(u32 uChunkID)
	{
		typedef Kelvo_ChunkDispatch D;
		return D::s_axStepSlots[D::Slot(uChunkID, D::s_xHashIndex.m_uMultiplier)];
	}
	u32 m_uChunkID;
	Kelvo_ChunkDispatch::StepSlot m_xPreviousSlot;
	Kelvo_ChunkReader m_pfnPrevious = nullptr;
};

struct EntityCall
{
	u32 m_uSize, m_uWord0, m_uWord1, m_uPosition;
};
std::vector<EntityCall> s_axEntityCalls;

// Records an "ENTI" call: the header's size and further words, and where the body starts.
bool RecordEntity(const u8* pucHeader, int iFileHandle)
{
	s_axEntityCalls.push_back({Kelvo_Endian::Load<u32>(pucHeader + 4), Kelvo_Endian::Load<u32>(pucHeader + 16),
							   Kelvo_Endian::Load<u32>(pucHeader + 20), Kelvo_FileAccess::GetFilePosition(iFileHandle)});
	u8 aucFirst[4];
	Kelvo_FileAccess::ReadData(iFileHandle, aucFirst, 4);
	return true;
}

// Reads 4 bytes more than its chunk holds.
bool Overrun(const u8* pucHeader, int iFileHandle)
{
	return Kelvo_FileAccess::SkipData(iFileHandle, int(Kelvo_Endian::Load<u32>(pucHeader + 4)) - 24 + 4);
}

// "ENTI" header records whose readers record the call or overrun, for installing with a step of
// their own.
struct RecordingEntity : Kelvo_Chunk_Header
{
	Kelvo_BE<u32> m_uWord0, m_uWord1;
	bool Process(int iFileHandle) const { return RecordEntity(reinterpret_cast<const u8*>(this), iFileHandle); }
};
struct OverrunningEntity : RecordingEntity
{
	bool Process(int iFileHandle) const { return Overrun(reinterpret_cast<const u8*>(this), iFileHandle); }
};
static_assert(sizeof(OverrunningEntity) == Kelvo_ChunkDispatch::HeaderLength(KELVO_CHUNK_ENTITY));

// A file information chunk records the size given, so a loaded one shows in the loader's state.
Tool_ChunkWriter& Info(Tool_ChunkWriter& rxWriter, u32 uSize)
{
	Tool_ResourceChunkWriter::WriteFileInfo(rxWriter, false, uSize);
	return rxWriter;
}

f32 LoadedSize(const char* szName)
{
	Kelvo_ChunkLoading_System::SetFileSize(0);
	LoadKelvoFile(szName);
	return Kelvo_ChunkLoading_System::GetUncompressedFileSize();
}

std::vector<u8> WithHeader(const char* szHeader, std::vector<u8> xFile)
{
	std::copy_n(szHeader, 8, xFile.begin());
	return xFile;
}
} // namespace

TEST(Kelvo_ChunkLoading_SystemTest, AMinimalFileLoadsPlainAndCompressed)
{
	Test_Disc xDisc;
	Tool_ChunkWriter xLevel;
	Info(xLevel, 1234).EndID();
	xDisc.Write("envs/min.wii", xLevel.Data());
	xDisc.Write("envs/mincmp.wii", Tool_KelvoCmpWriter::Compress(xLevel.Data()));
	EXPECT_EQ(LoadedSize("envs\\min.wii"), 1234.0f);
	EXPECT_EQ(LoadedSize("envs\\mincmp.wii"), 1234.0f);
	Tool_ChunkWriter xEmpty;
	xDisc.Write("empty.klv", xEmpty.EndID().Data());
	EXPECT_TRUE(LoadKelvoFile("empty.klv"));
	EXPECT_EQ(Kelvo_ChunkLoading_System::GetRecursionLevel(), -1);
	EXPECT_EQ(xDisc.LoadLog(), "");
}

// A file that cannot be a chunk file is refused with a line saying why: empty, shorter than the
// header, or a header that is not one.
TEST(Kelvo_ChunkLoading_SystemTest, TheFileHeaderIsComparedIgnoringCaseAndAFileWithoutOneIsLogged)
{
	Test_Disc xDisc;
	Tool_ChunkWriter xFile;
	Info(xFile, 77).EndID();
	xDisc.Write("lower.klv", WithHeader("kelvo   ", xFile.Data()));
	xDisc.Write("upper.klv", WithHeader("KELVOCMP", Tool_KelvoCmpWriter::Compress(xFile.Data())));
	xDisc.Write("other.klv", WithHeader("Kelvx   ", xFile.Data()));
	xDisc.Write("short.klv", {'K', 'e', 'l', 'v', 'o'});
	xDisc.Write("empty.klv", {});
	EXPECT_EQ(LoadedSize("lower.klv"), 77.0f);
	EXPECT_EQ(LoadedSize("upper.klv"), 77.0f);
	EXPECT_EQ(xDisc.LoadLog(), "");
	for (const char* szName : {"other.klv", "short.klv", "empty.klv"})
		EXPECT_FALSE(LoadKelvoFile(szName)) << szName;
	EXPECT_EQ(xDisc.LoadLog(), "other.klv: not a chunk file: its header does not start with \"Kelvo\" at offset 0\n"
							   "short.klv: not a chunk file: 5 bytes, too short for its 8-byte header at offset 0\n"
							   "empty.klv: not a chunk file: the file is empty at offset 0\n");
}

// The material-names chunk has its reader, which reads nothing: the load goes on past it, quietly.
TEST(Kelvo_ChunkLoading_SystemTest, TheMaterialNamesChunkIsTakenAndReadPast)
{
	Kelvo_ChunkReader pfnReader = nullptr;
	ASSERT_NE(Kelvo_ChunkDispatch::Find(KELVO_CHUNK_MATERIALNAMES, pfnReader), nullptr);
	EXPECT_NE(pfnReader, nullptr);
	Test_Disc xDisc;
	Tool_ChunkWriter xFile;
	xFile.Begin("MTNM").U32(3).Fill(24, 'n').End();
	Info(xFile, 9).EndID();
	xDisc.Write("names.klv", xFile.Data());
	EXPECT_EQ(LoadedSize("names.klv"), 9.0f);
	EXPECT_EQ(xDisc.LoadLog(), "");
}

TEST(Kelvo_ChunkLoading_SystemTest, ReadersGetTheirWholeHeaderAndUnknownChunksAreSkipped)
{
	Test_Disc xDisc;
	ScopedReader xReader(KELVO_CHUNK_ENTITY, RecordEntity);
	Tool_ChunkWriter xFile;
	xFile.Begin("ENTI").U32(0x11).U32(0x22).Fill(12, 0xEE).End();			  // 24-byte header, 12 body bytes
	xFile.Begin("ZZZZ").Fill(40, 0xFF).End();								  // unknown: skipped whole
	xFile.Begin("PADD").Fill(1008, 0xFF).End();								  // Size 1,024
	xFile.Begin("ENGU").U32(0xFFFFFFFF).End();
	xFile.Begin("ENTI").U32(0x33).U32(0x44).Fill(4).End();
	Info(xFile, 5).EndID();
	xDisc.Write("level.wii", xFile.Data());
	s_axEntityCalls.clear();
	EXPECT_EQ(LoadedSize("level.wii"), 5.0f);
	ASSERT_EQ(s_axEntityCalls.size(), 2u);
	EXPECT_EQ(s_axEntityCalls[0].m_uSize, 36u);
	EXPECT_EQ(s_axEntityCalls[0].m_uWord0, 0x11u);
	EXPECT_EQ(s_axEntityCalls[0].m_uWord1, 0x22u);
	EXPECT_EQ(s_axEntityCalls[0].m_uPosition, 8u + 24u);
	EXPECT_EQ(s_axEntityCalls[1].m_uWord1, 0x44u);

	// A table ID whose reader is not registered is read past, and the load goes on.
	ScopedReader xNone(KELVO_CHUNK_ENTITY, nullptr);
	s_axEntityCalls.clear();
	EXPECT_EQ(LoadedSize("level.wii"), 5.0f);
	EXPECT_TRUE(s_axEntityCalls.empty());
	EXPECT_FALSE(Kelvo_ChunkDispatch::Register(Kelvo_ChunkID("ZZZZ"), RecordEntity));
	EXPECT_FALSE(Kelvo_ChunkDispatch::Register(KELVO_CHUNK_PADDING, RecordEntity));
}

TEST(Kelvo_ChunkLoading_SystemTest, TheGameTakesItsOwnChunks)
{
	Test_Disc xDisc;
	Test_ScopedParser xParser(Vand_ChunkLoading_System::ParseChunk, Vand_ChunkLoading_System::ParseChunkInPlace);
	Tool_ChunkWriter xFile;
	for (const char* szGameChunk : {"plpr", "ignr", "plug", "stat"})
		xFile.Begin(szGameChunk, 1).Fill(20, 0x5A).End();
	Info(xFile, 9).EndID();
	xDisc.Write("save.klv", xFile.Data());
	EXPECT_EQ(LoadedSize("save.klv"), 9.0f);
	// The game read its statistics from the "stat" chunk: back to a fresh level's.
	Vand_Game_Core::s_fLevelTimer = 0.0f;
	Vand_Game_Core::s_uNumDeaths = 0;
}

namespace
{
std::vector<u32> s_auParsed;
bool ParserThatOverruns(Kelvo_Chunk_Header* pxHeader, Kelvo_Chunk_File_Stream& rxStream)
{
	s_auParsed.push_back(pxHeader->ID);
	if (pxHeader->ID.Get() != Kelvo_ChunkID("take"))
		return false;
	rxStream.ReadChunk_GetNextHeader(*pxHeader);
	rxStream.SkipPadding(pxHeader->Size - 16 + 4);
	return true;
}
// The same in place: the header where it lies, file access standing after it.
bool InPlaceParserThatOverruns(const u8* pucHeader, int iFileHandle)
{
	Kelvo_Chunk_Header xHeader;
	std::memcpy(static_cast<void*>(&xHeader), pucHeader, sizeof(xHeader));
	s_auParsed.push_back(xHeader.ID);
	if (xHeader.ID.Get() != Kelvo_ChunkID("take"))
		return false;
	Kelvo_FileAccess::SkipData(iFileHandle, int(xHeader.Size - 16 + 4));
	return true;
}
} // namespace

// A chunk read past its end ends the load after it; the chunks before stay loaded. The game's parser
// reads through the stream, or in place where it has that form.
TEST(Kelvo_ChunkLoading_SystemTest, AChunkReadPastItsEndEndsTheLoad)
{
	Test_Disc xDisc;
	Tool_ChunkWriter xFile;
	Info(xFile, 1).Begin("skip").Fill(8).End().Begin("take").Fill(8).End();
	Info(xFile, 2).EndID();
	xDisc.Write("over.klv", xFile.Data());
	const Kelvo_ProjectSpecificInPlaceChunkParser apfnInPlace[] = {nullptr, &InPlaceParserThatOverruns};
	for (Kelvo_ProjectSpecificInPlaceChunkParser pfnInPlace : apfnInPlace)
	{
		Test_ScopedParser xParser(ParserThatOverruns, pfnInPlace);
		std::remove((xDisc.DataRoot() + "/logfiles/loads.txt").c_str());
		s_auParsed.clear();
		EXPECT_EQ(LoadedSize("over.klv"), 1.0f);
		EXPECT_EQ(s_auParsed, (std::vector<u32>{Kelvo_ChunkID("skip"), Kelvo_ChunkID("take")}));
		EXPECT_NE(xDisc.LoadLog().find("over.klv: chunk take: its reader went 4 bytes past its end"), std::string::npos)
			<< xDisc.LoadLog();
	}

	ScopedReader xReader(KELVO_CHUNK_ENTITY, Overrun);
	Tool_ChunkWriter xLevel;
	Info(xLevel, 3).Begin("ENTI").U32(0).U32(0).Fill(8).End();
	Info(xLevel, 4).EndID();
	xDisc.Write("over.wii", xLevel.Data());
	EXPECT_EQ(LoadedSize("over.wii"), 3.0f);
}

namespace
{
// The game's parser taking "take" chunks, recording each one's first body word and where its body
// starts, and leaving every other ID unread.
std::vector<std::pair<u32, u32>> s_axTaken;
bool TakeInPlace(const u8* pucHeader, int iFileHandle)
{
	if (Kelvo_Endian::Load<u32>(pucHeader) != Kelvo_ChunkID("take"))
		return false;
	const u32 uPosition = Kelvo_FileAccess::GetFilePosition(iFileHandle);
	u8 aucWord[4];
	Kelvo_FileAccess::ReadData(iFileHandle, aucWord, 4);
	s_axTaken.push_back({Kelvo_Endian::Load<u32>(aucWord), uPosition});
	return true;
}
bool TakeThroughStream(Kelvo_Chunk_Header* pxHeader, Kelvo_Chunk_File_Stream& rxStream)
{
	if (pxHeader->ID.Get() != Kelvo_ChunkID("take"))
		return false;
	if (rxStream.ReadChunk_GetNextHeader(*pxHeader))
	{
		const u32 uPosition = rxStream.GetPosition();
		u32 uWord = 0;
		rxStream >> uWord;
		s_axTaken.push_back({uWord, uPosition});
	}
	return true;
}
} // namespace

// IDs outside the table that the game's parser leaves unread, among its own chunks, over several
// buffers: each of its chunks reaches it once, in order, with its body's place, whether the IDs it
// left unread come before, between or after them.
TEST(Kelvo_ChunkLoading_SystemTest, IDsTheGameLeavesUnreadHideNoneOfItsChunks)
{
	Test_Disc xDisc;
	Test_ScopedParser xParser(TakeThroughStream, TakeInPlace);
	Tool_ChunkWriter xFile;
	std::vector<std::pair<u32, u32>> axExpected;
	const char* const aszOthers[] = {"skip", "ZZZZ", "PADD"};
	for (u32 i = 0; i < 4000; ++i)
	{
		if (i * 13 % 7 < 3)
		{
			axExpected.push_back({i, xFile.Position() + 16});
			xFile.Begin("take").U32(i).Fill(4 * (i % 11)).End();
		}
		else
			xFile.Begin(aszOthers[i % 3]).Fill(4 * (i % 5)).End();
	}
	Info(xFile, 7).EndID();
	ASSERT_GT(xFile.Position(), 3 * Kelvo_FileAccess::FILE_BUFFER_SIZE);
	xDisc.Write("game.wii", xFile.Data());
	s_axTaken.clear();
	EXPECT_EQ(LoadedSize("game.wii"), 7.0f);
	EXPECT_EQ(s_axTaken, axExpected);
	EXPECT_EQ(xDisc.LoadLog(), "");
}

// A level larger than the file's buffer: chunks that it holds whole and chunks across its edges, of a
// reader installed with its own step and without one, padding longer than the buffer, unknown IDs and
// chunks whose reader reads nothing among them. Every chunk reaches its reader once, in order, with its
// header and its body's place.
TEST(Kelvo_ChunkLoading_SystemTest, ChunksAcrossTheFileBuffersEdgesAreTakenInOrder)
{
	Test_Disc xDisc;
	Tool_ChunkWriter xFile;
	std::vector<EntityCall> axExpected;
	for (u32 i = 0; i < 1500; ++i)
	{
		const u32 uBody = 4 + 4 * (i * 7 % 23);
		axExpected.push_back({24 + uBody, i, ~i, xFile.Position() + 24});
		xFile.Begin("ENTI").U32(i).U32(~i).Fill(uBody, 0xEE).End();
		if (i % 5 == 0)
			xFile.Begin("ZZZZ").Fill(4 * (i % 9)).End();
		if (i % 11 == 0)
			xFile.Begin("PADD").Fill(i == 770 ? 40000 : 12, 0xFF).End();
		if (i % 3 == 1)
			xFile.Begin("ENTT").Fill(16 + 4 * (i % 4)).End();
	}
	Info(xFile, 6).EndID();
	ASSERT_GT(xFile.Position(), 3 * Kelvo_FileAccess::FILE_BUFFER_SIZE);
	xDisc.Write("big.wii", xFile.Data());

	const Kelvo_ChunkStep apfnSteps[] = {&Kelvo_ChunkDispatch::Step<RecordingEntity>, nullptr};
	for (const Kelvo_ChunkStep pfnStep : apfnSteps)
	{
		ScopedReader xReader(KELVO_CHUNK_ENTITY, &Kelvo_ChunkDispatch::Call<RecordingEntity>, pfnStep);
		s_axEntityCalls.clear();
		EXPECT_EQ(LoadedSize("big.wii"), 6.0f);
		ASSERT_EQ(s_axEntityCalls.size(), axExpected.size());
		for (size_t i = 0; i < axExpected.size(); ++i)
		{
			const EntityCall& rxCall = s_axEntityCalls[i];
			const EntityCall& rxWanted = axExpected[i];
			ASSERT_EQ(rxCall.m_uSize, rxWanted.m_uSize) << i;
			ASSERT_EQ(rxCall.m_uWord0, rxWanted.m_uWord0) << i;
			ASSERT_EQ(rxCall.m_uWord1, rxWanted.m_uWord1) << i;
			ASSERT_EQ(rxCall.m_uPosition, rxWanted.m_uPosition) << i;
		}
	}
	EXPECT_EQ(xDisc.LoadLog(), "");
}

// A reader of its own step that reads past its chunk, in a file whose buffer holds the chunk whole
// and in one where the chunk lies across the buffer's edge: the load ends after it, logged.
TEST(Kelvo_ChunkLoading_SystemTest, AReaderOfItsOwnStepReadingPastItsChunkEndsTheLoad)
{
	Test_Disc xDisc;
	ScopedReader xReader(KELVO_CHUNK_ENTITY, &Kelvo_ChunkDispatch::Call<OverrunningEntity>,
						 &Kelvo_ChunkDispatch::Step<OverrunningEntity>);
	const u32 uBuffer = Kelvo_FileAccess::FILE_BUFFER_SIZE;
	for (const bool bAcrossTheEdge : {false, true})
	{
		Tool_ChunkWriter xLevel;
		Info(xLevel, 3);
		// Padding that puts the 64-byte chunk 32 bytes before the end of the buffer's first fill.
		if (bAcrossTheEdge)
			xLevel.Begin("PADD").Fill(uBuffer - 32 - xLevel.Position() - 16).End();
		const u32 uOffset = xLevel.Position();
		xLevel.Begin("ENTI").U32(0).U32(0).Fill(40).End();
		Info(xLevel, 4).EndID();
		xDisc.Write("over.wii", xLevel.Data());
		EXPECT_EQ(LoadedSize("over.wii"), 3.0f) << bAcrossTheEdge;
		EXPECT_NE(xDisc.LoadLog().find("over.wii: chunk ENTI: its reader went 4 bytes past its end at offset " +
									   std::to_string(uOffset + 64 + 4)),
				  std::string::npos)
			<< bAcrossTheEdge << "\n"
			<< xDisc.LoadLog();
	}
}

TEST(Kelvo_ChunkLoading_SystemTest, NestedLoadsUseTheSecondHandleAndGoNoDeeper)
{
	Test_Disc xDisc;
	Tool_ChunkWriter xThird, xInner, xOuter;
	Info(xThird, 333).EndID();
	Info(xInner, 222);
	Tool_ResourceChunkWriter::WriteResourceFile(xInner, 6, 0, "third.klv", {});
	xInner.EndID();
	Tool_ResourceChunkWriter::WriteResourceFile(xOuter, 6, 0, "misc\\inner.klv", {});
	Info(xOuter, 111).EndID();
	xDisc.Write("third.klv", xThird.Data());
	xDisc.Write("misc/inner.klv", xInner.Data());
	xDisc.Write("outer.klv", xOuter.Data());
	EXPECT_EQ(LoadedSize("outer.klv"), 111.0f); // the nested file's size is not the top-level file's
	EXPECT_EQ(xDisc.LoadLog(), "failed to load third.klv\n");
	EXPECT_EQ(Kelvo_ChunkLoading_System::GetRecursionLevel(), -1);
	EXPECT_EQ(Kelvo_FileAccess::Open("outer.klv"), 0); // both handles were given back
}

TEST(Kelvo_ChunkLoading_SystemTest, AMissingFileIsLogged)
{
	Test_Disc xDisc;
	EXPECT_FALSE(LoadKelvoFile("envs\\missing.wii"));
	EXPECT_EQ(xDisc.LoadLog(), "failed to load envs\\missing.wii\n");
	EXPECT_EQ(Kelvo_ChunkLoading_System::GetRecursionLevel(), -1);
}

// Bad files: each is logged, keeps the chunks before the fault, and never reads out of bounds.
TEST(Kelvo_ChunkLoading_SystemTest, BadFilesAreLoggedAndRefused)
{
	Test_Disc xDisc;
	Tool_ChunkWriter xGood;
	Info(xGood, 42).Begin("RSFL").U32(0).Fill(64).End().EndID();
	const std::vector<u8> xPlain = xGood.Data();
	auto Cut = [](std::vector<u8> xData, size_t uSize) {
		xData.resize(uSize);
		return xData;
	};
	auto Patched = [&xPlain](u32 uPosition, u32 uValue) {
		std::vector<u8> xData = xPlain;
		Kelvo_Endian::Store<u32>(&xData[uPosition], uValue);
		return xData;
	};
	std::vector<u8> xBadTable = Tool_KelvoCmpWriter::Compress(xPlain);
	Kelvo_Endian::Store<s32>(&xBadTable[16], 3);
	std::vector<u8> xCodedCut = Tool_KelvoCmpWriter::Compress(xPlain);
	xCodedCut.resize(8 + 308 + 12);
	const struct
	{
		const char* m_szName;
		std::vector<u8> m_xFile;
		bool m_bLoads;
		f32 m_fSize; // what the file information before the fault left
		const char* m_szLogged;
	} axCases[] = {
		{"nozero.klv", Cut(xPlain, xPlain.size() - 4), true, 42, "nozero.klv: the data ends without its terminating chunk at offset 112"},
		{"idcut.klv", Cut(xPlain, xPlain.size() - 2), true, 42, "the data ends without its terminating chunk"},
		{"body.klv", Cut(xPlain, 60), true, 42, "chunk RSFL: size 84 passes the end of the data"},
		{"header.klv", Cut(xPlain, 36), true, 42, "chunk RSFL: header cut short"},
		{"small.klv", Patched(32, 12), true, 42, "chunk RSFL: size 12 below its header length 20"},
		{"huge.klv", Patched(32, 0xFFFFFF00), true, 42, "chunk RSFL: size 4294967040 passes the end of the data"},
		{"table.klv", xBadTable, false, 0, "table.klv: compressed file with a bad code table at offset 8"},
		{"coded.klv", xCodedCut, true, 42, "coded.klv: the data ends without its terminating chunk"},
		{"nocode.klv", Cut(xBadTable, 8 + 308), false, 0, "compressed file with a bad code table"},
	};
	for (const auto& rxCase : axCases)
	{
		xDisc.Write(rxCase.m_szName, rxCase.m_xFile);
		Kelvo_ChunkLoading_System::SetFileSize(0);
		EXPECT_EQ(LoadKelvoFile(rxCase.m_szName), rxCase.m_bLoads) << rxCase.m_szName;
		EXPECT_EQ(Kelvo_ChunkLoading_System::GetUncompressedFileSize(), rxCase.m_fSize) << rxCase.m_szName;
		EXPECT_NE(xDisc.LoadLog().find(rxCase.m_szLogged), std::string::npos) << rxCase.m_szName << "\n" << xDisc.LoadLog();
	}
	const std::string xLongName(300, 'n');
	EXPECT_FALSE(LoadKelvoFile(xLongName.c_str()));
	EXPECT_NE(xDisc.LoadLog().find("failed to load nnnn"), std::string::npos);
}
