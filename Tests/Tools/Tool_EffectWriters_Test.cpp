// The effect chunk writers pinned to hand-checked bytes.
#include <gtest/gtest.h>

#include "Tools/Lib/Tool_BeamWriter.h"
#include "Tools/Lib/Tool_CoronaChunkWriter.h"
#include "Tools/Lib/Tool_FragmentChunkWriter.h"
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

TEST(Tool_EffectWritersTest, FragmentTypeWithAFixedEntryAndADestroyedShape)
{
	Tool_FragmentEntry xFixed;
	xFixed.m_uShapeHash = 0x11;
	xFixed.m_afPosition[0] = 1.0f;
	xFixed.m_afPosition[1] = 2.0f;
	xFixed.m_afPosition[2] = 3.0f;
	xFixed.m_uFlags = Tool_FragmentChunkWriter::kuFixedPlace;
	xFixed.m_iQuantity = 3;
	Tool_FragmentEntry xDestroyed;
	xDestroyed.m_uShapeHash = 0x22;
	xDestroyed.m_uFlags = Tool_FragmentChunkWriter::kuDestroyedShape;
	Tool_ChunkWriter xFile;
	Tool_FragmentChunkWriter::Write(xFile, 0xAABBCCDD, 0, {xFixed, xDestroyed});
	EXPECT_EQ(xFile.Data(), File({
								'G', 'A', 'R', 'F', 0, 0, 0, 0x48, 0, 0, 0, 0, 0, 0, 0, 0, // 72 bytes, not animated
								0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 2,							// the hash, two entries
								0, 0, 0, 0x11, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0,				// shape 0x11 at 1, 2,
								0x40, 0x40, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3,					// 3, fixed, three of it
								0, 0, 0, 0x22, 0, 0, 0, 0, 0, 0, 0, 0,						// shape 0x22
								0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1}));						// the destroyed shape
}

TEST(Tool_EffectWritersTest, BeamMessagePayload)
{
	Tool_BeamTemplate xTemplate;
	xTemplate.m_fInitialRadius = 2.0f;
	xTemplate.m_uTileHash = 0x01020304;
	xTemplate.m_iTileHandle = 5;
	xTemplate.m_aafColours[0][0] = 0.5f;
	const std::vector<u8> xPayload = Tool_BeamWriter::Message112({1, 0, 0}, {0, 0, -1}, xTemplate, 0.25f);
	ASSERT_EQ(xPayload.size(), 120u);
	const std::vector<u8> xHead = {0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // near 1, 0, 0
								   0, 0, 0, 0, 0, 0, 0, 0, 0xBF, 0x80, 0, 0, // far 0, 0, -1
								   0x40, 0, 0, 0, 0x3D, 0xCC, 0xCC, 0xCD,	 // radii 2, 0.1
								   0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, // speeds 0, 0, decay 1
								   1, 2, 3, 4, 0, 0, 0, 5,					 // tile hash and slot
								   0x3F, 0, 0, 0, 0x3F, 0x80, 0, 0};		 // initial near red 0.5, green 1
	EXPECT_EQ(std::vector<u8>(xPayload.begin(), xPayload.begin() + xHead.size()), xHead);
	EXPECT_EQ(std::vector<u8>(xPayload.end() - 4, xPayload.end()), (std::vector<u8>{0x3E, 0x80, 0, 0})) << "decay 0.25";
}
