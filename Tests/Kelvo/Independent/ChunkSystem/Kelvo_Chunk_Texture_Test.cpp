// The texture chunks of a level file, read through the chunk loader: texture names (TEXT) with the
// materials older files make from them, materials (MTRL) converting their textures, texture flags
// (TXFL), tiled textures (TTXT) and texture resources (RSCF kind 2); and every one of them refusing
// counts and names that do not fit its chunk, with a line in the load log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
// Loads small level files through the chunk loader and checks what the texture, material and tile
// systems hold afterwards. A names chunk registers textures and fills a list from file-local to
// global indices; the material and flag chunks after it convert through that list, so it has to
// come first in the file. The three systems are global, and the fixture sets them up and takes
// them down around each test. Refused chunks must leave a log line, register nothing and let the
// next chunk be read.
typedef Kelvo_Texture_Management TM;
typedef Tool_MaterialChunkWriter::Material Material;

class Kelvo_Chunk_TextureTest : public ::testing::Test
{
protected:
	Kelvo_Chunk_TextureTest()
	{
		TM::Initialise();
		Kelvo_Material_System::Initialise();
		Kelvo_TiledTextureManagement::Initialise();
	}
	// Takes the systems down in the reverse of the order they were set up, so the next test starts
	// without this one's textures, materials and tiles.
	~Kelvo_Chunk_TextureTest() override
	{
		Kelvo_TiledTextureManagement::Shutdown();
		Kelvo_Material_System::Shutdown();
		TM::Shutdown();
	}

	// Loads the chunks written by rxWrite as a level file.
	template <typename F> bool Load(F&& fnWrite)
	{
		Tool_ChunkWriter xFile;
		fnWrite(xFile);
		// The loader expects a closing chunk, and the lambda passed in writes only the chunks
		// under test.
		xFile.Terminator();
		m_xDisc.Write("envs/level.wii", xFile.Data());
		// The file was written with a forward slash and is asked for with a backslash; both must
		// lead to the same file.
		return LoadKelvoFile("envs\\level.wii");
	}
	static void Names(Tool_ChunkWriter& rxOut, s32 iVersion, const std::vector<const char*>& aszNames)
	{
		rxOut.Begin("TEXT", iVersion).S32(s32(aszNames.size()));
		for (const char* szName : aszNames)
			rxOut.String(szName);
		rxOut.End();
	}
	// Hashes the name without its extension, so "rock" finds what the file calls "rock.bmp". The
	// tests take a result of 0 or more as registered.
	static int Index(const char* szName) { return TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension(szName)); }

	Test_Disc m_xDisc;
};

TEST_F(Kelvo_Chunk_TextureTest, NamesFillTheConversionListThatMaterialsConvertThrough)
{
	// Registered ahead of the load, it holds global index 0. The third name in the file must find
	// it again instead of adding a second entry, so file-local and global indices differ in this
	// test.
	TM::AddTexture("already\\here", -1);
	Material x;
	// These are file-local indices: 1 is the second name of the file, grass, and 0 is rock.
	x.m_aiTexture[0] = 1;
	x.m_aiNormalMap[0] = -1;
	x.m_aiSpecularMap[0] = 0;
	x.m_aiTexture[1] = 2;
	x.m_aiNormalMap[1] = 9; // the names do not cover it
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) {
		// The names come before the materials because each material index is converted through the
		// list when the material is read.
		Names(rxOut, 3, {"rock.bmp", "grass.bmp", "already\\here.bmp"});
		Tool_MaterialChunkWriter::Write(rxOut, 5, {x});
	}));
	const int iRock = Index("rock"), iGrass = Index("grass"), iHere = Index("already\\here");
	EXPECT_EQ(iHere, 0);
	EXPECT_EQ(TM::ConvertIndex(0), iRock);
	EXPECT_EQ(TM::ConvertIndex(1), iGrass);
	EXPECT_EQ(TM::ConvertIndex(2), iHere);
	// Material IDs start at 1000, so the first material of the file is found there.
	const Kelvo_Material* px = Kelvo_Material_System::GetMaterial(1000);
	ASSERT_NE(px, nullptr);
	EXPECT_EQ(px->m_iTextureID[0], iGrass);
	EXPECT_EQ(px->m_iNormalMapID[0], -1) << "-1 stays -1";
	EXPECT_EQ(px->m_iSpecularMapID[0], iRock);
	EXPECT_EQ(px->m_iTextureID[1], iHere);
	EXPECT_EQ(px->m_iNormalMapID[1], 0) << "outside the list: texture 0";
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1001), nullptr) << "version 3 makes no materials";
}

