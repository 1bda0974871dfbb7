// The light writer's blocks, checked by hand against the layouts: a version-4 advanced block (with its
// version-5 destructible block) word by word, and the shorter forms of the older versions.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_LightWriter.h"

namespace
{
typedef Tool_LightWriter LightWriter;
typedef std::vector<u8> Bytes_LightWriter;
} // namespace

TEST(Tool_LightWriterTest, AVersionFourAdvancedBlockInItsLayout)
{
	LightWriter::Advanced xLight;
	xLight.m_afSettings[LightWriter::MIN_TIME_OFF] = 0.5f;
	xLight.m_afSettings[LightWriter::MAX_END_RADIUS_TIME] = 2.0f;
	xLight.m_uFlags = LightWriter::kuLoopFade | LightWriter::kuActive;
	xLight.m_uMaster = 300;
	xLight.m_afOffset[0] = 1.0f;
	xLight.m_afOffset[2] = -2.0f;
	xLight.m_uMarker = 0xABCD;
	xLight.m_xLight.m_afColour[0] = 255.0f;
	xLight.m_xLight.m_afBox[1] = 4.0f;
	xLight.m_xLight.m_uFlags = LightWriter::kuHasCorona | LightWriter::kuDontLightEnv;
	const Bytes_LightWriter aucExpected = Test_Words({
		4,																  // version
		0x3F000000, 0xBF800000, 0xBF800000, 0xBF800000,					  // strobe: 0.5, -1, -1, -1
		0, 0, 0, 0x437F0000, 0x437F0000, 0x437F0000,					  // end black, start 255
		0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000,					  // fades 1 s
		0xBF800000, 0xBF800000, 0xBF800000, 0xBF800000,					  // colour holds -1
		0x41200000, 0x41200000,											  // radii 10
		0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000,					  // radius fades 1 s
		0xBF800000, 0xBF800000, 0xBF800000, 0x40000000,					  // radius holds, the last 2
		0x90000000, 300, 0x3F800000, 0, 0xC0000000, 0xABCD,				  // flags, master, offset, marker
		5, 0x437F0000, 0x43000000, 0x43000000, 0x41000000, 0x3F800000,	  // light: version, colour, range, brightness
		0, 0x40800000, 0, 0, 0, 0, 0x3F000000, 0, 0x90000000,			  // box, corona radius, texture, flags
	});
	const Bytes_LightWriter aucWritten = LightWriter::AdvancedBlock(xLight);
	ASSERT_EQ(aucWritten.size(), 200u);
	EXPECT_EQ(aucWritten, aucExpected);
}

// Versions 1 and 2 end the settings at byte 116, 3 at 136 before the marker; a destructible block of
// another version than 4 and 5 is its word alone.
TEST(Tool_LightWriterTest, OlderVersionsAreShorter)
{
	for (const s32 iVersion : {1, 2, 3})
	{
		LightWriter::Advanced xLight;
		xLight.m_iVersion = iVersion;
		const Bytes_LightWriter aucWritten = LightWriter::AdvancedBlock(xLight);
		const size_t uLightAt = iVersion == 3 ? 136 : 116;
		ASSERT_EQ(aucWritten.size(), uLightAt + 60) << iVersion;
		EXPECT_EQ(Bytes_LightWriter(aucWritten.begin() + long(uLightAt), aucWritten.begin() + long(uLightAt) + 4), Test_Words({5}));
	}
	LightWriter::Destructible xOld;
	xOld.m_iVersion = 3;
	EXPECT_EQ(LightWriter::DestructibleBlock(xOld), Test_Words({3}));
	xOld.m_iVersion = 4;
	EXPECT_EQ(LightWriter::DestructibleBlock(xOld).size(), 60u);
}
