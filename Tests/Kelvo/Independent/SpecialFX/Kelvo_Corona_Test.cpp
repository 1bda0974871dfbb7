// The dynamic corona pool (handles by block, the newest block first, released slots first, copies,
// resets) and the static coronas read from CRNA chunks (versions 0 to 3, their dynamic coronas, bad
// counts refused, the reset destroying what they made).
#include <gtest/gtest.h>

#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona_System.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_CoronaChunkWriter.h"

namespace
{
// Exercises two linked pools: a static corona record read from a chunk keeps a handle into the
// dynamic pool, and only records with a texture get one. The fixture initialises both systems
// before each test and resets them after it, so handles can be predicted from 0. Chunks are built
// in memory, loaded through a test disc, then checked on both sides: the static record first, then
// the dynamic corona found through its handle. Refusals are checked by the log line and by both
// pools staying empty.
typedef Tool_CoronaChunkWriter CW;

class Kelvo_CoronaTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_StaticCorona_System::Initialise();
		Kelvo_Corona_System::Initialise();
	}
	void TearDown() override
	{
		// The static side goes first because its reset destroys dynamic coronas through the
		// handles it holds, so the dynamic pool must still be there.
		Kelvo_StaticCorona_System::Reset();
		Kelvo_Corona_System::Reset();
	}
	static Kelvo_Corona_Handler& Handler() { return Kelvo_Corona_System::s_xHandler; }
	static Kelvo_StaticCorona_Handler& Statics() { return Kelvo_StaticCorona_System::s_xHandler; }

	// A file of one CRNA chunk loaded through the chunk loader; true when the load log stayed quiet.
	bool Load(s32 iVersion, const std::vector<Tool_StaticCorona>& axCoronas, s32 iCountOverride = -1000)
	{
		Tool_ChunkWriter xFile;
		CW::Write(xFile, iVersion, axCoronas);
		xFile.Terminator();
		// -1000 means no override, which leaves -1 free to be tested as a bad count. The count
		// sits at byte 24, after the 8-byte file header and four words of chunk header:
		// identifier, size, version and flags.
		if (iCountOverride != -1000)
			xFile.PatchU32(8 + 16, u32(iCountOverride));
		return m_xDisc.LoadChunkFile("levels/coronas.wii", xFile.Data());
	}

	Test_Disc m_xDisc;
};

// The three colour channels differ, so a reader that swaps red and blue is caught. Only x, the
// texture and the flags vary between records.
Tool_StaticCorona Placed(f32 x, s32 iTexture, u32 uFlags)
{
	Tool_StaticCorona xCorona;
	xCorona.m_afColour[0] = 0.25f;
	xCorona.m_afColour[1] = 0.5f;
	xCorona.m_afColour[2] = 0.75f;
	xCorona.m_fRadius = 2.0f;
	xCorona.m_iTexture = iTexture;
	xCorona.m_afPosition[0] = x;
	xCorona.m_afPosition[1] = 1.0f;
	xCorona.m_afPosition[2] = 2.0f;
	xCorona.m_afDirection[0] = 1.0f;
	xCorona.m_afDirection[2] = 0.0f;
	xCorona.m_uFlags = uFlags;
	return xCorona;
}
} // namespace

