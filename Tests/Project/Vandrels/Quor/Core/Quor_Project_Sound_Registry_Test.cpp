// The AI sound registries side by side: the framework's adds every registration, the game's refreshes
// the first entry of the same source and kind. Ageing by the frame's game time, the 0.0 edge, removal
// in the middle of the list, and the pages of records made and freed.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Vandrels/Quor/Core/Quor_Project_Sound_Registry.h"
#include "Tests/Support/Test_Helpers.h"

namespace
{
struct Entry
{
	u32 m_uSource;
	u32 m_uClassification;
	u32 m_uType;
	f32 m_fX;
	f32 m_fLife;
	bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& rxEntry, std::ostream* pxOut)
{
	*pxOut << "{" << rxEntry.m_uSource << ", " << rxEntry.m_uClassification << ", " << rxEntry.m_uType << ", x "
		   << rxEntry.m_fX << ", life " << rxEntry.m_fLife << "}";
}

// A registration (source, classification, kind at x) or, with source 0, a frame of that game time.
struct Step
{
	u32 m_uSource;
	u32 m_uClassification;
	u32 m_uType;
	f32 m_fValue;
};
Step Register(u32 uSource, u32 uClassification, u32 uType, f32 fX) { return {uSource, uClassification, uType, fX}; }
Step Age(f32 fGameTime) { return {0, 0, 0, fGameTime}; }

struct Case
{
	const char* m_szName;
	std::vector<Step> m_axSteps;
	std::vector<Entry> m_axFramework; // newest first
	std::vector<Entry> m_axGame;
};

class Quor_SoundRegistries : public ::testing::Test
{
protected:
	void SetUp() override { m_fSavedGameTime = Kelvo_Timers::s_fGameTime; }
	void TearDown() override { Kelvo_Timers::s_fGameTime = m_fSavedGameTime; }

