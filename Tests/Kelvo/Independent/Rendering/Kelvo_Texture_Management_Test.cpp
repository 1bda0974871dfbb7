// The texture registry: names found without their extension, the 250-slot limit, reset groups and
// the order freed indices come back in, loading in batches and in other groups, destroying, and the
// lock that keeps the loading thread's registrations out while another thread holds the registry.
#include <gtest/gtest.h>

#include <string>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_Texture_Management.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Kelvo_Texture_Management TM;

std::vector<u8> WhiteTexture()
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 4;
	xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_RGB5A3, std::vector<u32>(16, 0xFFFFFFFF), 4, 4);
	return Tool_WriteTPL({xImage});
}

class Kelvo_Texture_ManagementTest : public ::testing::Test
{
protected:
	Kelvo_Texture_ManagementTest() { TM::Initialise(); }
	~Kelvo_Texture_ManagementTest() override { TM::Shutdown(); }

	// A texture file on the disc under graphics/.
	void Texture(const std::string& xName) const { m_xDisc.Write("graphics/" + xName + ".tpl", WhiteTexture()); }
	static bool HasObject(int iIndex) { return Kelvo_GX_Texture_Management::s_apxTextureStorage[iIndex] != nullptr; }

	Test_Disc m_xDisc;
};

TEST_F(Kelvo_Texture_ManagementTest, NamesAreOneTextureWhateverTheirExtensionCaseAndSlashes)
{
	bool bNew = false;
	const int iFirst = TM::AddTextureWithResetGroup("\\FX\\Spark.bmp", TM::s_uCurResetGroup, &bNew);
	EXPECT_EQ(iFirst, 0);
	EXPECT_TRUE(bNew);
	for (const char* szSame : {"\\fx\\spark.tpl", "/fx/SPARK", "\\fx\\spark.bmp"})
	{
		EXPECT_EQ(TM::AddTextureWithResetGroup(szSame, TM::s_uCurResetGroup, &bNew), iFirst) << szSame;
		EXPECT_FALSE(bNew) << szSame << " was known";
	}
	EXPECT_EQ(TM::NumberOfTextures, 1);
	EXPECT_EQ(TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("/fx/spark.png")), iFirst);
	EXPECT_EQ(TM::GetIndexFromHashID(0), -1);
	EXPECT_EQ(TM::GetIndexFromHashID(Kelvo_GetHashID("unknown")), -1);
	EXPECT_EQ(TM::AddTextureWithResetGroup(nullptr, 3, &bNew), -1);
	EXPECT_EQ(TM::AddTextureWithResetGroup("", 3, &bNew), -1);
	EXPECT_EQ(TM::GetLastAddedTexID(), iFirst);
	EXPECT_EQ(TM::Loaded[iFirst], 0) << "registered, not loaded";
}

TEST_F(Kelvo_Texture_ManagementTest, The251stNameIsRefused)
{
	for (int i = 0; i < TM::kiMaxTextures; ++i)
		ASSERT_EQ(TM::AddTextureWithResetGroup(("t" + std::to_string(i)).c_str(), 3, nullptr), i);
	bool bNew = false;
	EXPECT_EQ(TM::AddTextureWithResetGroup("one too many", 3, &bNew), -1);
	EXPECT_EQ(TM::NumberOfTextures, 250);
	EXPECT_EQ(TM::AddTextureWithResetGroup("t17.tpl", 3, nullptr), 17) << "known names are still found";
}

// Group 1 is loaded at once and survives Reset; the level's group waits for LoadTextures and goes.
TEST_F(Kelvo_Texture_ManagementTest, ResetGroupsAndTheOrderFreedIndicesComeBack)
{
	for (const char* szName : {"font", "a", "b", "c"})
		Texture(szName);
	const int iFont = TM::AddTextureWithResetGroup("font.bmp", TM::kuPersistentResetGroup, nullptr);
	EXPECT_EQ(TM::Loaded[iFont], 1) << "another group than the current one: loaded before the call returns";
	EXPECT_TRUE(HasObject(iFont));
	EXPECT_EQ(TM::s_uCurResetGroup, 3u);
	const int iA = TM::AddTexture("a", -1), iB = TM::AddTexture("b", -1), iC = TM::AddTexture("c", -1);
	EXPECT_EQ(TM::Loaded[iA], 0) << "the current group waits for the next load";
	TM::LoadTextures();
	EXPECT_EQ(TM::Loaded[iA], 3);
	EXPECT_TRUE(HasObject(iB));
	const int iPending = TM::AddTexture("registered only", -1);

	TM::Reset();
	EXPECT_EQ(TM::Loaded[iFont], 1);
	EXPECT_TRUE(HasObject(iFont));
	EXPECT_EQ(TM::AddTextureWithResetGroup("font.tpl", 3, nullptr), iFont);
	for (int i : {iA, iB, iC, iPending})
	{
		EXPECT_EQ(TM::Loaded[i], TM::kiFree) << i;
		EXPECT_FALSE(HasObject(i)) << i;
	}
	EXPECT_EQ(TM::NumberOfTextures, 1);
	EXPECT_EQ(TM::GetLastAddedTexID(), -1);
	EXPECT_EQ(TM::s_uCurResetGroup, 3u);
	// Reset freed the slots in index order, so the highest comes back first.
	EXPECT_EQ(TM::AddTexture("x", -1), iPending);
	EXPECT_EQ(TM::AddTexture("y", -1), iC);

	TM::DestroyTexture(iFont);
	EXPECT_EQ(TM::Loaded[iFont], TM::kiFree);
	EXPECT_EQ(TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("font")), -1);
	EXPECT_EQ(TM::AddTexture("z", -1), iFont) << "the index freed last comes back first";
	TM::DestroyTexture(123); // names no texture: nothing happens
	EXPECT_EQ(TM::NumberOfTextures, 3);
}