TEST_F(Kelvo_CoronaTest, HandlesComeFromTheNewestBlockAndReleasedSlotsFirst)
{
	// Handles run on across blocks of 16: slot s of block b is 16 x b + s, so the first block
	// gives 0 to 15.
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(Handler().CreateCorona(), i);
	EXPECT_EQ(Handler().CreateCorona(), 16) << "the 17th opens a second block";
	int iThree = 3;
	// The handle is passed by reference and set to -1, which is why a variable is needed here and
	// why a second destroy does nothing.
	Handler().DestroyCorona(iThree);
	EXPECT_EQ(iThree, -1);
	Handler().DestroyCorona(iThree); // the caller's -1: nothing
	EXPECT_EQ(Handler().GetCorona(3), nullptr);
	EXPECT_EQ(Handler().CreateCorona(), 17) << "the newest block is searched first";
	int iSeventeen = 17;
	// Slots 18 to 31 are still unused at this point, yet 17 comes back before any of them.
	Handler().DestroyCorona(iSeventeen);
	EXPECT_EQ(Handler().CreateCorona(), 17) << "the slot released last is taken first";
	for (int i = 18; i < 32; ++i)
		EXPECT_EQ(Handler().CreateCorona(), i);
	EXPECT_EQ(Handler().CreateCorona(), 3) << "back to the first block once the second is full";
	// Both blocks are full again, so a third opens at 2 x 16 = 32. Handles 0 to 32 are now live,
	// which makes 33.
	EXPECT_EQ(Handler().CreateCorona(), 32);
	EXPECT_EQ(Handler().GetNumberOfCoronas(), 33u);
	EXPECT_EQ(Handler().GetCorona(-1), nullptr);
	// Three blocks cover handles 0 to 47, so 48 is the first one past the end.
	EXPECT_EQ(Handler().GetCorona(48), nullptr);

	Kelvo_Corona_System::Reset();
	EXPECT_EQ(Handler().GetNumberOfCoronas(), 0u);
	EXPECT_EQ(Handler().GetCorona(5), nullptr);
	EXPECT_EQ(Handler().CreateCorona(), 0) << "handles start at 0 again after a reset";
}

TEST_F(Kelvo_CoronaTest, ANewOrCopiedCoronaHasDefinedContents)
{
	const int iSource = Handler().CreateCorona();
	Kelvo_Corona* pxSource = Handler().GetCorona(iSource);
	ASSERT_NE(pxSource, nullptr);
	EXPECT_EQ(pxSource->m_ausModuleList[0], Kelvo_Corona::kusUnknownModules);
	EXPECT_EQ(pxSource->m_iLastKnownModule, -1);
	pxSource->m_xPosition = Kelvo_Vector_3(1, 2, 3);
	pxSource->m_xDirection = Kelvo_Vector_3(0, 1, 0);
	pxSource->m_fRadius = 4.0f;
	pxSource->m_iTextureIndex = 9;
	pxSource->m_fGreen = 0.5f;
	pxSource->m_bIsHidden = pxSource->m_bDoNotFadeOutNear = true;
	// Set to a value other than the default of -1, so that the check on the copy can tell a reset
	// field from a copied one.
	pxSource->m_iLastKnownModule = 6;

	const int iCopy = Handler().CopyCorona(iSource);
	const Kelvo_Corona* pxCopy = Handler().GetCorona(iCopy);
	ASSERT_NE(pxCopy, nullptr);
	EXPECT_NE(iCopy, iSource);
	EXPECT_EQ(pxCopy->m_xPosition, Kelvo_Vector_3(1, 2, 3));
	EXPECT_EQ(pxCopy->m_xDirection, Kelvo_Vector_3(0, 1, 0));
	EXPECT_EQ(pxCopy->m_fRadius, 4.0f);
	EXPECT_EQ(pxCopy->m_iTextureIndex, 9);
	EXPECT_EQ(pxCopy->m_fGreen, 0.5f);
	EXPECT_TRUE(pxCopy->m_bIsHidden && pxCopy->m_bDoNotFadeOutNear);
	EXPECT_EQ(pxCopy->m_iLastKnownModule, -1) << "the last known module is not copied";

	// A dead source, and a slot handed out again: the contents of a new corona, not the slot's old ones.
	int iDead = iSource;
	// Destroying through a second variable keeps the old number in iSource, so the next copy is
	// asked for a handle that is no longer live.
	Handler().DestroyCorona(iDead);
	const int iFromDead = Handler().CopyCorona(iSource);
	ASSERT_EQ(iFromDead, iSource) << "the released slot is taken again";
	const Kelvo_Corona* pxFromDead = Handler().GetCorona(iFromDead);
	ASSERT_NE(pxFromDead, nullptr);
	// The slot last held radius 4, texture 9 and the hidden flag. Any of these showing here would
	// mean the slot was not cleared when handed out again.
	EXPECT_EQ(pxFromDead->m_fRadius, 0.0f);
	EXPECT_EQ(pxFromDead->m_iTextureIndex, Kelvo_Corona::kiNoTexture);
	EXPECT_FALSE(pxFromDead->m_bIsHidden);
	EXPECT_EQ(pxFromDead->m_iLastKnownModule, -1);
}