	static std::vector<Entry> Run(Quor_Sound_Registry& rxRegistry, const std::vector<Step>& raxSteps)
	{
		rxRegistry.Initialise();
		for (const Step& rxStep : raxSteps)
		{
			if (rxStep.m_uSource)
				rxRegistry.RegisterSound(rxStep.m_uSource, rxStep.m_uClassification, Kelvo_Vector_3(rxStep.m_fValue, 0, 0),
										 10.0f * rxStep.m_fValue, rxStep.m_uType);
			else
				Frame(rxRegistry, rxStep.m_fValue);
		}
		return Entries(rxRegistry);
	}
	static void Frame(Quor_Sound_Registry& rxRegistry, f32 fGameTime)
	{
		Kelvo_Timers::s_fGameTime = fGameTime;
		rxRegistry.Update();
	}
	static std::vector<Entry> Entries(const Quor_Sound_Registry& rxRegistry)
	{
		std::vector<Entry> axEntries;
		for (auto* pxNode = rxRegistry.m_xEntryList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		{
			const Quor_Sound_Registry::SoundEntry& rxEntry = *pxNode->m_pxObject;
			EXPECT_EQ(rxEntry.m_fRange, 10.0f * rxEntry.m_xPosition.x) << "range and position come together";
			axEntries.push_back({rxEntry.m_uSourceGuid, rxEntry.m_uClassification, rxEntry.m_uSoundType,
								 rxEntry.m_xPosition.x, rxEntry.m_fLifeTime});
		}
		return axEntries;
	}

	f32 m_fSavedGameTime = 0.0f;
};

TEST_F(Quor_SoundRegistries, RegisteringAndAgeing)
{
	const Case axCases[] = {
		{"the same source and kind twice",
		 {Register(1, 7, 2, 1.0f), Age(0.5f), Register(1, 9, 2, 4.0f)},
		 {{1, 9, 2, 4.0f, 2.0f}, {1, 7, 2, 1.0f, 1.5f}},
		 {{1, 7, 2, 4.0f, 2.0f}}},
		{"one source, two kinds",
		 {Register(1, 7, 2, 1.0f), Register(1, 7, 3, 2.0f)},
		 {{1, 7, 3, 2.0f, 2.0f}, {1, 7, 2, 1.0f, 2.0f}},
		 {{1, 7, 3, 2.0f, 2.0f}, {1, 7, 2, 1.0f, 2.0f}}},
		{"two sources, one kind",
		 {Register(1, 0, 2, 1.0f), Register(2, 0, 2, 2.0f)},
		 {{2, 0, 2, 2.0f, 2.0f}, {1, 0, 2, 1.0f, 2.0f}},
		 {{2, 0, 2, 2.0f, 2.0f}, {1, 0, 2, 1.0f, 2.0f}}},
		{"the time stopped",
		 {Register(1, 0, 2, 1.0f), Age(0.0f), Age(0.0f), Age(0.0f)},
		 {{1, 0, 2, 1.0f, 2.0f}},
		 {{1, 0, 2, 1.0f, 2.0f}}},
		{"exactly 0.0 left survives",
		 {Register(1, 0, 2, 1.0f), Age(1.0f), Age(1.0f)},
		 {{1, 0, 2, 1.0f, 0.0f}},
		 {{1, 0, 2, 1.0f, 0.0f}}},
		{"and goes on the next frame",
		 {Register(1, 0, 2, 1.0f), Age(1.0f), Age(1.0f), Age(1.0f / 64.0f)},
		 {},
		 {}},
		{"a registration after expiry is new",
		 {Register(1, 7, 2, 1.0f), Age(2.5f), Register(1, 9, 2, 3.0f)},
		 {{1, 9, 2, 3.0f, 2.0f}},
		 {{1, 9, 2, 3.0f, 2.0f}}},
		// The game registry refreshes the middle entry: the head and the tail leave in one walk.
		{"removal at both ends of the list",
		 {Register(1, 0, 2, 1.0f), Register(2, 0, 2, 2.0f), Register(3, 0, 2, 3.0f), Age(1.5f), Register(2, 0, 2, 5.0f),
		  Age(1.0f)},
		 {{2, 0, 2, 5.0f, 1.0f}},
		 {{2, 0, 2, 5.0f, 1.0f}}},
	};
	for (const Case& rxCase : axCases)
	{
		Quor_Sound_Registry xFramework;
		Quor_Project_Sound_Registry xGame;
		EXPECT_EQ(Run(xFramework, rxCase.m_axSteps), rxCase.m_axFramework) << rxCase.m_szName << " (framework)";
		EXPECT_EQ(Run(xGame, rxCase.m_axSteps), rxCase.m_axGame) << rxCase.m_szName << " (game)";
		xFramework.Shutdown();
		xGame.Shutdown();
	}
}

// Eighteen records fill a page; the nineteenth makes a new one. A page goes back to the heap with its
// last record, by ageing or by clearing.
TEST_F(Quor_SoundRegistries, PagesAreMadeOnDemandAndFreedWithTheirLastRecord)
{
	Quor_Project_Sound_Registry xRegistry;
	xRegistry.Initialise();
	ASSERT_NE(xRegistry.m_pxEntryMempool, nullptr);
	const Kelvo_ResizingMempool& rxPool = *xRegistry.m_pxEntryMempool;
	EXPECT_EQ(Test_CountBlocks(rxPool), 0u) << "no page before the first registration";
	for (u32 u = 1; u <= 18; ++u)
		xRegistry.RegisterSound(u, 0, Kelvo_Vector_3(0.5f, 0, 0), 5.0f, 2);
	EXPECT_EQ(Test_CountBlocks(rxPool), 1u);
	Frame(xRegistry, 1.5f);
	xRegistry.RegisterSound(19, 0, Kelvo_Vector_3(0.5f, 0, 0), 5.0f, 2);
	EXPECT_EQ(Test_CountBlocks(rxPool), 2u);
	Frame(xRegistry, 0.75f); // the first eighteen expire together
	EXPECT_EQ(Test_CountBlocks(rxPool), 1u);
	EXPECT_EQ(Entries(xRegistry), (std::vector<Entry>{{19, 0, 2, 0.5f, 1.25f}}));
	for (u32 u = 20; u <= 40; ++u)
		xRegistry.RegisterSound(u, 0, Kelvo_Vector_3(0.5f, 0, 0), 5.0f, 2);
	EXPECT_EQ(Test_CountBlocks(rxPool), 2u);
	xRegistry.Clear();
	EXPECT_EQ(Test_CountBlocks(rxPool), 0u);
	EXPECT_TRUE(Entries(xRegistry).empty());
	xRegistry.Shutdown();
	EXPECT_EQ(xRegistry.m_pxEntryMempool, nullptr);
	xRegistry.Shutdown(); // a second does nothing
}
} // namespace
