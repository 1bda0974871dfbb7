// The material table: level files whose MTRL chunks make materials of each version, conversion of
// file-local indices, the ID range and load groups, a full table, and refusal of a chunk whose
// records do not fit its body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Written.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"

namespace
{
typedef Tool_MaterialChunkWriter::Material Material;

class Kelvo_Material_SystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Loading a material converts its texture numbers, so the texture system is started before
		// the material system and shut down after it.
		Kelvo_Texture_Management::Initialise();
		Kelvo_Material_System::Initialise();
	}
	void TearDown() override
	{
		Kelvo_Material_System::Shutdown();
		Kelvo_Texture_Management::Shutdown();
	}

	// A level file of one MTRL chunk, loaded through the chunk loader.
	bool Load(s32 iVersion, const std::vector<Material>& axMaterials, u32 uCut = 0)
	{
		// With uCut set, the chunk's header claims that many bytes fewer than its records take up.
		// The size is the second word of the chunk header, hence the + 4 after the file header. It
		// has to be patched before EndID, while the write position still marks the end of the
		// chunk.
		Tool_ChunkWriter xFile;
		Tool_MaterialChunkWriter::Write(xFile, iVersion, axMaterials);
		if (uCut)
			xFile.PatchU32(Test_Written::kuFileHeader + 4, xFile.Position() - Test_Written::kuFileHeader - uCut);
		xFile.EndID();
		m_xDisc.Write("envs/mat.wii", xFile.Data());
		return LoadKelvoFile("envs\\mat.wii");
	}

	Test_Disc m_xDisc;
};

TEST_F(Kelvo_Material_SystemTest, AVersion0RecordIsTheTextureAndTheFlags)
{
	Material x;
	x.m_aiTexture[0] = 7;
	x.m_uFlags = 0x200000;
	Tool_ChunkWriter xChunk;
	Tool_MaterialChunkWriter::Write(xChunk, 0, {x, Material()});
	// The chunk's ID is stored back to front and its words are big-endian. The size of 36 covers
	// the header too: five words (20 bytes) and two records of two words each. A default material
	// has texture -1 and no flags.
	const u8 aucWanted[] = {'L', 'R', 'T', 'M', 0, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,
							0, 0, 0, 7, 0, 0x20, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
	EXPECT_EQ(Test_Written(xChunk).Bytes(), std::vector<u8>(aucWanted, aucWanted + sizeof(aucWanted)));
	ASSERT_TRUE(Load(0, {x, Material()}));
	// IDs start at 1000, and a file-local index converts to the ID of the material made for it.
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(0), 1000);
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(1), 1001);
	const Kelvo_Material* px = Kelvo_Material_System::GetMaterial(1000);
	ASSERT_NE(px, nullptr) << "a material made by the chunk is found";
	EXPECT_EQ(px->m_iTextureID[0], 0) << "no texture-names chunk lists texture 7: it converts to texture 0";
	EXPECT_EQ(px->m_iTextureID[1], -1);
	EXPECT_EQ(px->m_uMaterialFlags, 0x200000u);
	EXPECT_EQ(px->m_uProjectFlags, 0u);
	EXPECT_EQ(Kelvo_Material_System::GetTextureID(1001, 0), -1) << "a texture of -1 stays -1";
	EXPECT_EQ(Kelvo_Material_System::s_piLoadGroups[0], 3);
}