TEST_F(Kelvo_Chunk_TextureTest, NamesBeforeVersion3MakeAMaterialPerTexture)
{
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { Names(rxOut, 2, {"a", "b"}); }));
	for (s32 i = 0; i < 2; ++i)
	{
		const s32 iID = Kelvo_Material_System::ConvertIndex(i);
		EXPECT_EQ(iID, 1000 + i);
		EXPECT_EQ(Kelvo_Material_System::GetTextureID(iID, 0), TM::ConvertIndex(i));
		// Only the first texture slot is filled from the name; the second stays at -1 for no
		// texture.
		EXPECT_EQ(Kelvo_Material_System::GetTextureID(iID, 1), -1);
	}
	// An index past the list gives -1 for materials, unlike textures, where it falls back to 0.
	EXPECT_EQ(Kelvo_Material_System::ConvertIndex(2), -1);
}

// In version 0 the material bits 0x5E87 go to the material of the same file-local index.
TEST_F(Kelvo_Chunk_TextureTest, FlagWordsGoToTexturesAndInVersion0PartlyToMaterials)
{
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) {
		Names(rxOut, 2, {"a", "b"});
		// The first word splits: 0x8001 has bit 0x0001 inside the mask 0x5E87, which goes to the
		// material, and 0x8000 outside it, which stays with the texture. The second word is the
		// mask itself, so nothing is left for its texture.
		rxOut.Begin("TXFL", 0).S32(2).U32(0x8001).U32(0x5E87).End();
	}));
	EXPECT_EQ(TM::TextureFlags[TM::ConvertIndex(0)], 0x8000u);
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1000)->m_uMaterialFlags, 0x0001u);
	EXPECT_EQ(TM::TextureFlags[TM::ConvertIndex(1)], 0u);
	EXPECT_EQ(Kelvo_Material_System::GetMaterial(1001)->m_uMaterialFlags, 0x5E87u);

	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) {
		Names(rxOut, 3, {"c"});
		// Three words for one name: the first goes to "c" and the other two lie past the list.
		rxOut.Begin("TXFL", 1).S32(3).U32(0x8001).U32(0).U32(0x40).End();
	}));
	EXPECT_EQ(TM::TextureFlags[Index("c")], 0x8001u) << "version 1: the whole word";
	EXPECT_EQ(Index("a"), 0);
	// Texture 0 still had 0x8000 from the first file, so the 0x40 was added to its flags and did
	// not replace them.
	EXPECT_EQ(TM::TextureFlags[0], 0x8040u) << "a file-local index past the list goes to texture 0";
}

