// Line identifiers and the outline word: the counter shared by animations and particle effects, and
// the flag calls on an animation's word.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"

namespace
{
// Checks how line identifiers are handed out and how they share a word with an animation's flags.
// The counter and the animation's initialise callback are static, so the fixture saves both,
// points the callback at GenerateUniqueLineID and restores them afterwards. Constructing an
// animation therefore already takes an identifier, which is why the tests set the counter first.
class Vand_SpecialFXTest : public ::testing::Test
{
protected:
	Vand_SpecialFXTest() : m_uCounter(Vand_SpecialFX::s_uDynamicIDCounter), m_pfnCallback(Kelvo_Animation::s_pfnProjectInitialiseCallback)
	{
		Kelvo_Animation::s_pfnProjectInitialiseCallback = Vand_SpecialFX::GenerateUniqueLineID;
	}
	~Vand_SpecialFXTest() override
	{
		Vand_SpecialFX::s_uDynamicIDCounter = m_uCounter;
		Kelvo_Animation::s_pfnProjectInitialiseCallback = m_pfnCallback;
	}
	u32 m_uCounter;
	void (*m_pfnCallback)(Kelvo_Animation*);
};

TEST_F(Vand_SpecialFXTest, IdentifiersRunFrom1To255ThenStartAgainAt1)
{
	Vand_SpecialFX::s_uDynamicIDCounter = 1;
	Kelvo_Animation xModel(0u);
	EXPECT_EQ(Vand_SpecialFX::GetLineID(&xModel), 1u) << "the animation's initialisation took the first";
	// The constructor took 1, so these 254 calls end on 255.
	for (u32 i = 2; i <= 255; ++i)
		Vand_SpecialFX::GenerateUniqueLineID(&xModel);
	EXPECT_EQ(Vand_SpecialFX::GetOutlineWord(&xModel), 255u) << "the 255th";
	// The count goes from 255 back to 1, passing over 0.
	Vand_SpecialFX::GenerateUniqueLineID(&xModel);
	EXPECT_EQ(Vand_SpecialFX::GetOutlineWord(&xModel), 1u) << "the 256th";
}

TEST_F(Vand_SpecialFXTest, AnimationsAndParticleEffectsShareTheCounter)
{
	Vand_SpecialFX::s_uDynamicIDCounter = 7;
	Kelvo_Animation xModel(0u);
	EXPECT_EQ(Vand_SpecialFX::GetLineID(&xModel), 7u);
	// The animation took 7, so the effect gets 8, held in bits 8 to 15 with 1 below: 0x801.
	EXPECT_EQ(Vand_SpecialFX::GetUniqueLineIDForPFX(), (8u << 8) | 1);
	Vand_SpecialFX::s_uDynamicIDCounter = 255;
	EXPECT_EQ(Vand_SpecialFX::GetUniqueLineIDForPFX(), (255u << 8) | 1);
	Kelvo_Animation xNext(0u);
	EXPECT_EQ(Vand_SpecialFX::GetLineID(&xNext), 1u);
}

TEST_F(Vand_SpecialFXTest, TheOutlineWordKeepsItsFlagsUntilAnIdentifierReplacesIt)
{
	Vand_SpecialFX::s_uDynamicIDCounter = 9;
	// Built from left to right, xModel takes 9 and xAttached 10, which is why the new identifier
	// at the end is 11.
	Kelvo_Animation xModel(0u), xAttached(0u);
	Vand_SpecialFX::SetAnimationProjectFlag(&xModel, Vand_SpecialFX::kuFlagGlow, true);
	Vand_SpecialFX::SetAnimationProjectFlag(&xModel, 0x400 | 0x10000, true);
	// The parts add up to 0x10509, and the line identifier is only its low byte, 9.
	EXPECT_EQ(Vand_SpecialFX::GetOutlineWord(&xModel), 9u | 0x100 | 0x400 | 0x10000);
	EXPECT_EQ(Vand_SpecialFX::GetLineID(&xModel), 9u);
	EXPECT_TRUE(Vand_SpecialFX::GetAnimationProjectFlag(&xModel, Vand_SpecialFX::kuFlagGlow | Vand_SpecialFX::kuFlagFade))
		<< "any of the bits";
	EXPECT_FALSE(Vand_SpecialFX::GetAnimationProjectFlag(&xModel, Vand_SpecialFX::kuFlagFade));
	// Attached models share the whole word, flags and the bits above them included.
	Vand_SpecialFX::CopyLineID(&xAttached, &xModel);
	EXPECT_EQ(Vand_SpecialFX::GetOutlineWord(&xAttached), Vand_SpecialFX::GetOutlineWord(&xModel));
	Vand_SpecialFX::SetAnimationProjectFlag(&xModel, Vand_SpecialFX::kuFlagGlow, false);
	EXPECT_EQ(Vand_SpecialFX::GetOutlineWord(&xModel), 9u | 0x400 | 0x10000) << "only the glow cleared";
	// Glow is set again so that the new identifier has it to clear, along with 0x400 and 0x10000.
	Vand_SpecialFX::SetAnimationProjectFlag(&xModel, Vand_SpecialFX::kuFlagGlow, true);
	Vand_SpecialFX::GenerateUniqueLineID(&xModel);
	EXPECT_EQ(Vand_SpecialFX::GetOutlineWord(&xModel), 11u) << "a new identifier clears every flag";
}
} // namespace
