// The whole-picture effects: the fade's alpha frame by frame (to and from a colour, duration 0, a
// half-transparent colour), the glow's tint steps and camera levels through resets, the depth-of-field
// band following an object or kept as set, and the weather keeping its sun through resets while owning
// the fog.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_DepthOfField_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_FullScreenSFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Glow_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Weather_System.h"

namespace
{
typedef Kelvo_FullScreenSFX_System F_FullScreenSFXSystem;

class Kelvo_FullScreenSFX_SystemTest : public ::testing::Test
{
protected:
	~Kelvo_FullScreenSFX_SystemTest() override
	{
		F_FullScreenSFXSystem::Reset();
		Kelvo_DepthOfField_System::Reset();
		Kelvo_Timers::s_fGameTime = m_fSlice;
	}
	// Updates the fade over the seconds in frames of 1/10 s.
	static void Run(f32 fSeconds)
	{
		Kelvo_Timers::s_fGameTime = 0.1f;
		for (int i = 0; i < int(fSeconds * 10.0f + 0.5f); ++i)
			F_FullScreenSFXSystem::Update();
	}
	static u32 Alpha() { return F_FullScreenSFXSystem::s_uFadeColour >> 24; }

	f32 m_fSlice = Kelvo_Timers::s_fGameTime;
};
} // namespace

TEST_F(Kelvo_FullScreenSFX_SystemTest, AFadeToColourRisesToTheColoursAlphaAndHolds)
{
	// Opaque black over 2 s: 0 at the start, 128 (127.5 rounded away from 0) at 1 s, 255 from 2 s on.
	F_FullScreenSFXSystem::BeginFade(F_FullScreenSFXSystem::FADE_TO_COLOUR, 2.0f, 0xFF000000u);
	EXPECT_EQ(Alpha(), 0u);
	Run(1.0f);
	EXPECT_EQ(Alpha(), 128u);
	Run(1.0f);
	EXPECT_EQ(Alpha(), 255u);
	Run(3.0f);
	EXPECT_EQ(F_FullScreenSFXSystem::s_eFade, F_FullScreenSFXSystem::FADE_TO_COLOUR) << "held until cancelled";
	EXPECT_EQ(F_FullScreenSFXSystem::s_uFadeColour, 0xFF000000u);
	EXPECT_EQ(F_FullScreenSFXSystem::s_fRemainingFadeTime, 0.0f);

	// A colour of alpha 128 fades only to 128 and keeps its red, green and blue.
	F_FullScreenSFXSystem::BeginFade(F_FullScreenSFXSystem::FADE_TO_COLOUR, 1.0f, 0x80204060u);
	Run(0.5f);
	EXPECT_EQ(F_FullScreenSFXSystem::s_uFadeColour, 0x40204060u);
	Run(1.0f);
	EXPECT_EQ(F_FullScreenSFXSystem::s_uFadeColour, 0x80204060u);
	F_FullScreenSFXSystem::CancelFade();
	EXPECT_EQ(F_FullScreenSFXSystem::s_eFade, F_FullScreenSFXSystem::FADE_NONE);

	// Duration 0: at the colour from the first update.
	F_FullScreenSFXSystem::BeginFade(F_FullScreenSFXSystem::FADE_TO_COLOUR, 0.0f, 0xFFFFFFFFu);
	Run(0.1f);
	EXPECT_EQ(F_FullScreenSFXSystem::s_uFadeColour, 0xFFFFFFFFu);
}

TEST_F(Kelvo_FullScreenSFX_SystemTest, AFadeFromColourFallsAndEndsByItself)
{
	F_FullScreenSFXSystem::BeginFade(F_FullScreenSFXSystem::FADE_FROM_COLOUR, 2.0f, 0xFF102030u);
	EXPECT_EQ(F_FullScreenSFXSystem::s_uFadeColour, 0xFF102030u) << "starts at the colour";
	Run(0.5f);
	EXPECT_EQ(Alpha(), 191u) << "0.75 x 255 = 191.25";
	Run(1.4f);
	EXPECT_EQ(Alpha(), 13u) << "0.05 x 255 = 12.75";
	EXPECT_EQ(F_FullScreenSFXSystem::s_eFade, F_FullScreenSFXSystem::FADE_FROM_COLOUR);
	Run(0.1f);
	EXPECT_EQ(F_FullScreenSFXSystem::s_eFade, F_FullScreenSFXSystem::FADE_NONE) << "over at 2 s";
	EXPECT_EQ(Alpha(), 13u) << "nothing more that frame";

	// Duration 0 ends at the next update without ever being drawn by a frame after it.
	F_FullScreenSFXSystem::BeginFade(F_FullScreenSFXSystem::FADE_FROM_COLOUR, 0.0f, 0xFF000000u);
	Run(0.1f);
	EXPECT_EQ(F_FullScreenSFXSystem::s_eFade, F_FullScreenSFXSystem::FADE_NONE);
}