TEST_F(Kelvo_Chunk_TextureTest, TilesAreKeptByNameTheFirstDeclarationWinsAndResetFollowsGroups)
{
	// Writes one tile chunk: the count, the texture shared by its tiles, then for each tile u1,
	// v1, u2, v2, width, height and its name. Each tile is half a texture wide and high, starting
	// at the given u.
	auto Tiles = [](Tool_ChunkWriter& rxOut, const char* szTexture, const std::vector<std::pair<const char*, f32>>& axTiles) {
		rxOut.Begin("TTXT").S32(s32(axTiles.size())).String(szTexture);
		for (const auto& [szTile, fU] : axTiles)
			rxOut.F32(fU).F32(0.25f).F32(fU + 0.5f).F32(0.75f).F32(64.0f).F32(32.0f).String(szTile);
		rxOut.End();
	};
	// A tile takes the reset group that is current while its chunk is read, so the group is set
	// before each load.
	TM::s_uCurResetGroup = 1;
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) { Tiles(rxOut, "beams.tpl", {{"beam.glow", 0.0f}}); }));
	TM::s_uCurResetGroup = 3;
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) {
		// "Beam.Glow" differs from the first file's tile only in case and counts as the same name,
		// so it makes no new entry and the older tile keeps its texture.
		Tiles(rxOut, "level.tpl", {{"spark", 0.125f}, {"Beam.Glow", 0.5f}});
		Tiles(rxOut, "other.tpl", {{"spark", 0.375f}});
	}));
	const int iSpark = Kelvo_TiledTextureManagement::GetHandleOfTile(Kelvo_GetHashID("spark"));
	const int iGlow = Kelvo_TiledTextureManagement::GetHandleOfTile(Kelvo_GetHashID("beam.glow"));
	ASSERT_EQ(iGlow, 0);
	ASSERT_EQ(iSpark, 1);
	const Kelvo_TiledTextureInfo* px = Kelvo_TiledTextureManagement::GetTileInfo(iSpark);
	EXPECT_STREQ(px->m_xNameOfTextureUsed.Buffer, "level.tpl") << "the second declaration changes nothing";
	EXPECT_EQ(px->m_fu1, 0.125f);
	EXPECT_EQ(px->m_fu2, 0.625f);
	EXPECT_EQ(px->m_fv2, 0.75f);
	EXPECT_EQ(px->m_TiledToWidth, 64.0f);
	EXPECT_EQ(px->m_TiledToHeight, 32.0f);
	// The tile knows its texture by name only; no texture index has been assigned yet.
	EXPECT_EQ(px->m_iIndexOfTextureUsed, -1);
	EXPECT_EQ(px->m_uResetGroup, 3u);
	EXPECT_STREQ(Kelvo_TiledTextureManagement::GetTileInfo(iGlow)->m_xNameOfTextureUsed.Buffer, "beams.tpl");
	// The three lookups are past the last slot, below the first, and in range but unused.
	EXPECT_EQ(Kelvo_TiledTextureManagement::GetTileInfo(128), nullptr);
	EXPECT_EQ(Kelvo_TiledTextureManagement::GetTileInfo(-1), nullptr);
	EXPECT_EQ(Kelvo_TiledTextureManagement::GetTileInfo(2), nullptr);

	// The current group is still 3, so the tile of group 3 goes while the one of group 1 is kept.
	Kelvo_TiledTextureManagement::Reset();
	EXPECT_EQ(Kelvo_TiledTextureManagement::GetHandleOfTile(Kelvo_GetHashID("spark")), -1);
	EXPECT_EQ(Kelvo_TiledTextureManagement::GetHandleOfTile(Kelvo_GetHashID("beam.glow")), 0) << "group 1 stays";

	// Slot 0 is still held by the kept tile, so filling starts at 1. Each new tile must take the
	// lowest free slot, including the one the reset gave back, until the table is full and adding
	// gives -1.
	for (int i = 1; i < Kelvo_TiledTextureManagement::kiMaxTiles; ++i)
		ASSERT_EQ(Kelvo_TiledTextureManagement::AddTile(Kelvo_GetHashID(std::to_string(i).c_str()), Kelvo_TiledTextureInfo()), i);
	EXPECT_EQ(Kelvo_TiledTextureManagement::AddTile(Kelvo_GetHashID("the 129th"), Kelvo_TiledTextureInfo()), -1);
	EXPECT_EQ(Kelvo_TiledTextureManagement::GetHandleOfTile(Kelvo_GetHashID("the 129th")), -1);
}

// A texture resource registers its name from the tenth character on and loads from the level file's
// own data; one already loaded is skipped, its flags still taking the sub-kind.
TEST_F(Kelvo_Chunk_TextureTest, TextureResourcesLoadFromTheLevelFileOnce)
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 4;
	// Sixteen grey texels, enough for a small valid texture that can really be loaded from the
	// level file.
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_I8, std::vector<u32>(16, 0xFF808080), 4, 4);
	const std::vector<u8> xTexture = Tool_WriteTPL({xImage});
	ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) {
		Tool_ResourceChunkWriter::WriteResourceFile(rxOut, 2, 0x10, "  graphics\\fx\\smoke.bmp", xTexture);
		// The same texture again, without the leading spaces and with two bytes that are no
		// texture file. Reading them would fail, so the empty log shows that the data was passed
		// over.
		Tool_ResourceChunkWriter::WriteResourceFile(rxOut, 2, 0x02, "graphics\\fx\\smoke.bmp", {0xBA, 0xD0});
		rxOut.Begin("TEXT", 3).S32(1).String("after.bmp").End(); // read where the resources end
	}));
	const int iSmoke = Index("fx\\smoke");
	ASSERT_GE(iSmoke, 0);
	EXPECT_EQ(TM::Loaded[iSmoke], 3);
	EXPECT_NE(Kelvo_GX_Texture_Management::s_apxTextureStorage[iSmoke], nullptr);
	// 0x10 from the first resource and 0x02 from the second, combined.
	EXPECT_EQ(TM::TextureFlags[iSmoke], 0x12u);
	EXPECT_GE(Index("after"), 0);
	EXPECT_EQ(m_xDisc.LoadLog(), "");
}