TEST_F(Kelvo_CoronaTest, CRNAVersionsMakeTheirStaticAndDynamicCoronas)
{
	const u32 uFlags = CW::kuDontFadeWithDistance | CW::kuDontFadeNear;
	for (s32 iVersion : {0, 1, 2, 3})
	{
		SCOPED_TRACE(iVersion);
		ASSERT_TRUE(Load(iVersion, {Placed(5.0f, 0, uFlags), Placed(6.0f, -1, 0)}));
		// Nothing is reset between versions, so each pass looks at the last two records: indices 0
		// and 1, then 2 and 3, up to 6 and 7.
		const s32 iFirst = Statics().m_iNumberOfCoronas - 2;
		Kelvo_StaticCorona* pxLit = Statics().GetCorona(iFirst);
		Kelvo_StaticCorona* pxDark = Statics().GetCorona(iFirst + 1);
		ASSERT_TRUE(pxLit && pxDark);
		EXPECT_EQ(pxLit->m_xPosition, Kelvo_Vector_3(5, 1, 2));
		EXPECT_EQ(pxLit->m_xDirection, Kelvo_Vector_3(1, 0, 0));
		EXPECT_EQ(pxLit->m_uFlags, uFlags);
		// The chunk's texture number is not stored as it stands but goes through ConvertIndex,
		// while -1 stays -1.
		EXPECT_EQ(pxLit->m_iTextureID, Kelvo_Texture_Management::ConvertIndex(0));
		EXPECT_EQ(pxDark->m_iTextureID, -1);
		EXPECT_EQ(pxDark->m_iCoronaHandle, -1) << "no texture, no dynamic corona";

		const Kelvo_Corona* pxCorona = Handler().GetCorona(pxLit->m_iCoronaHandle);
		ASSERT_NE(pxCorona, nullptr);
		EXPECT_EQ(pxCorona->m_xPosition, Kelvo_Vector_3(5, 1, 2));
		EXPECT_EQ(pxCorona->m_fRadius, 2.0f);
		EXPECT_EQ(pxCorona->m_fRed, 0.25f);
		EXPECT_EQ(pxCorona->m_fBlue, 0.75f);
		EXPECT_TRUE(pxCorona->m_bPositionUpdatedThisFrame);
		EXPECT_FALSE(pxCorona->m_bOnlyDrawIfPositionSetPerFrame) << "static coronas are drawn every frame";
		EXPECT_FALSE(pxCorona->m_bUseDirectionEffect);
		EXPECT_TRUE(pxCorona->m_bDoNotFadeOutWithDistance && pxCorona->m_bDoNotFadeOutNear);
		EXPECT_FALSE(pxCorona->m_bUseModuleLinking);
	}
	EXPECT_EQ(Statics().m_iNumberOfCoronas, 8) << "every chunk appends to the one array";
	// Four loads of two records make 8 static coronas, but only the textured one of each pair has
	// a dynamic corona.
	EXPECT_EQ(Handler().GetNumberOfCoronas(), 4u);
	EXPECT_EQ(Statics().GetCorona(8), nullptr);
	EXPECT_EQ(Statics().GetCorona(-1), nullptr);

	// A record that loses its texture destroys its dynamic corona.
	Kelvo_StaticCorona* pxLit = Statics().GetCorona(0);
	pxLit->m_iTextureID = -1;
	// Changing the record alone does not touch the dynamic pool; UpdateCorona carries the change
	// over, freeing the corona and clearing the handle.
	pxLit->UpdateCorona();
	EXPECT_EQ(pxLit->m_iCoronaHandle, -1);
	EXPECT_EQ(Handler().GetNumberOfCoronas(), 3u);

	// Only the static system is reset here, so the three remaining dynamic coronas must go through
	// their owners' handles.
	Kelvo_StaticCorona_System::Reset();
	EXPECT_EQ(Handler().GetNumberOfCoronas(), 0u) << "the reset destroys their dynamic coronas";
	EXPECT_EQ(Statics().m_iNumberOfCoronas, 0);
	EXPECT_EQ(Statics().GetCorona(1), nullptr);
}

