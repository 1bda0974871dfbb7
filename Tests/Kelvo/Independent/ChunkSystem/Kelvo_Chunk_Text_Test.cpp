// The text chunks, the file-information chunk's language variants and the resource-file chunk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_FileInfo.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_HashedLocalisedText.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ResourceFile.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText_Page.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"

namespace
{
// Builds small chunk files in memory, puts them on a test disc, loads them through the chunk
// loader, and checks the text tables, hashed pages and load log that result. The current language
// and the loaded text are global, so the fixture sets English before a test and cleans up after
// it. Bad chunks are expected to leave the earlier text in place while the file itself still
// loads. A value in a file-information chunk placed last serves as proof that the chunks before it
// were stepped over correctly.
class TextChunkTest : public ::testing::Test
{
protected:
	void SetUp() override { Kelvo_LocalisedText::Initialise(KELVO_LT_L_ENGLISH); }
	// Hashed pages would otherwise outlive the test, and a test may leave another language
	// current, as the German one does.
	void TearDown() override
	{
		Kelvo_HashedLocalisedText::Shutdown();
		Kelvo_LocalisedText::Initialise(KELVO_LT_L_ENGLISH);
	}

	// Writes a file of the chunks and loads it; true when it loaded.
	bool Load(Tool_ChunkWriter& rxFile, const char* szName = "text.klvBE")
	{
		// Closes the chunk list here, so the tests add only their own chunks and must not use the
		// writer again after loading.
		rxFile.EndID();
		m_xDisc.Write(szName, rxFile.Data());
		return LoadKelvoFile(szName);
	}

	// A text chunk of its count and then the words given, loaded on its own.
	bool LoadRaw(const char* szID, s32 iVersion, s32 iCount, const std::vector<u32>& auWords)
	{
		// The count is given apart from the words, so a test can claim more entries than the body
		// holds, or a negative number.
		Tool_ChunkWriter xFile;
		xFile.Begin(szID, iVersion).S32(iCount);
		for (u32 uWord : auWords)
			xFile.U32(uWord);
		xFile.End();
		return Load(xFile);
	}

	static std::u16string Indexed(u32 uIndex)
	{
		// The index is checked against the count before the table is touched. The marker text
		// stands in for a null pointer, from which a string must not be built, and differs from an
		// entry that is present but empty.
		const char16_t* wsz = uIndex < Kelvo_LocalisedText::GetMaxStrings() ? Kelvo_LocalisedText::GetStringTable()[uIndex] : nullptr;
		return wsz ? std::u16string(wsz) : u"<none>";
	}
	static std::u16string Hashed(u32 uPage, u32 uHash)
	{
		const char16_t* wsz = Kelvo_HashedLocalisedText::GetString(uPage, uHash);
		return wsz ? std::u16string(wsz) : u"<none>";
	}

	// gtest builds a new fixture object for each test, so each has a disc of its own; within one
	// test the log keeps growing over several loads.
	Test_Disc m_xDisc;
};
} // namespace

TEST_F(TextChunkTest, TheTableOfTheCurrentLanguageIsTakenAndItsTerminatorsForced)
{
	Tool_ChunkWriter xFile;
	Tool_TextChunkWriter::WriteLocalText(xFile, 3, 0, {u"Start", u"", u"Quit"});
	// The length of 3 includes the place of the terminator, where an X is stored. Loading
	// overwrites that last character with 0, which leaves "hi", and this table replaces the three
	// strings of the chunk before it.
	xFile.Begin("LTXT", 3).S32(1).U32(3).Char16(u'h').Char16(u'i').Char16(u'X').End(); // stored without its 0
	ASSERT_TRUE(Load(xFile));
	EXPECT_EQ(Kelvo_LocalisedText::GetMaxStrings(), 1u);
	EXPECT_EQ(Indexed(0), u"hi");

	Tool_ChunkWriter xOther;
	Tool_TextChunkWriter::WriteLocalText(xOther, 4, KELVO_LT_L_FRENCH, {u"Commencer"});
	Tool_TextChunkWriter::WriteLocalText(xOther, 5, 0, {u"Five"});
	// The count of 3 below shows that this English table is the one in force, not the French or
	// the version 5 one, which hold a single string each.
	Tool_TextChunkWriter::WriteLocalText(xOther, 4, KELVO_LT_L_ENGLISH, {u"Start", u"", u"Quit"});
	ASSERT_TRUE(Load(xOther));
	EXPECT_EQ(Kelvo_LocalisedText::GetMaxStrings(), 3u);
	EXPECT_EQ(Indexed(0), u"Start");
	EXPECT_EQ(Indexed(1), u"");
	EXPECT_EQ(Indexed(2), u"Quit");
}

