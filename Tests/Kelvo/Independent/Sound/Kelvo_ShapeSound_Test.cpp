// Shape sounds: the first record of a shape stays; the destroyed sound is made at the place with the
// sound's own ranges, pitched from the shared generator within [0.9, 1.1), played once and given up;
// none for a shape without one, an unknown shape or a sound that cannot be made.
#include <gtest/gtest.h>

#include <algorithm>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_System.h"
#include "Tests/Support/Test_SoundRequests.h"

namespace
{
class Kelvo_ShapeSoundTest : public ::testing::Test
{
protected:
	Kelvo_ShapeSoundTest() { Kelvo_ShapeSound_System::Reset(); }
	~Kelvo_ShapeSoundTest() override { Kelvo_ShapeSound_System::Reset(); }

	Kelvo_ShapeSound_Handler& m_rxSounds = Kelvo_ShapeSound_System::s_xHandler;
	Test_SoundRequests m_xPlayed;
};

TEST_F(Kelvo_ShapeSoundTest, TheDestroyedSoundPlaysOnceAtThePlaceAndTheFirstRecordStays)
{
	m_rxSounds.AddShapeSounds({0x10, 5, 50});
	m_rxSounds.AddShapeSounds({0x10, 6, 60});
	m_rxSounds.AddShapeSounds({0x20, 7, 0});
	const Kelvo_Vector_3 xPlace(1, 2, 3);
	m_rxSounds.PlayDestroyedSound(0x10, xPlace);
	m_rxSounds.PlayDestroyedSound(0x20, xPlace); // no destroyed sound
	m_rxSounds.PlayDestroyedSound(0x30, xPlace); // no record
	ASSERT_EQ(m_xPlayed.m_axSounds.size(), 1u);
	const Test_SoundRequests::Sound& rxSound = m_xPlayed.m_axSounds[0];
	EXPECT_EQ(rxSound.m_uSoundID, 50u) << "the first record of the shape";
	EXPECT_EQ(rxSound.m_xPosition, xPlace);
	EXPECT_EQ(rxSound.m_afRanges[0], -1.0f);
	EXPECT_EQ(rxSound.m_afRanges[1], -1.0f);
	EXPECT_TRUE(rxSound.m_bPlayed);
	EXPECT_FALSE(rxSound.m_bLooped);
	EXPECT_TRUE(rxSound.m_bGivenUp);

	// A sound that cannot be made: nothing more is asked of it.
	m_xPlayed.m_bRefuse = true;
	m_rxSounds.PlayDestroyedSound(0x10, xPlace);
	EXPECT_EQ(m_xPlayed.m_axSounds.size(), 1u);

	Kelvo_ShapeSound_System::Reset();
	m_xPlayed.m_bRefuse = false;
	m_rxSounds.PlayDestroyedSound(0x10, xPlace);
	EXPECT_EQ(m_xPlayed.m_axSounds.size(), 1u) << "reset empties the registry";
}

TEST_F(Kelvo_ShapeSoundTest, PitchesSpreadOverTheirRangeFromTheSharedGenerator)
{
	m_rxSounds.AddShapeSounds({0x10, 0, 50});
	Kelvo_RandomGenerator xSame = Kelvo_Random::s_xSharedGenerator;
	f32 fLowest = 2.0f, fHighest = 0.0f;
	for (int i = 0; i < 400; ++i)
	{
		m_rxSounds.PlayDestroyedSound(0x10, Kelvo_Vector_3(0, 0, 0));
		const f32 fPitch = m_xPlayed.m_axSounds.back().m_fPitch;
		EXPECT_EQ(fPitch, 0.9f + 0.20000005f * xSame.NextUnit());
		fLowest = std::min(fLowest, fPitch);
		fHighest = std::max(fHighest, fPitch);
	}
	EXPECT_GE(fLowest, 0.9f);
	EXPECT_LT(fHighest, 1.1f);
	EXPECT_LT(fLowest, 0.91f);
	EXPECT_GT(fHighest, 1.09f);
}
} // namespace
