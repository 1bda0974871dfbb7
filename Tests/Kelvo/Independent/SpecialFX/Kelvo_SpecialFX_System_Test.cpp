// The effects' front in its fixed orders: start-up with the sphere first and the hooks last, reset
// and shutdown with the hooks first and the particles last, the frame's update, the 3D render with the
// fog only when both its switch and the fog are on, the 2D effects with the fade first and the
// subtitles last, and the three passes of the drawn frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Sphere_Generator.h"
#include "Tests/Support/Test_StepRecorder.h"

namespace
{
typedef std::vector<std::string> Steps;

Steps Recorded(void (*pfnEntry)()) { return Test_RecordSteps(Kelvo_SpecialFX_System::SetStepObserver, pfnEntry); }

Steps ShutdownOrder(const char* szCall)
{
	Steps axSteps = {"Kelvo_SpecialFX_System::Project_", "Kelvo_SpecialFX_System::Platform_", "Kelvo_DepthOfField_System::",
					 "Kelvo_FullScreenSFX_System::",	 "Kelvo_Beam_System::",				   "Kelvo_Weather_System::",
					 "Kelvo_Skybox::",					 "Kelvo_Corona_System::",			   "Kelvo_Decal_System::",
					 "Kelvo_Shard_System::",			 "Kelvo_PFX_System::"};
	for (std::string& rxStep : axSteps)
		rxStep += szCall;
	return axSteps;
}
} // namespace

TEST(Kelvo_SpecialFX_System, StartUpResetAndShutdownRunTheirOrders)
{
	EXPECT_EQ(Recorded(Kelvo_SpecialFX_System::Shutdown), ShutdownOrder("Shutdown"));
	SphereVertex[37].z = 5.0f;
	EXPECT_EQ(Recorded(Kelvo_SpecialFX_System::Initialise),
			  (Steps{"Generate_Sphere", "Kelvo_Shard_System::Initialise", "Kelvo_Decal_System::Initialise", "Kelvo_Corona_System::Initialise",
					 "Kelvo_Skybox::Initialise", "Kelvo_Weather_System::Initialise", "Kelvo_PFX_System::Initialise",
					 "Kelvo_PerlinNoise_System::Initialise", "Kelvo_Beam_System::Initialise", "Kelvo_FullScreenSFX_System::Initialise",
					 "Kelvo_DepthOfField_System::Initialise", "Kelvo_SpecialFX_System::Platform_Initialise",
					 "Kelvo_SpecialFX_System::Project_Initialise"}));
	EXPECT_EQ(SphereVertex[37].z, -1.0f) << "the sphere is built";
	EXPECT_EQ(Recorded(Kelvo_SpecialFX_System::Reset), ShutdownOrder("Reset"));
	EXPECT_EQ(Recorded(Kelvo_SpecialFX_System::Update),
			  (Steps{"Kelvo_Shard_System::Update", "Kelvo_Weather_System::Update", "Kelvo_Beam_System::Update", "Kelvo_PFX_System::Update",
					 "Kelvo_FullScreenSFX_System::Update", "Kelvo_DepthOfField_System::Update", "Kelvo_SpecialFX_System::Platform_Update",
					 "Kelvo_SpecialFX_System::Project_Update"}));
}

TEST(Kelvo_SpecialFX_System, TheRenderPassesRunTheirOrdersWithTheFogOnlyWhenBothSwitchesAreOn)
{
	const bool bSwitch = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_FOG], bFog = Kelvo_Fog::s_bFogIsEnabled;
	const Steps axAfterFog = {"Kelvo_Shard_System::Render",
							  "Kelvo_Corona_System::Render",
							  "Kelvo_Beam_System::Render",
							  "Kelvo_SpecialFX_System::Platform_Render",
							  "Kelvo_PFX_System::Render(KELVO_PFX_RENDER_NORMAL)",
							  "Kelvo_PFX_System::RenderHeatHaze",
							  "Kelvo_SpecialFX_System::Project_RenderLate",
							  "Kelvo_DepthOfField_System::Render",
							  "Kelvo_FullScreenSFX_System::Render_Early",
							  "Kelvo_Weather_System::Render",
							  "Kelvo_FullScreenSFX_System::Render_Late"};
	// The switch and the fog: only both on draw the fog, right after the game's hook.
	const struct
	{
		bool m_bSwitch, m_bFog;
	} axCases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
	for (const auto& c : axCases)
	{
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_FOG] = c.m_bSwitch;
		Kelvo_Fog::s_bFogIsEnabled = c.m_bFog;
		Steps axWanted = {"Kelvo_SpecialFX_System::Project_Render"};
		if (c.m_bSwitch && c.m_bFog)
			axWanted.push_back("Kelvo_Fog::Platform_Render");
		axWanted.insert(axWanted.end(), axAfterFog.begin(), axAfterFog.end());
		EXPECT_EQ(Recorded(Kelvo_SpecialFX_System::Render), axWanted) << c.m_bSwitch << c.m_bFog;
	}
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_FOG] = bSwitch;
	Kelvo_Fog::s_bFogIsEnabled = bFog;

	// No cutscene holds the camera: no bars, the fade first and the subtitles last.
	EXPECT_EQ(Recorded(Kelvo_SpecialFX_System::Render2DEffects),
			  (Steps{"Kelvo_FullScreenSFX_System::Render2DEffects", "Kelvo_Cutscene_System::TraverseCurrentCutscenes(RenderSubtitles_Callback)",
					 "Kelvo_Dialogue_System::RenderSubtitles"}));
	EXPECT_EQ(Recorded(Kelvo_SpecialFX_System::RenderDecals), Steps{"Kelvo_Decal_System::Render"});
	EXPECT_EQ(Recorded(Kelvo_SpecialFX_System::RenderProjectEffects), Steps{"Kelvo_PFX_System::Render(KELVO_PFX_RENDER_PROJECT)"});
	EXPECT_EQ(Recorded(Kelvo_SpecialFX_System::RenderSkyboxEffects),
			  (Steps{"Kelvo_PFX_System::Render(KELVO_PFX_RENDER_SKYBOX)", "Kelvo_PFX_System::RenderHeatHaze"}));
}