// A bad table is refused whole: the table loaded before stays.
TEST_F(TextChunkTest, ABadTableIsRefusedBeforeAnythingChanges)
{
	Tool_ChunkWriter xGood;
	Tool_TextChunkWriter::WriteLocalText(xGood, 3, 0, {u"Keep"});
	ASSERT_TRUE(Load(xGood));
	// The words after the count are a length in characters and then the characters, two to a word.
	// A length of 100 therefore asks for 200 bytes where only 4 follow.
	const struct
	{
		const char* m_szCase;
		s32 m_iCount;
		std::vector<u32> m_auWords; // the body after the count, as 32-bit words
		const char* m_szLogged;
	} axCases[] = {
		{"a length of 0", 1, {0}, "chunk LTXT: string 0 has a bad length"},
		{"a string past the chunk", 1, {100, 0x00410042}, "chunk LTXT: string 0 has a bad length"},
		{"a huge length", 2, {3, 0x00410042, 0x00430000, 0xFFFFFFFF}, "chunk LTXT: string 1 has a bad length"},
		{"a huge count", 0x7FFFFFFF, {1, 0}, "chunk LTXT: 2147483647 entries cannot fit its 8 bytes"},
		{"a negative count", -1, {1, 0}, "entries cannot fit"},
	};
	for (const auto& rxCase : axCases)
	{
		// A refused table does not fail the load of its file, so the refusal shows only in the log
		// and in the text that stays.
		EXPECT_TRUE(LoadRaw("LTXT", 3, rxCase.m_iCount, rxCase.m_auWords)) << rxCase.m_szCase;
		EXPECT_EQ(Indexed(0), u"Keep") << rxCase.m_szCase;
		EXPECT_NE(m_xDisc.LoadLog().find(rxCase.m_szLogged), std::string::npos) << rxCase.m_szCase;
	}
}

TEST_F(TextChunkTest, HashedPagesByVersionWithTheirDefaultsAndReplacement)
{
	// Version 0: 3 strings of 9, 9 and 10 characters with their terminators: Size 100, 56 bytes.
	Tool_ChunkWriter xFile;
	Tool_TextChunkWriter::WriteHashedText(xFile, 0, 0, {{1, u"abcdefgh"}, {2, u"ijklmnop"}, {3, u"qrstuvwxy"}});
	Tool_TextChunkWriter::WriteHashedText(xFile, 1, 0x1234, {{7, u"seven"}, {8, u"eight"}, {7, u"again"}}, 6);
	Tool_ResourceChunkWriter::WriteFileInfo(xFile, false, 99);
	// The first 8 bytes are in the writer ahead of the chunks. The second page takes 20 for header
	// and count, 8 for its ID and byte count, 3 * 8 for hashes and lengths, 36 for 18 characters,
	// 4 for the trailer's length and 6 for the trailer. The file-information chunk adds 20.
	ASSERT_EQ(xFile.Data().size(), 8u + 100u + (20u + 8u + 3 * 8u + 36u + 4u + 6u) + 20u);
	// Cleared first, so that the 99 found later can only come from the chunk behind the two pages.
	Kelvo_ChunkLoading_System::SetFileSize(0);
	ASSERT_TRUE(Load(xFile));
	const Kelvo_HashedLocalisedText_Page* pxPage =
		Kelvo_HashedLocalisedText::GetPage(Kelvo_Chunk_HashedLocalisedText::DEFAULT_PAGE_ID);
	ASSERT_NE(pxPage, nullptr);
	EXPECT_EQ(pxPage->GetStringBufferBytes(), 56u);
	EXPECT_EQ(Hashed(Kelvo_Chunk_HashedLocalisedText::DEFAULT_PAGE_ID, 3), u"qrstuvwxy");
	EXPECT_EQ(Hashed(0x1234, 7), u"seven"); // the first of two strings with one hash is kept
	EXPECT_EQ(Hashed(0x1234, 8), u"eight");
	EXPECT_EQ(Hashed(0x1234, 9), u"<none>");
	// Three strings were written, but the second one with hash 7 is not counted.
	EXPECT_EQ(Kelvo_HashedLocalisedText::GetPage(0x1234)->GetNumberOfStrings(), 2);
	EXPECT_EQ(Kelvo_ChunkLoading_System::GetUncompressedFileSize(), 99.0f); // the trailer was stepped over

	Tool_ChunkWriter xAgain;
	Tool_TextChunkWriter::WriteHashedText(xAgain, 1, 0x1234, {{9, u"nine"}});
	xAgain.Begin("HTXT", 1).S32(1).U32(0x1234).U32(4).U32(5).U32(2).Char16(u'o').Char16(u'k').U32(0).End(); // no 0 stored
	ASSERT_TRUE(Load(xAgain));
	// Loading a page under an ID already in use replaces it instead of merging, so the old hashes
	// are gone.
	EXPECT_EQ(Hashed(0x1234, 7), u"<none>");
	// The stored length of 2 covers "ok" without a terminator, so the k gives way to the forced 0.
	EXPECT_EQ(Hashed(0x1234, 5), u"o");
}