TEST_F(Kelvo_Material_SystemTest, AVersion5RecordHasNineWords)
{
	Material x;
	x.m_aiTexture[0] = 1;
	x.m_aiNormalMap[0] = 2;
	x.m_aiSpecularMap[0] = 3;
	x.m_aiTexture[1] = 4;
	x.m_aiNormalMap[1] = 5;
	x.m_aiSpecularMap[1] = 6;
	x.m_uFlags = 0x11;
	x.m_uProjectFlags = 0x800;
	x.m_uAnimHash = 0xABCD1234;
	Tool_ChunkWriter xChunk;
	Tool_MaterialChunkWriter::Write(xChunk, 5, {x});
	// The header is again 20 bytes. The nine words are six texture numbers, three for each of two
	// layers, then the flags, the project flags and the animation hash.
	EXPECT_EQ(Test_Written(xChunk).Size(), 20u + 9 * 4);
	ASSERT_TRUE(Load(5, {x}));
	const Kelvo_Material* px = Kelvo_Material_System::GetMaterial(1000);
	ASSERT_NE(px, nullptr);
	// Without a texture-names chunk every texture converts to texture 0.
	for (s32 iLayer = 0; iLayer < 2; ++iLayer)
	{
		EXPECT_EQ(px->m_iTextureID[iLayer], 0);
		EXPECT_EQ(px->m_iNormalMapID[iLayer], 0);
		EXPECT_EQ(px->m_iSpecularMapID[iLayer], 0);
	}
	EXPECT_EQ(px->m_uProjectFlags, 0x800u);
	EXPECT_EQ(px->m_uAnimHash, 0xABCD1234u);
	EXPECT_EQ(Kelvo_Material_System::GetAnimatedMaterialFlags(px), 0x11u);
}

TEST_F(Kelvo_Material_SystemTest, IdsConversionAndReset)
{
	// The list comes first, because CreateMaterial records the new ID in it under the index given.
	// The ID itself comes from the next free slot, so index 1 gets 1000.
	Kelvo_Material_System::NewConversionList(3);
	EXPECT_EQ(Kelvo_Material_System::CreateMaterial(1), 1000);
	struct Case
	{
		// Indices 0 and 2 are in the list but have no material yet, and 3 is just past its end;
		// all of them give -1, as negative ones do.
		s32 iIn, iWanted;
	} axConvert[] = {{1, 1000}, {0, -1}, {-1, -1}, {-5, -1}, {3, -1}, {2, -1}};
	for (const Case& c : axConvert)
		EXPECT_EQ(Kelvo_Material_System::ConvertIndex(c.iIn), c.iWanted) << c.iIn;
	EXPECT_NE(Kelvo_Material_System::GetMaterial(1000), nullptr);
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1001), nullptr) << "a free slot";
	// With 500 slots the valid IDs run from 1000 to 1499, so 999 and 1500 lie just outside either
	// end.
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(999), nullptr);
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1500), nullptr);
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(-1), nullptr);
	Kelvo_Material_System::Reset();
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1000), nullptr);
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(1), -1);
	EXPECT_EQ(Kelvo_Material_System::CreateMaterial(0), 1000) << "slots are handed out again from 1000";

	// A shorter list after a longer one: only its own indices convert, each -1 until its material is made.
	Kelvo_Material_System::NewConversionList(3);
	EXPECT_EQ(Kelvo_Material_System::CreateMaterial(2), 1001);
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(2), 1001);
	Kelvo_Material_System::NewConversionList(2);
	// Index 2 converted to 1001 a moment ago. It is now past the end of the shorter list, and the
	// old entry must not show through.
	for (s32 i : {0, 1, 2})
		EXPECT_EQ(Kelvo_Material_System::ConvertIndex(i), -1) << i;
	EXPECT_EQ(Kelvo_Material_System::CreateMaterial(1), 1002);
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(1), 1002);
}

TEST_F(Kelvo_Material_SystemTest, AFullTableStopsTheChunkAndACutChunkIsRefused)
{
	// One record more than the table holds. The first 500 are kept, the last gets no ID, and the
	// load still succeeds without a word in the log.
	EXPECT_TRUE(Load(1, std::vector<Material>(501)));
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(499), 1499);
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(500), -1);
	EXPECT_EQ(m_xDisc.LoadLog(), "");

	// The table is still full from the first half. Without this, material 1000 would exist
	// whatever the cut chunk did.
	Kelvo_Material_System::Reset();
	// The stated size is four bytes short of three records. The first two would fit, but the chunk
	// is refused whole before any material is made. The load itself still returns true, so the log
	// is where the refusal shows.
	EXPECT_TRUE(Load(4, std::vector<Material>(3), 4));
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1000), nullptr) << "nothing half-applied";
	EXPECT_NE(m_xDisc.LoadLog().find("Material chunk refused"), std::string::npos) << m_xDisc.LoadLog();
}
} // namespace