TEST_F(Kelvo_FullScreenSFX_SystemTest, GlowTintStepsAndCameraLevelsSurviveResetsAsGiven)
{
	Kelvo_Glow_System::SetGlowTint(0.5f, 0.1f, 1.0f);
	Kelvo_Glow_System::SetGlowLevel(0.25f);
	Kelvo_Glow_System::s_afCameraLevel[2] = 0.3f;
	// 127.5 rounds to 128, 25.5 to 26.
	EXPECT_FLOAT_EQ(Kelvo_Glow_System::s_afColorParams[0], 128.0f / 255.0f);
	EXPECT_FLOAT_EQ(Kelvo_Glow_System::s_afColorParams[1], 26.0f / 255.0f);
	EXPECT_FLOAT_EQ(Kelvo_Glow_System::s_afColorParams[2], 1.0f);
	F_FullScreenSFXSystem::Reset();
	EXPECT_EQ(Kelvo_Glow_System::s_afCameraLevel[2], 1.0f);
	EXPECT_EQ(Kelvo_Glow_System::s_afColorParams[3], 0.25f) << "a reset keeps the glow";
	EXPECT_FALSE(F_FullScreenSFXSystem::s_bGlowEnabled);
	EXPECT_FALSE(F_FullScreenSFXSystem::s_bMotionBlurEnabled);
	Kelvo_Glow_System::SetGlowTint(0.5f, 0.5f, 0.5f);
	Kelvo_Glow_System::SetGlowLevel(0.605f);
}

TEST_F(Kelvo_FullScreenSFX_SystemTest, TheFocusBandFollowsTheCameraOrKeepsWhatWasSet)
{
	Kelvo_DepthOfField_System::Reset();
	EXPECT_EQ(Kelvo_DepthOfField_System::s_uFollowEntity, 999u);
	EXPECT_EQ(Kelvo_DepthOfField_System::s_fCurrentSize, 4.0f);
	EXPECT_EQ(Kelvo_DepthOfField_System::s_fCurrentStrength, 0.5f);
	Kelvo_DepthOfField_System::SetNearAndFarZ(2.0f, 5.0f);
	Kelvo_DepthOfField_System::Update();
	EXPECT_EQ(Kelvo_DepthOfField_System::s_fCurrentNearZ, 2.0f) << "nothing followed: kept as set";
	EXPECT_EQ(Kelvo_DepthOfField_System::s_fCurrentFarZ, 5.0f);

	// No entity or cutscene actor with the GUID: the current camera's own place, at depth 0, so the
	// near end floors at 0 (as for anything less than the distance in front).
	Kelvo_DepthOfField_System::SetFollowEntity(12345, 1.0f, 3.0f);
	Kelvo_DepthOfField_System::Update();
	EXPECT_EQ(Kelvo_DepthOfField_System::s_fCurrentNearZ, 0.0f);
	EXPECT_NEAR(Kelvo_DepthOfField_System::s_fCurrentFarZ, 3.0f, 1e-4f);
	Kelvo_DepthOfField_System::SetFollowEntity(12345, -1.0f, -4.0f);
	Kelvo_DepthOfField_System::Update();
	EXPECT_NEAR(Kelvo_DepthOfField_System::s_fCurrentNearZ, 1.0f, 1e-4f);
	EXPECT_EQ(Kelvo_DepthOfField_System::s_fCurrentFarZ, 0.0f);
}

TEST_F(Kelvo_FullScreenSFX_SystemTest, TheWeatherKeepsItsSunThroughResetsAndResetsTheFog)
{
	Kelvo_Weather_System::s_uSunFlags = 7;
	Kelvo_Weather_System::s_fSunColourG = 0.5f;
	Kelvo_Fog::EnableGraphFog(true);
	ASSERT_NE(Kelvo_Fog::s_pxGraphFogGraph, nullptr);
	Kelvo_Weather_System::Reset();
	EXPECT_EQ(Kelvo_Weather_System::s_uSunFlags, 7u);
	EXPECT_EQ(Kelvo_Weather_System::s_fSunColourG, 0.5f);
	EXPECT_EQ(Kelvo_Fog::s_pxGraphFogGraph, nullptr) << "the fog reset with the weather";
	Kelvo_Weather_System::Initialise();
	EXPECT_EQ(Kelvo_Weather_System::s_uSunFlags, 0u);
}
