// The AI's sound registry: entries newest first, each living two seconds of game time, and cleared.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Quor/Core/Quor_Sound_Registry.h"

namespace
{
// Runs a registry on a game time set by hand. That time is a static shared with other code, so it
// is saved before each test and put back after it.
class Quor_SoundRegistry : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		m_xRegistry.Initialise();
	}
	void TearDown() override
	{
		m_xRegistry.Shutdown();
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
	}
	std::vector<u32> Sources() const
	{
		std::vector<u32> auGuids;
		for (auto* pxNode = m_xRegistry.m_xEntryList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
			auGuids.push_back(pxNode->m_pxObject->m_uSourceGuid);
		return auGuids;
	}
	// The argument is the length of this frame, not a running clock: two calls with 1.0 age an
	// entry by two seconds.
	void Frame(f32 fGameTime)
	{
		Kelvo_Timers::s_fGameTime = fGameTime;
		m_xRegistry.Update();
	}

	Quor_Sound_Registry m_xRegistry;
	f32 m_fSavedGameTime = 0.0f;
};

TEST_F(Quor_SoundRegistry, EachRegistrationIsANewEntryThatLivesTwoSeconds)
{
	// Two identical calls, to show that equal sounds are not merged.
	m_xRegistry.RegisterSound(1, 7, Kelvo_Vector_3(1, 2, 3), 10.0f, 2);
	m_xRegistry.RegisterSound(1, 7, Kelvo_Vector_3(1, 2, 3), 10.0f, 2);
	Frame(1.0f);
	m_xRegistry.RegisterSound(2, 0, Kelvo_Vector_3(0, 0, 0), 4.0f, 5);
	EXPECT_EQ(Sources(), (std::vector<u32>{2, 1, 1}));
	// The tail is the oldest entry. It has lived one frame of 1.0, so 1.0 of its 2.0 seconds is
	// left.
	const Quor_Sound_Registry::SoundEntry& rxEntry = *m_xRegistry.m_xEntryList.GetTail()->m_pxObject;
	EXPECT_EQ(rxEntry.m_uClassification, 7u);
	EXPECT_EQ(rxEntry.m_xPosition, Kelvo_Vector_3(1, 2, 3));
	EXPECT_EQ(rxEntry.m_fRange, 10.0f);
	EXPECT_EQ(rxEntry.m_uSoundType, 2u);
	EXPECT_EQ(rxEntry.m_fLifeTime, 1.0f);
	Frame(1.0f);
	EXPECT_EQ(Sources(), (std::vector<u32>{2, 1, 1})) << "exactly 0.0 left survives";
	Frame(0.0f);
	EXPECT_EQ(Sources(), (std::vector<u32>{2, 1, 1})) << "no game time, no ageing";
	Frame(0.5f);
	// The two old entries drop from 0.0 to -0.5 and go. The newer one missed the first frame and
	// still has 0.5.
	EXPECT_EQ(Sources(), std::vector<u32>{2});
	m_xRegistry.Clear();
	EXPECT_TRUE(Sources().empty());
}

TEST_F(Quor_SoundRegistry, WithoutItsPoolNothingIsRegistered)
{
	m_xRegistry.Shutdown();
	m_xRegistry.RegisterSound(1, 7, Kelvo_Vector_3(1, 2, 3), 10.0f, 2);
	EXPECT_TRUE(Sources().empty());
	m_xRegistry.Initialise();
	for (u32 u = 0; u < 40; ++u) // three pages
		m_xRegistry.RegisterSound(u, 0, Kelvo_Vector_3(0, 0, 0), 1.0f, 0);
	// No frame runs in between, so nothing has aged, and the list must grow past a single page.
	EXPECT_EQ(Sources().size(), 40u);
}
} // namespace
