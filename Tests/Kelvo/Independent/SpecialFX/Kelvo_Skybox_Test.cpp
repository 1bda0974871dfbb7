// The sky box's SKYB reader (names by version and their swap below version 6, clouds, mirror flags,
// objects, colours, unknown versions, bad counts refused whole) and its setters and resets.
#include <gtest/gtest.h>

#include <cstring>

#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_SkyBoxChunkWriter.h"

namespace
{
typedef Kelvo_Skybox Sky;
typedef Tool_SkyBoxChunkWriter SW;

// The sky box's state is static, so it is initialised on both sides of each test and nothing
// loaded here reaches another.
class Kelvo_SkyboxTest : public ::testing::Test
{
protected:
	void SetUp() override { Sky::Initialise(); }
	void TearDown() override { Sky::Initialise(); }

	// Writes the box as a chunk file of the given version and loads it, returning whether the load
	// succeeded. The patch replaces only the stored object count, leaving the objects as written,
	// so that the two disagree. Its offset fits just the versions with eight names and cloud
	// flags.
	bool Load(s32 iVersion, const Tool_SkyBox& rxSky, const u32* puObjectCountPatch = nullptr)
	{
		Tool_ChunkWriter xFile;
		SW::Write(xFile, iVersion, rxSky);
		xFile.Terminator();
		std::vector<u8> xData = xFile.Data();
		if (puObjectCountPatch)
		{
			// The count follows the header, the orientation, eight names of 4 bytes and the clouds.
			const u32 uAt = 8 + 28 + 4 + 8 * 4 + 4;
			// Big-endian, highest byte first: a count of 3 is stored as 0, 0, 0, 3.
			for (u32 i = 0; i < 4; ++i)
				xData[uAt + i] = u8(*puObjectCountPatch >> (24 - 8 * i));
		}
		return m_xDisc.LoadChunkFile("levels/sky.wii", xData);
	}
	// A slot without a buffer reads as an empty string, which keeps a null pointer out of
	// std::string.
	static std::string Name(u32 uSlot) { return Sky::s_axTextureName[uSlot].Buffer ? Sky::s_axTextureName[uSlot].Buffer : ""; }
	// Gathers the objects in list order. The pointers still belong to the sky box's list, so
	// gather them again after a load or a reset.
	static std::vector<Sky::SkyboxObject*> Objects()
	{
		std::vector<Sky::SkyboxObject*> axObjects;
		for (auto* pxNode = Sky::s_xSkyboxObjects.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
			axObjects.push_back(pxNode->m_pxObject);
		return axObjects;
	}

	Test_Disc m_xDisc;
};

// Each name carries its place in the written order, so a slot's content tells which stored name
// went there.
Tool_SkyBox EightNames(u32 uCloudFlags)
{
	Tool_SkyBox xSky;
	xSky.m_afColour[0] = 10.0f;
	xSky.m_fOrientation = 0.5f;
	xSky.m_axNames = {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7"};
	xSky.m_uCloudFlags = uCloudFlags;
	return xSky;
}
} // namespace

TEST_F(Kelvo_SkyboxTest, NamesGoToTheirSlotsByVersion)
{
	struct Case
	{
		s32 m_iVersion;
		u32 m_uClouds;
		const char* m_aszSlots[8];
		bool m_bClouds;
	};
	const Case axCases[] = {
		{2, 1, {"n0", "n1", "n3", "n2", "n4", "n5", "", ""}, true},			// six names, the swap
		{3, 1, {"n0", "n1", "n3", "n2", "n4", "n5", "n6", ""}, true},		// seven, no cloud flags
		{5, 1, {"n0", "n1", "n3", "n2", "n4", "n5", "n6", "n7"}, true},		// eight, the swap
		{5, 0, {"n0", "n1", "n3", "n2", "n4", "n5", "", ""}, false},		// clouds off empties 6 and 7
		{6, 1, {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7"}, true},		// in order from 6
		{6, 0, {"n0", "n1", "n2", "n3", "n4", "n5", "", ""}, false},		// clouds 0
		{10, 5, {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7"}, true},	// bit 0 of the flags
		{11, 1, {"", "", "", "", "", "", "", ""}, true},					// unknown: no names
	};
	for (const Case& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_iVersion);
		// Without this, names left by the case before could fill a slot that this version should
		// leave empty.
		Sky::Initialise();
		ASSERT_TRUE(Load(rxCase.m_iVersion, EightNames(rxCase.m_uClouds)));
		for (u32 uSlot = 0; uSlot < 8; ++uSlot)
			EXPECT_EQ(Name(uSlot), rxCase.m_aszSlots[uSlot]) << "slot " << uSlot;
		EXPECT_EQ(Sky::s_bDrawClouds, rxCase.m_bClouds);
		EXPECT_EQ(Sky::s_fOrientationAroundYAxis, 0.5f);
		EXPECT_EQ(Sky::s_fRed, 10.0f);
		EXPECT_TRUE(Sky::g_bNeedToDoRenderSetup);
	}

	// Mirror flags only from version 6; version 1 turns the box back and empties every slot.
	ASSERT_TRUE(Load(5, EightNames(SW::kuClouds | SW::kuBackIsFront | SW::kuRightIsLeft)));
	EXPECT_FALSE(Sky::s_bBackTextureIsFrontUpsideDown || Sky::s_bRightTextureIsLeftUpsideDown);
	// The cloud bit is left out, so the mirror flags are seen to work independently of the clouds.
	ASSERT_TRUE(Load(6, EightNames(SW::kuBackIsFront | SW::kuRightIsLeft)));
	EXPECT_TRUE(Sky::s_bBackTextureIsFrontUpsideDown && Sky::s_bRightTextureIsLeftUpsideDown);
	EXPECT_FALSE(Sky::s_bDrawClouds);
	// No Initialise comes between these loads: the orientation of 0.5, the names and the mirror
	// flags left by version 6 are what this load must clear or keep.
	ASSERT_TRUE(Load(1, EightNames(1)));
	EXPECT_EQ(Sky::s_fOrientationAroundYAxis, 0.0f);
	for (u32 uSlot = 0; uSlot < 8; ++uSlot)
		EXPECT_EQ(Name(uSlot), "");
	EXPECT_TRUE(Sky::s_bBackTextureIsFrontUpsideDown) << "flags keep their values";
}

TEST_F(Kelvo_SkyboxTest, ObjectsAndTheirColourByVersion)
{
	Tool_SkyBox xSky = EightNames(1);
	Tool_SkyBoxObject xShape;
	xShape.m_afPosition[1] = 50.0f;
	xShape.m_uShapeOrSkin = 0x1234;
	xShape.m_uFlags = SW::kuFullBright;
	// The copy takes over the position and the full-bright flag; only the fields set below differ.
	Tool_SkyBoxObject xSkin = xShape;
	xSkin.m_afOrientation[0] = -1.0f;
	xSkin.m_uShapeOrSkin = 0x5678;
	xSkin.m_uAnimation = 0x9ABC;
	xSkin.m_iAnimFlags = 3;
	Tool_SkyBoxObject xNothing;
	// The object of hash 0 stands in the middle, so dropping it must still move the reader past
	// its whole record for the skin after it to come out right.
	xSky.m_axObjects = {xShape, xNothing, xSkin};
	xSky.m_afObjectColour[0] = 100.0f;
	for (s32 iVersion : {7, 8, 9, 10})
	{
		SCOPED_TRACE(iVersion);
		Sky::Initialise();
		ASSERT_TRUE(Load(iVersion, xSky));
		const std::vector<Sky::SkyboxObject*> axObjects = Objects();
		ASSERT_EQ(axObjects.size(), 2u) << "the object of hash 0 is dropped";
		const Sky::SkyboxObject& rxSkin = *axObjects[0]; // newest first
		const Sky::SkyboxObject& rxShape = *axObjects[1];
		EXPECT_EQ(rxSkin.m_uShapeOrSkinID, 0x5678u);
		EXPECT_EQ(rxSkin.m_uAnimID, 0x9ABCu);
		EXPECT_EQ(rxSkin.m_iAnimFlags, 3);
		EXPECT_EQ(rxSkin.m_xOrientation.e11, -1.0f);
		EXPECT_EQ(rxShape.m_uShapeOrSkinID, 0x1234u);
		EXPECT_EQ(rxShape.m_uAnimID, 0u);
		EXPECT_EQ(rxShape.m_xPosition, Kelvo_Vector_3(0, 50, 0));
		// Object flags count from version 9 and the object colour from version 8; before that they
		// stay at 0 and 255.
		EXPECT_EQ(rxShape.m_uFlags, iVersion >= 9 ? SW::kuFullBright : 0u);
		EXPECT_EQ(rxShape.m_pxShapeInst, nullptr) << "made on first draw";
		EXPECT_EQ(Sky::s_fObjectRed, iVersion >= 8 ? 100.0f : 255.0f);
		EXPECT_EQ(Name(7), "n7") << "the fields after the objects are read in place";
	}
	// The state is still that of the version 10 load, so the colour of 100 and the orientation of
	// 0.5 are loaded values that the reset must leave alone.
	Sky::Reset();
	EXPECT_TRUE(Objects().empty());
	EXPECT_EQ(Name(0), "");
	EXPECT_EQ(Sky::s_fOrientationAroundYAxis, 0.5f) << "a reset keeps the orientation";
	EXPECT_EQ(Sky::s_fObjectRed, 100.0f);
}

TEST_F(Kelvo_SkyboxTest, AnObjectCountPastTheBodyOrABodyCutShortRefusesTheChunkWhole)
{
	Tool_SkyBox xSky;
	xSky.m_axObjects.resize(2);
	xSky.m_axObjects[0].m_uShapeOrSkin = 7;
	xSky.m_axObjects[1].m_uShapeOrSkin = 8;
	xSky.m_fOrientation = 2.0f;
	// The body holds two objects. Three is one too many; the other two counts are so large that
	// multiplying them by an object's size would overflow 32 bits, and the first is also -1 when
	// taken as signed.
	for (u32 uCount : {3u, 0xFFFFFFFFu, 0x7FFFFFFFu})
	{
		SCOPED_TRACE(uCount);
		EXPECT_FALSE(Load(9, xSky, &uCount));
		EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\sky.wii: chunk SKYB refused: ", {"objects do not fit", " at offset "}));
		EXPECT_TRUE(Objects().empty());
		// The orientation of 2.0 lies before the object count in the chunk, so a reader that
		// stored fields as it went would already have set it.
		EXPECT_EQ(Sky::s_fOrientationAroundYAxis, 0.0f) << "nothing applied";
	}
	// The name of version 10 without its end.
	xSky.m_xName = "abc";
	Tool_ChunkWriter xFile;
	SW::Write(xFile, 10, xSky);
	xFile.Terminator();
	std::vector<u8> xData = xFile.Data();
	// The 16 bytes at the end are the terminator, and the 4 before them hold "abc" and its zero.
	// With all four overwritten, the name runs to the end of the body without a zero.
	std::memset(&xData[xData.size() - 16 - 4], 'x', 4);
	EXPECT_FALSE(m_xDisc.LoadChunkFile("levels/sky.wii", xData));
	EXPECT_TRUE(m_xDisc.LastLogLineHas("levels\\sky.wii: chunk SKYB refused: ", {"cut short"}));
	EXPECT_TRUE(Objects().empty());
	// The same box undamaged loads with both objects, so the refusal above came from the name
	// alone.
	ASSERT_TRUE(Load(10, xSky));
	EXPECT_EQ(Objects().size(), 2u);
}

TEST_F(Kelvo_SkyboxTest, SetTextureWithItsOwnBufferOnlyAsksForTheSetUp)
{
	Sky::SetTexture("sky_up.tpl", 0);
	// The slot's own pointer is passed back in below. Freeing the old string before copying the
	// new one would then read freed memory, so this case has to be recognised first.
	char* szStored = Sky::s_axTextureName[0].Buffer;
	// Cleared so that the request seen afterwards can only come from the call under test.
	Sky::g_bNeedToDoRenderSetup = false;
	Sky::SetTexture(szStored, 0);
	EXPECT_EQ(Sky::s_axTextureName[0].Buffer, szStored) << "the string is kept";
	EXPECT_TRUE(Sky::g_bNeedToDoRenderSetup);
	Sky::SetTexture(nullptr, 0);
	EXPECT_EQ(Name(0), "");
	// The slots are 0 to 7, so 8 is the first index out of range.
	Sky::SetTexture("x", 8); // past the slots: nothing
	Sky::g_bNeedToDoRenderSetup = false;
	Sky::SetObjectColours(1, 2, 3);
	EXPECT_TRUE(Sky::g_bNeedToDoRenderSetup);
}