TEST_F(TextChunkTest, ABadPageIsRefusedAndThePageBeforeStays)
{
	Tool_ChunkWriter xGood;
	Tool_TextChunkWriter::WriteHashedText(xGood, 1, 0x77, {{1, u"keep"}});
	ASSERT_TRUE(Load(xGood));
	// The words are the page ID, the page's size in bytes, then a hash, a length and the
	// characters, and last the trailer's length. In the first case 3 characters need 6 bytes but
	// the page declares 2. In the last, 0x10000000 entries of 8 bytes make 0x80000000, which is
	// negative in signed 32-bit arithmetic.
	const struct
	{
		const char* m_szCase;
		s32 m_iCount;
		std::vector<u32> m_auWords; // the body after the count
	} axCases[] = {
		{"characters beyond the page's bytes", 1, {0x77, 2, 1, 3, 0x00610062, 0x00630000, 0}},
		{"a page larger than its chunk", 1, {0x77, 0xFFFFFFF0, 1, 1, 0, 0}},
		{"a length of 0", 1, {0x77, 4, 1, 0, 0}},
		{"a string past the chunk", 1, {0x77, 4, 1, 40, 0}},
		{"a trailer past the chunk", 1, {0x77, 4, 1, 2, 0x00610000, 100}},
		{"a negative count", -3, {0x77, 4, 1, 2, 0x00610000, 0}},
		{"a huge count", 0x10000000, {0x77, 4, 1, 2, 0x00610000, 0}},
	};
	for (const auto& rxCase : axCases)
	{
		EXPECT_TRUE(LoadRaw("HTXT", 1, rxCase.m_iCount, rxCase.m_auWords)) << rxCase.m_szCase;
		// The bad pages reuse page 0x77 and hash 1, so one that was taken even in part would
		// disturb this string.
		EXPECT_EQ(Hashed(0x77, 1), u"keep") << rxCase.m_szCase;
	}
	EXPECT_NE(m_xDisc.LoadLog().find("chunk HTXT: a string runs past its page or its chunk"), std::string::npos);
	EXPECT_NE(m_xDisc.LoadLog().find("chunk HTXT: -3 strings cannot fit"), std::string::npos);
}

TEST_F(TextChunkTest, AFileWithLanguageVariantsLoadsTheCurrentLanguagesFirst)
{
	Kelvo_LocalisedText::Initialise(KELVO_LT_L_GERMAN);
	EXPECT_STREQ(Kelvo_LocalisedText::GetTwoCharCodeForCurLang(), "ge");
	Tool_ChunkWriter xGerman;
	Tool_ResourceChunkWriter::WriteFileInfo(xGerman, true, 0); // already the variant: loads nothing more
	Tool_TextChunkWriter::WriteLocalText(xGerman, 3, 0, {u"Anfang"});
	// Loading also leaves the file on the disc, where the base file below finds it as its German
	// variant.
	ASSERT_TRUE(Load(xGerman, "misc/text.geBE"));
	Tool_ChunkWriter xBase;
	Tool_ResourceChunkWriter::WriteFileInfo(xBase, true, 0, 1);
	ASSERT_TRUE(Load(xBase, "misc/text.klvBE"));
	EXPECT_EQ(Kelvo_LocalisedText::GetMaxStrings(), 1u);
	EXPECT_EQ(Indexed(0), u"Anfang");
	// An empty log shows that the file already named as the variant did not go looking for another
	// one.
	EXPECT_EQ(m_xDisc.LoadLog(), "");

	Tool_ChunkWriter xNoDot;
	Tool_ResourceChunkWriter::WriteFileInfo(xNoDot, true, 0);
	// Without a dot there is no extension to swap, so no variant is tried and nothing is logged.
	ASSERT_TRUE(Load(xNoDot, "misc/noext"));
	Tool_ChunkWriter xFrench;
	Tool_ResourceChunkWriter::WriteFileInfo(xFrench, true, 0);
	ASSERT_TRUE(Load(xFrench, "misc/other.klv"));
	// The variant is missing from the disc. That costs one log line, yet the base file counts as
	// loaded.
	EXPECT_EQ(m_xDisc.LoadLog(), "failed to load misc/other.geBE\n");

	char acVariant[Kelvo_Chunk_FileInfo::VARIANT_NAME_BUFFER_SIZE];
	// Only what follows the last dot is replaced, by the language code and "BE"; the earlier dot
	// stays part of the name.
	ASSERT_TRUE(Kelvo_Chunk_FileInfo::BuildLanguageVariantName("a.b.klvBE", "fr", acVariant));
	EXPECT_STREQ(acVariant, "a.b.frBE");
	const std::string xLong = std::string(251, 'x') + ".ab"; // its variant needs 256 characters
	// 250 characters and ".frBE" make 255, the longest name that is accepted; one more x makes 256
	// and is refused.
	EXPECT_TRUE(Kelvo_Chunk_FileInfo::BuildLanguageVariantName(std::string(250, 'x').append(".ab").c_str(), "fr", acVariant));
	EXPECT_EQ(std::string(acVariant).size(), 255u);
	EXPECT_FALSE(Kelvo_Chunk_FileInfo::BuildLanguageVariantName(xLong.c_str(), "fr", acVariant));
	Tool_ChunkWriter xTooLong;
	Tool_ResourceChunkWriter::WriteFileInfo(xTooLong, true, 0);
	ASSERT_TRUE(Load(xTooLong, xLong.c_str()));
	EXPECT_NE(m_xDisc.LoadLog().find("chunk FNFO: the language variant's name is too long"), std::string::npos);
}