// Counts below zero or beyond the bytes left, and names or tiles running past the chunk: the chunk
// is refused whole with a line in the load log, and the next chunk reads as it stands.
TEST_F(Kelvo_Chunk_TextureTest, ChunksWhoseCountsOrNamesDoNotFitAreRefusedWithALine)
{
	struct Case
	{
		const char* m_szName;
		// A plain function pointer is enough, since the lambdas in the table capture nothing.
		void (*m_pfnWrite)(Tool_ChunkWriter&);
		const char* m_szLine;
	};
	// A count is refused when its entries cannot fit even at their smallest: a tile needs at least
	// 24 bytes of numbers and 4 of name, so 28 bytes cannot hold 1000. The cut names are 8 letters
	// that run to the end of the chunk without a terminator.
	const Case axCases[] = {
		{"TEXT negative", [](Tool_ChunkWriter& r) { r.Begin("TEXT", 3).S32(-1).End(); }, "chunk TEXT: -1 texture names refused"},
		{"TEXT beyond the bytes", [](Tool_ChunkWriter& r) { r.Begin("TEXT", 3).S32(3).String("ab").String("cd").End(); },
		 "chunk TEXT: 3 texture names refused"},
		{"TEXT name cut", [](Tool_ChunkWriter& r) { r.Begin("TEXT", 3).S32(1).Bytes("abcdefgh", 8).End(); },
		 "chunk TEXT: 1 texture names refused"},
		{"TXFL negative", [](Tool_ChunkWriter& r) { r.Begin("TXFL").S32(-4).End(); }, "chunk TXFL: -4 flag words refused"},
		{"TXFL beyond the bytes", [](Tool_ChunkWriter& r) { r.Begin("TXFL").S32(3).U32(1).U32(2).End(); },
		 "chunk TXFL: 3 flag words refused"},
		{"TTXT negative", [](Tool_ChunkWriter& r) { r.Begin("TTXT").S32(-1).String("t").End(); },
		 "chunk TTXT: -1 tiles refused"},
		{"TTXT beyond the bytes", [](Tool_ChunkWriter& r) { r.Begin("TTXT").S32(1000).String("t").Fill(28).End(); },
		 "chunk TTXT: 1000 tiles refused"},
		{"TTXT tile name cut", [](Tool_ChunkWriter& r) { r.Begin("TTXT").S32(1).String("t").Fill(24).Bytes("longname", 8).End(); },
		 "chunk TTXT: 1 tiles refused"},
	};
	for (const Case& rxCase : axCases)
	{
		// The log grows from case to case, so only the part added by this load is searched;
		// otherwise an earlier line could satisfy a later case.
		const size_t uLogged = m_xDisc.LoadLog().size();
		ASSERT_TRUE(Load([&](Tool_ChunkWriter& rxOut) {
			rxCase.m_pfnWrite(rxOut);
			Names(rxOut, 3, {"next"});
		})) << rxCase.m_szName;
		const std::string xLine = m_xDisc.LoadLog().substr(uLogged);
		EXPECT_NE(xLine.find(rxCase.m_szLine), std::string::npos) << rxCase.m_szName << ": " << xLine;
		EXPECT_GE(Index("next"), 0) << rxCase.m_szName << ": the chunk after it is read";
		// Removed again so that the next case has to register it anew and the count after the loop
		// can be zero.
		TM::DestroyTexture(Index("next"));
	}
	EXPECT_EQ(TM::NumberOfTextures, 0) << "no refused chunk registered anything";
	EXPECT_EQ(Kelvo_TiledTextureManagement::GetTileInfo(0), nullptr);
}
} // namespace
