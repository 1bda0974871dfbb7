// The camera-volume settings record's bytes, checked by hand: a version-3 rail record with six
// interpolate-from GUIDs and a block of version 2, and the version-1 record's five words.
#include <gtest/gtest.h>

#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_CameraVolumeWriter.h"

namespace
{
typedef Tool_CameraVolumeWriter CameraVolumeWriter;
} // namespace

TEST(Tool_CameraVolumeWriterTest, AVersionThreeRailRecordWithSixGuids)
{
	CameraVolumeWriter::Data xData;
	xData.m_iType = 2;
	xData.m_uFlags = 0x10;
	xData.m_fFOV = 0.5f;
	xData.m_fLookAtOffset = 0.25f;
	xData.m_iCount = 6;
	xData.m_auGuids = {101, 102, 103, 104, 105, 106};
	xData.m_uBlockVersion = 2;
	const f32 afRails[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
	xData.m_afBlock = CameraVolumeWriter::RailBlock(afRails, 2.0f, 0.5f);
	EXPECT_EQ(CameraVolumeWriter::Record(xData), Test_Words({
									3,			// version
									2,			// rail
									0x10,		// flags: a spiral
									0x3F800000, // time to reset 1.0
									0x3F000000, // field of view 0.5
									999,		// no target
									0x3E800000, // look-at offset 0.25
									6, 101, 102, 103, 104, 105, 106,
									2,																	   // block version
									0x3F800000, 0x40000000, 0x40400000, 0x40800000, 0x40A00000, 0x40C00000, // the camera rail
									0x40E00000, 0x41000000, 0x41100000, 0x41200000, 0x41300000, 0x41400000, // the player rail
									0x40000000, // spiral offset 2.0
									0x3F000000, // radius 0.5
								}));
}

TEST(Tool_CameraVolumeWriterTest, AVersionOneRecordHasNoCountAndASpareWord)
{
	CameraVolumeWriter::Data xData;
	xData.m_uVersion = 1;
	xData.m_iType = 6;
	xData.m_uSpare = 0xABCD;
	xData.m_iCount = 3; // not written
	xData.m_afBlock = CameraVolumeWriter::FixedAngleBlock(0.0f, 1.0f, 2.0f);
	EXPECT_EQ(CameraVolumeWriter::Record(xData), Test_Words({1, 6, 0, 0xABCD, 0x3F860A92, 999, 0, 0, 0x3F800000, 0x40000000}));
	xData.m_uVersion = 0;
	EXPECT_EQ(CameraVolumeWriter::Record(xData), Test_Words({0}));
}
