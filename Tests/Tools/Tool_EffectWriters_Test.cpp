// The effect chunk writers pinned to hand-checked bytes.
#include <gtest/gtest.h>

#include "Tools/Lib/Tool_CoronaChunkWriter.h"
#include "Tools/Lib/Tool_SkyBoxChunkWriter.h"

namespace
{
std::vector<u8> File(const std::vector<u8>& aucChunks)
{
	std::vector<u8> aucFile = {'K', 'e', 'l', 'v', 'o', ' ', ' ', ' '};
	aucFile.insert(aucFile.end(), aucChunks.begin(), aucChunks.end());
	return aucFile;
}
} // namespace

TEST(Tool_EffectWritersTest, CoronasOfVersion3)
{
	Tool_StaticCorona xFirst;
	xFirst.m_afColour[1] = 0.5f;
	xFirst.m_afColour[2] = 0.25f;
	xFirst.m_fRadius = 2.0f;
	xFirst.m_iTexture = 3;
	xFirst.m_afPosition[0] = 1.0f;
	xFirst.m_afPosition[1] = 2.0f;
	xFirst.m_afPosition[2] = 3.0f;
	xFirst.m_afDirection[2] = -1.0f;
	xFirst.m_uFlags = Tool_CoronaChunkWriter::kuUseDirectionEffect;
	xFirst.m_xName = "a";
	Tool_StaticCorona xSecond;
	xSecond.m_uFlags = Tool_CoronaChunkWriter::kuUseModuleLinking;
	xSecond.m_xName = "bc";
	Tool_ChunkWriter xFile;
	Tool_CoronaChunkWriter::Write(xFile, 3, {xFirst, xSecond});
	EXPECT_EQ(xFile.Data(), File({
								'A', 'N', 'R', 'C', 0, 0, 0, 0xA0, 0, 0, 0, 3, 0, 0, 0, 0, // 160 bytes, version 3
								0, 0, 0, 2, 0, 0, 0, 0,										// two coronas, the lead
								0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,							// first: the 12-byte lead
								0x3F, 0x80, 0, 0, 0x3F, 0, 0, 0, 0x3E, 0x80, 0, 0,			// colour 1, 0.5, 0.25
								0x40, 0, 0, 0, 0, 0, 0, 3,									// radius 2, texture 3
								0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0,			// position 1, 2, 3
								0, 0, 0, 0, 0, 0, 0, 0, 0xBF, 0x80, 0, 0,					// direction 0, 0, -1
								0x80, 0, 0, 0, 'a', 0, 0, 0, 0, 0, 0, 0,					// direction effect, "a", tail
								0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,							// second: the lead
								0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0,		// white
								0x3F, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,						// radius 0.5, no texture
								0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,							// at the origin
								0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,					// facing +z
								0x10, 0, 0, 0, 'b', 'c', 0, 0, 0, 0, 0, 0}));				// module linking, "bc", tail
}

TEST(Tool_EffectWritersTest, SkyBoxOfVersion10WithOneObject)
{
	Tool_SkyBox xSky;
	xSky.m_axNames = {"a"};
	Tool_SkyBoxObject xObject;
	xObject.m_afPosition[1] = 50.0f;
	xObject.m_uShapeOrSkin = 0x1234;
	xObject.m_uFlags = Tool_SkyBoxChunkWriter::kuFullBright;
	xSky.m_axObjects = {xObject};
	Tool_ChunkWriter xFile;
	Tool_SkyBoxChunkWriter::Write(xFile, 10, xSky);
	EXPECT_EQ(xFile.Data(), File({
								'B', 'Y', 'K', 'S', 0, 0, 0, 0x94, 0, 0, 0, 10, 0, 0, 0, 0, // 148 bytes, version 10
								0x42, 0x20, 0, 0, 0x42, 0x20, 0, 0, 0x42, 0x20, 0, 0,		// sky colour 40, 40, 40
								0, 0, 0, 0, 'a', 0, 0, 0,									// orientation 0, "a"
								0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,				// seven empty names
								0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,							//
								0, 0, 0, 1, 0, 0, 0, 1,										// clouds, one object
								0, 0, 0, 0, 0x42, 0x48, 0, 0, 0, 0, 0, 0,					// at (0, 50, 0)
								0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,					// unturned
								0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 0,					//
								0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0,					//
								0, 0, 0x12, 0x34, 0, 0, 0, 0, 0x80, 0, 0, 0,				// shape, no animation, full bright
								0x43, 0x7F, 0, 0, 0x43, 0x7F, 0, 0, 0x43, 0x7F, 0, 0,		// object colour 255
								's', 'k', 'y', 0}));										// the name
}
