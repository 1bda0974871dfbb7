// The game's chunk parser takes its four chunks by their headers and leaves every other to the loader.
#include <gtest/gtest.h>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_File_Stream.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

TEST(Vand_ChunkLoading_SystemTest, TheGamesOwnIDsAreTakenByTheirHeaders)
{
	Test_Disc xDisc;
	EXPECT_EQ(VAND_CHUNK_PLAYERPROFILE, 0x72706C70u); // stored "rplp"
	const struct
	{
		const char* m_szID;
		bool m_bTaken;
	} axCases[] = {{"plpr", true}, {"ignr", true}, {"plug", true}, {"stat", true}, {"STAT", false}, {"lshd", false}};
	for (const auto& rxCase : axCases)
	{
		Tool_ChunkWriter xFile;
		xDisc.Write("game.klv", xFile.Begin(rxCase.m_szID, 1).U32(7).End().Data());
		const int iHandle = Kelvo_FileAccess::Open("game.klv");
		Kelvo_FileAccess::SkipData(iHandle, 8);
		Kelvo_Chunk_File_Stream xStream(iHandle);
		Kelvo_Chunk_Header xHeader;
		ASSERT_TRUE(xStream.ReadChunk_GetNextID(xHeader));
		EXPECT_EQ(Vand_ChunkLoading_System::ParseChunk(&xHeader, xStream), rxCase.m_bTaken) << rxCase.m_szID;
		EXPECT_EQ(xStream.GetState(), rxCase.m_bTaken ? STREAM_READ_HEADER : STREAM_READ_ID) << rxCase.m_szID;
		EXPECT_EQ(xStream.GetPosition(), rxCase.m_bTaken ? 24u : 12u);
		Kelvo_FileAccess::Close(iHandle);
	}
}
