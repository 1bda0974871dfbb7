// The material table: MTRL chunks of each version, conversion of file-local indices, the ID range and
// load groups, a full table, and refusal of a chunk whose records do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tools/Lib/Tools_MaterialChunkWriter.h"

namespace
{
std::vector<std::string> g_axLog;

class Kelvo_Material_SystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Kelvo_Texture_Management::Initialise();
		Kelvo_Material_System::Initialise();
		g_axLog.clear();
		Kelvo_LoadRefusal::s_pfnOutput = [](const char* szLine) { g_axLog.push_back(szLine); };
	}
	void TearDown() override
	{
		Kelvo_Material_System::Shutdown();
		Kelvo_LoadRefusal::s_pfnOutput = Kelvo_LoadRefusal::DefaultOutput;
	}

	// Reads a chunk as the loader hands it over: the 20-byte header, then the body.
	static bool Load(const Tools_BEWriter& xChunk, size_t uCut = 0)
	{
		Kelvo_BE_Cursor xHeader(xChunk.Data(), Tools_MaterialChunkWriter::kuHeaderSize);
		xHeader.Skip(8);
		const s32 iVersion = xHeader.ReadS32();
		xHeader.Skip(4);
		const s32 iCount = xHeader.ReadS32();
		Kelvo_BE_Cursor xBody(xChunk.Data() + Tools_MaterialChunkWriter::kuHeaderSize,
							  xChunk.Size() - Tools_MaterialChunkWriter::kuHeaderSize - uCut);
		return Kelvo_Material_System::ReadMaterialChunk(iVersion, iCount, xBody);
	}
};

TEST_F(Kelvo_Material_SystemTest, AVersion0RecordIsTheTextureAndTheFlags)
{
	Tools_MaterialChunkWriter::Material x;
	x.m_aiTexture[0] = 7;
	x.m_uFlags = 0x200000;
	Tools_BEWriter xChunk;
	Tools_MaterialChunkWriter::Write(xChunk, 0, {x, Tools_MaterialChunkWriter::Material()});
	const u8 aucWanted[] = {'L', 'R', 'T', 'M', 0, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,
							0, 0, 0, 7, 0, 0x20, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
	EXPECT_EQ(xChunk.m_aucBytes, std::vector<u8>(aucWanted, aucWanted + sizeof(aucWanted)));
	ASSERT_TRUE(Load(xChunk));
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(0), 1000);
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(1), 1001);
	const Kelvo_Material* px = Kelvo_Material_System::GetMaterial(1000);
	ASSERT_NE(px, nullptr) << "a material made by the chunk is found";
	EXPECT_EQ(px->m_iTextureID[0], 7);
	EXPECT_EQ(px->m_iTextureID[1], -1);
	EXPECT_EQ(px->m_uMaterialFlags, 0x200000u);
	EXPECT_EQ(px->m_uProjectFlags, 0u);
	EXPECT_EQ(Kelvo_Material_System::GetTextureID(1001, 0), -1) << "a texture of -1 stays -1";
	EXPECT_EQ(Kelvo_Material_System::s_piLoadGroups[0], 3);
}

TEST_F(Kelvo_Material_SystemTest, AVersion5RecordHasNineWords)
{
	Tools_MaterialChunkWriter::Material x;
	x.m_aiTexture[0] = 1;
	x.m_aiNormalMap[0] = 2;
	x.m_aiSpecularMap[0] = 3;
	x.m_aiTexture[1] = 4;
	x.m_aiNormalMap[1] = 5;
	x.m_aiSpecularMap[1] = 6;
	x.m_uFlags = 0x11;
	x.m_uProjectFlags = 0x800;
	x.m_uAnimHash = 0xABCD1234;
	Tools_BEWriter xChunk;
	Tools_MaterialChunkWriter::Write(xChunk, 5, {x});
	EXPECT_EQ(xChunk.Size(), 20u + 9 * 4);
	ASSERT_TRUE(Load(xChunk));
	const Kelvo_Material* px = Kelvo_Material_System::GetMaterial(1000);
	ASSERT_NE(px, nullptr);
	EXPECT_EQ(px->m_iSpecularMapID[1], 6);
	EXPECT_EQ(px->m_iNormalMapID[0], 2);
	EXPECT_EQ(px->m_uProjectFlags, 0x800u);
	EXPECT_EQ(px->m_uAnimHash, 0xABCD1234u);
	EXPECT_EQ(Kelvo_Material_System::GetAnimatedMaterialFlags(px), 0x11u);
}

TEST_F(Kelvo_Material_SystemTest, IdsConversionAndReset)
{
	Kelvo_Material_System::NewConversionList(3);
	EXPECT_EQ(Kelvo_Material_System::CreateMaterial(1), 1000);
	struct Case
	{
		s32 iIn, iWanted;
	} axConvert[] = {{1, 1000}, {0, -1}, {-1, -1}, {-5, -1}, {3, -1}, {2, -1}};
	for (const Case& c : axConvert)
		EXPECT_EQ(Kelvo_Material_System::ConvertIndex(c.iIn), c.iWanted) << c.iIn;
	EXPECT_NE(Kelvo_Material_System::GetMaterial(1000), nullptr);
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1001), nullptr) << "a free slot";
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(999), nullptr);
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1500), nullptr);
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(-1), nullptr);
	Kelvo_Material_System::Reset();
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1000), nullptr);
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(1), -1);
	EXPECT_EQ(Kelvo_Material_System::CreateMaterial(0), 1000) << "slots are handed out again from 1000";
}

TEST_F(Kelvo_Material_SystemTest, AFullTableStopsTheChunkAndABadCountIsRefused)
{
	Tools_BEWriter xChunk;
	Tools_MaterialChunkWriter::Write(xChunk, 1, std::vector<Tools_MaterialChunkWriter::Material>(501));
	EXPECT_FALSE(Load(xChunk));
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(499), 1499);
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(500), -1);
	EXPECT_TRUE(g_axLog.empty());

	Kelvo_Material_System::Reset();
	Tools_BEWriter xShort;
	Tools_MaterialChunkWriter::Write(xShort, 4, std::vector<Tools_MaterialChunkWriter::Material>(3));
	EXPECT_FALSE(Load(xShort, 4));
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1000), nullptr) << "nothing half-applied";
	ASSERT_EQ(g_axLog.size(), 1u);
	EXPECT_NE(g_axLog[0].find("Material chunk refused"), std::string::npos);
}
} // namespace