TEST_F(TextChunkTest, ResourcesOfSystemsNotHereAreSkippedAndBadOnesLogged)
{
	// The two leading spaces are passed over and then nine characters, here "textures\", are
	// dropped. A name of exactly nine characters leaves nothing and gives null, as the third check
	// shows.
	EXPECT_STREQ(Kelvo_Chunk_ResourceFile::GetTextureName("  textures\\rock.tpl"), "rock.tpl");
	EXPECT_EQ(Kelvo_Chunk_ResourceFile::GetTextureName("  short"), nullptr);
	EXPECT_EQ(Kelvo_Chunk_ResourceFile::GetTextureName("123456789"), nullptr);
	EXPECT_EQ(Kelvo_Chunk_ResourceFile::GetTextureName(nullptr), nullptr);

	Tool_ChunkWriter xFile;
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 0, 1, "meshes\\box", std::vector<u8>(40, 0xAA));
	// 13 bytes are not a multiple of four, so finding the next chunk depends on stepping by the
	// exact sizes.
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 3, 0, "sounds\\hit", std::vector<u8>(13, 0xBB));
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 2, 0, "tex", std::vector<u8>(8, 0xCC));
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 9, 0, nullptr, {});
	xFile.Begin("RSCF").U32(6).U32(0).U32(1000).String("far\\away.klv").End(); // data beyond the chunk
	xFile.Begin("RSCF").U32(6).U32(0).U32(0).Fill(8, 'n').End();				// a name with no end in the chunk
	xFile.Begin("RSFL").U32(3).Fill(24, 0xDD).End();
	xFile.Begin("PTXT").U32(0).U32(0).Fill(8, 0xDD).End();
	// Placed last on purpose: its value arrives only if the loader came through the bad and
	// skipped chunks at the right position.
	Tool_ResourceChunkWriter::WriteFileInfo(xFile, false, 4321);
	Kelvo_ChunkLoading_System::SetFileSize(0);
	ASSERT_TRUE(Load(xFile, "res.klv"));
	// The name without its terminator was refused where its chunk ends: the chunks after it were read.
	EXPECT_EQ(Kelvo_ChunkLoading_System::GetUncompressedFileSize(), 4321.0f);
	const std::string xLog = m_xDisc.LoadLog();
	EXPECT_NE(xLog.find("res.klv: chunk RSCF: texture name \"tex\" is too short"), std::string::npos) << xLog;
	EXPECT_NE(xLog.find("chunk RSCF: 1000 bytes of resource data pass the end of the chunk"), std::string::npos);
	EXPECT_NE(xLog.find("chunk RSCF: its name has no terminator before the end of the chunk"), std::string::npos);
	// No reader may have run over its chunk, not even for the name without a terminator, and
	// resources that are merely skipped must not be reported as failed loads.
	EXPECT_EQ(xLog.find("past its end"), std::string::npos) << xLog;
	EXPECT_EQ(xLog.find("failed to load"), std::string::npos);
}