// A chunk file read in group 1 loads the textures it registers in that group, after those pending in
// the current group loaded in theirs.
TEST_F(Kelvo_Texture_ManagementTest, AFileReadInAnotherGroupLoadsItsTexturesThere)
{
	Texture("pending");
	Texture("fonts/glyphs");
	const int iPending = TM::AddTexture("pending", -1);
	Tool_ChunkWriter xFile;
	xFile.Begin("TEXT", 3).S32(1).String("fonts\\glyphs.bmp").End().Terminator();
	m_xDisc.Write("graphics/fonts.klvBE", xFile.Data());
	EXPECT_TRUE(TM::LoadKelvoFileUsingResetGroup("graphics\\fonts.klvBE", 1));
	EXPECT_EQ(TM::Loaded[iPending], 3);
	const int iGlyphs = TM::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("fonts\\glyphs"));
	ASSERT_GE(iGlyphs, 0);
	EXPECT_EQ(TM::Loaded[iGlyphs], 1);
	EXPECT_TRUE(HasObject(iGlyphs));
	EXPECT_EQ(TM::s_uCurResetGroup, 3u);
}

TEST_F(Kelvo_Texture_ManagementTest, ConversionListsStartEmptyAndConvertOutsideToTextureZero)
{
	TM::NewConversionList(3);
	EXPECT_EQ(TM::AddTexture("one", 1), 0);
	struct Case
	{
		int m_iLocal, m_iGlobal;
	} axCases[] = {{1, 0}, {0, -1}, {2, -1}, {3, 0}, {-1, 0}, {1000, 0}};
	for (const Case& rxCase : axCases)
		EXPECT_EQ(TM::ConvertIndex(rxCase.m_iLocal), rxCase.m_iGlobal) << rxCase.m_iLocal;
	TM::AddTextureFlags(1, 0x10);
	TM::AddTextureFlags(7, 0x20); // outside the list: texture 0
	EXPECT_EQ(TM::TextureFlags[0], 0x30u);
	TM::AddTextureFlags(0, 0x40); // an empty entry names no texture
	EXPECT_EQ(TM::TextureFlags[0], 0x30u);
	TM::Reset();
	EXPECT_EQ(TM::ConversionListSize, 0);
}

bool g_bWorkerRegistered = false;
void RegisteringWorker(const void*)
{
	TM::AddTextureWithResetGroup("from the loader", 3, nullptr);
	g_bWorkerRegistered = true;
}

// The loading thread's registration waits while the main thread holds the registry (as while it
// draws), and goes ahead once the lock is released.
TEST_F(Kelvo_Texture_ManagementTest, TheLoadingThreadWaitsForTheRegistryLock)
{
	g_bWorkerRegistered = false;
	TM::s_xMutex.Lock();
	TM::s_xMutex.Lock(); // recursive
	ASSERT_TRUE(Kelvo_Thread_System::Platform_CreateThread("loading thread", RegisteringWorker, nullptr));
	for (int i = 0; i < 4; ++i)
		Kelvo_Thread_System::Platform_YieldCurrentThread();
	EXPECT_FALSE(g_bWorkerRegistered);
	EXPECT_EQ(TM::NumberOfTextures, 0);
	TM::s_xMutex.Unlock();
	Kelvo_Thread_System::Platform_YieldCurrentThread();
	EXPECT_FALSE(g_bWorkerRegistered) << "still held once";
	TM::s_xMutex.Unlock();
	for (int i = 0; i < 4 && !g_bWorkerRegistered; ++i)
		Kelvo_Thread_System::Platform_YieldCurrentThread();
	EXPECT_TRUE(g_bWorkerRegistered);
	EXPECT_EQ(TM::NumberOfTextures, 1);
}
} // namespace