TEST_F(Kelvo_CoronaTest, ModuleLinkingAndTheDirectionFlagAreCopied)
{
	// The opposite flags to the version test, so between them the two tests see each of these four
	// flags both set and clear.
	ASSERT_TRUE(Load(3, {Placed(1.0f, 0, CW::kuUseModuleLinking | CW::kuUseDirectionEffect)}));
	const Kelvo_Corona* pxCorona = Handler().GetCorona(Statics().GetCorona(0)->m_iCoronaHandle);
	ASSERT_NE(pxCorona, nullptr);
	EXPECT_TRUE(pxCorona->m_bUseModuleLinking);
	EXPECT_TRUE(pxCorona->m_bUseDirectionEffect);
	EXPECT_FALSE(pxCorona->m_bDoNotFadeOutWithDistance);
}

TEST_F(Kelvo_CoronaTest, BadCountsAndShortRecordsRefuseTheChunkWhole)
{
	struct Case
	{
		const char* m_szName;
		s32 m_iVersion;
		s32 m_iCount;
	};
	// The chunk really holds two records. 3 is one too many, and 0x7FFFFFFF times the record size
	// would wrap in 32 bits, so a careless size check could let it pass.
	const Case axCases[] = {
		{"a negative count", 3, -1},
		{"a count past the body", 0, 3},
		{"a huge count", 1, 0x7FFFFFFF},
	};
	for (const Case& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szName);
		EXPECT_FALSE(Load(rxCase.m_iVersion, {Placed(1.0f, 0, 0), Placed(2.0f, 0, 0)}, rxCase.m_iCount));
		EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\coronas.wii: chunk CRNA refused: ", {"coronas do not fit", " at offset "}));
		// The systems are not reset between cases, so a record left by one refused chunk would
		// also show in the next.
		EXPECT_EQ(Statics().m_iNumberOfCoronas, 0);
		EXPECT_EQ(Handler().GetNumberOfCoronas(), 0u);
	}

	// A version-2 name without its end: the records fit by count but the last is cut short.
	Tool_ChunkWriter xFile;
	CW::Write(xFile, 2, {Placed(1.0f, 0, 0), Placed(2.0f, 0, 0)});
	xFile.Terminator();
	std::vector<u8> xData = xFile.Data();
	// Comes to byte 160. Overwriting from there up to the 16-byte terminator chunk removes the
	// zero that ends the second name.
	const size_t uLastName = 8 + 20 + 4 + 68 + 60; // past the first record and the second's fields
	for (size_t i = uLastName; i < xData.size() - 16; ++i)
		xData[i] = 'x';
	EXPECT_FALSE(m_xDisc.LoadChunkFile("levels/coronas.wii", xData));
	// Records are numbered from 0 in the log, so corona 1 is the second. The first is sound but
	// must not be kept either.
	EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\coronas.wii: chunk CRNA refused: ", {"corona 1 of 2 is cut short"}));
	EXPECT_EQ(Statics().m_iNumberOfCoronas, 0) << "nothing half-applied";
	EXPECT_EQ(Handler().GetNumberOfCoronas(), 0u);

	// An empty chunk: nothing to grow, nothing counted.
	EXPECT_TRUE(Load(0, {}));
	EXPECT_EQ(Statics().m_iNumberOfCoronas, 0);
	// The refused chunks before this one must not have left an array behind either.
	EXPECT_EQ(Statics().m_pxCoronas, nullptr);
}
