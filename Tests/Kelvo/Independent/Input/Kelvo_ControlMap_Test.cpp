// Control maps: each mapping kind traced update by update over a key the test sets, and how a
// control combines its chain.
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Tests/Support/Test_Controller.h"

namespace
{
typedef Kelvo_ControlMapping M;
typedef Kelvo_ControlMapping_HoldKey H;

struct Trace
{
	const char* m_szName;
	std::function<void(Kelvo_ControlMap&)> m_fnBuild;
	std::vector<f32> m_afKey;
	std::vector<f32> m_afExpected;
};

void ExpectValues(const std::vector<f32>& afActual, const std::vector<f32>& afExpected, const char* szName)
{
	ASSERT_EQ(afActual.size(), afExpected.size()) << szName;
	for (size_t i = 0; i < afActual.size(); ++i)
		EXPECT_NEAR(afActual[i], afExpected[i], 1e-5f) << szName << ", update " << i;
}
// A map of four controls on controller 1, over a four-key test controller.
struct ControlMapFixture : ::testing::Test
{
	void SetUp() override
	{
		m_fFrameTime = Kelvo_Timers::s_fFrameTime;
		Kelvo_Timers::s_fFrameTime = 1.0f / 60.0f;
		m_xMap.CreateMappings(4);
		m_xMap.m_uControllerIndex = 1;
	}
	void TearDown() override { Kelvo_Timers::s_fFrameTime = m_fFrameTime; }
	// Key 0 (and key 1) take the values, one update each; returns control 0 after each update.
	std::vector<f32> Run(const std::vector<f32>& afKey0, const std::vector<f32>& afKey1 = {})
	{
		std::vector<f32> afValues;
		for (size_t i = 0; i < afKey0.size(); ++i)
		{
			m_xController.m_afNext[0] = afKey0[i];
			m_xController.m_afNext[1] = i < afKey1.size() ? afKey1[i] : 0.0f;
			Kelvo_Input::Update();
			m_xMap.Update();
			afValues.push_back(m_xMap.GetValue(0));
		}
		return afValues;
	}
	// Each trace on control 0 alone, from idle.
	template <size_t N> void RunTraces(const Trace (&axTraces)[N])
	{
		for (const Trace& rxTrace : axTraces)
		{
			m_xMap.DeleteMapping(0);
			m_xMap.ResetValues();
			rxTrace.m_fnBuild(m_xMap);
			ExpectValues(Run(rxTrace.m_afKey), rxTrace.m_afExpected, rxTrace.m_szName);
		}
	}
	Test_Controller m_xController{1, 4};
	Kelvo_ControlMap m_xMap;
	f32 m_fFrameTime = 0.0f;
};

} // namespace

// Key 0 of the map's controller, value by value; the expected control 0 after each update.
TEST_F(ControlMapFixture, KeyAndTapMappingsTraced)
{
	const std::vector<f32> afPresses = {0.0f, 1.0f, 1.0f, 0.6f, 0.4f, 0.0f, 1.0f, 0.0f};
	const Trace axTraces[] = {
		{"key on press", [](Kelvo_ControlMap& m) { m.AddKeyMapping(0, 0, M::ON_PRESS, 1.0f); }, afPresses, afPresses},
		{"key on release", [](Kelvo_ControlMap& m) { m.AddKeyMapping(0, 0, M::ON_RELEASE, 1.0f); }, afPresses,
			{1.0f, 0.0f, 0.0f, 0.4f, 0.6f, 1.0f, 0.0f, 1.0f}},
		{"key on debounced press", [](Kelvo_ControlMap& m) { m.AddKeyMapping(0, 0, M::ON_DEBOUNCED_PRESS, 1.0f); },
			afPresses, {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}},
		{"key on debounced press, crossing 0.5", [](Kelvo_ControlMap& m) { m.AddKeyMapping(0, 0, M::ON_DEBOUNCED_PRESS, 1.0f); },
			{0.4f, 0.6f, 0.6f}, {0.0f, 0.6f, 0.0f}},
		{"key on debounced release", [](Kelvo_ControlMap& m) { m.AddKeyMapping(0, 0, M::ON_DEBOUNCED_RELEASE, 1.0f); },
			afPresses, {0.0f, 0.0f, 0.0f, 0.0f, 0.6f, 0.0f, 0.0f, 1.0f}},
		{"key of an unknown hold type", [](Kelvo_ControlMap& m) { m.AddKeyMapping(0, 0, M::MAX_KEY_HOLD_TYPES, 1.0f); },
			afPresses, std::vector<f32>(8, 0.0f)},
		{"key out of range", [](Kelvo_ControlMap& m) { m.AddKeyMapping(0, -1, M::ON_RELEASE, 1.0f); }, {1.0f, 0.0f},
			{1.0f, 1.0f}},
		// Single taps reported on release: a press of 3 updates counts 3 frame times (0.05 s).
		{"tap within 0.06 s", [](Kelvo_ControlMap& m) { m.AddTapKeyMapping(0, 0, 0.06f, 1.0f); },
			{0.0f, 1.0f, 1.0f, 0.6f, 0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}},
		{"tap held too long", [](Kelvo_ControlMap& m) { m.AddTapKeyMapping(0, 0, 0.04f, 1.0f); },
			{1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}},
		{"tap: 0.5 is not down", [](Kelvo_ControlMap& m) { m.AddTapKeyMapping(0, 0, 1.0f, 1.0f); },
			{0.5f, 0.0f, 0.51f, 0.5f}, {0.0f, 0.0f, 0.0f, 1.0f}},
		{"tap scaled", [](Kelvo_ControlMap& m) { m.AddTapKeyMapping(0, 0, 1.0f, -2.0f); }, {1.0f, 0.0f, 0.0f},
			{0.0f, -2.0f, 0.0f}},
	};
	RunTraces(axTraces);
}

TEST_F(ControlMapFixture, HoldKeyMappingsTraced)
{
	// Minimum 0.05 s = 3 updates at 1/60 s (the third reaches it).
	const std::vector<f32> afHold = {0.8f, 0.8f, 0.8f, 0.8f, 0.0f, 0.0f};
	const Trace axTraces[] = {
		{"no ramping, on press", [](Kelvo_ControlMap& m) { m.AddHoldKeyMapping(0, 0, 0.05f, 1.0f, H::NO_RAMPING, M::ON_PRESS); },
			afHold, {0.0f, 0.0f, 0.8f, 0.8f, 0.0f, 0.0f}},
		{"linear, on press", [](Kelvo_ControlMap& m) { m.AddHoldKeyMapping(0, 0, 0.05f, 1.0f, H::LINEAR_RAMPING, M::ON_PRESS); },
			afHold, {1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f, 0.0f, 0.0f}},
		{"key-scaled linear, on press",
			[](Kelvo_ControlMap& m) { m.AddHoldKeyMapping(0, 0, 0.05f, 1.0f, H::KEY_SCALED_LINEAR_RAMPING, M::ON_PRESS); },
			afHold, {0.8f / 3.0f, 1.6f / 3.0f, 0.8f, 0.8f, 0.0f, 0.0f}},
		{"linear, on release", [](Kelvo_ControlMap& m) { m.AddHoldKeyMapping(0, 0, 0.05f, 1.0f, H::LINEAR_RAMPING, M::ON_RELEASE); },
			afHold, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f}},
		// The level reached is reported once, in the update of the release.
		{"linear, on debounced release, released early",
			[](Kelvo_ControlMap& m) { m.AddHoldKeyMapping(0, 0, 0.05f, 1.0f, H::LINEAR_RAMPING, M::ON_DEBOUNCED_RELEASE); },
			{0.8f, 0.8f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f / 3.0f, 0.0f}},
		// Kept as it stands: held, the value alternates between 0.0 and the held value.
		{"no ramping, on debounced press",
			[](Kelvo_ControlMap& m) { m.AddHoldKeyMapping(0, 0, 0.0f, 1.0f, H::NO_RAMPING, M::ON_DEBOUNCED_PRESS); },
			afHold, {0.8f, 0.0f, 0.8f, 0.0f, 0.0f, 0.0f}},
		{"unknown ramp type", [](Kelvo_ControlMap& m) { m.AddHoldKeyMapping(0, 0, 0.0f, 1.0f, H::MAX_RAMP_TYPES, M::ON_PRESS); },
			afHold, std::vector<f32>(6, 0.0f)},
	};
	RunTraces(axTraces);
}

// A press of 10 updates (1/6 s) is a tap of at most 0.25 s; one of 20 (1/3 s) is not.
TEST_F(ControlMapFixture, TapOfTenUpdatesCountsAndOfTwentyDoesNot)
{
	m_xMap.AddTapKeyMapping(0, 0, 0.25f, 1.0f);
	for (int iUpdates : {10, 20})
	{
		std::vector<f32> afKey(iUpdates, 1.0f);
		afKey.push_back(0.0f);
		std::vector<f32> afExpected(iUpdates + 1, 0.0f);
		afExpected.back() = iUpdates == 10 ? 1.0f : 0.0f;
		ExpectValues(Run(afKey), afExpected, iUpdates == 10 ? "10 updates" : "20 updates");
	}
}

// Button 1 held for two seconds at 60 updates a second: the debug-variable menu's opening control.
TEST_F(ControlMapFixture, LinearHoldReachesHalfAfterOneSecondAndFullAtTwo)
{
	m_xMap.AddHoldKeyMapping(0, 0, 2.0f, 1.0f, H::LINEAR_RAMPING, M::ON_PRESS);
	m_xMap.AddHoldKeyMapping(1, 0, 2.0f, 1.0f, H::NO_RAMPING, M::ON_PRESS);
	const std::vector<f32> afValues = Run(std::vector<f32>(121, 1.0f));
	EXPECT_NEAR(afValues[59], 0.5f, 1e-4f);
	EXPECT_NEAR(afValues[118], 119.0f / 120.0f, 1e-4f);
	EXPECT_EQ(afValues[120], 1.0f);
	EXPECT_EQ(m_xMap.GetValue(1), 1.0f);
	Run({0.0f});
	EXPECT_EQ(m_xMap.GetValue(1), 0.0f);
}

TEST_F(ControlMapFixture, AxisMappingsTraced)
{
	const Trace axTraces[] = {
		{"unsmoothed", [](Kelvo_ControlMap& m) { m.AddAxisMapping(0, 0, 1, 1.0f, 0.0f, 0.0f, KELVO_CONTROLMAPPING_AXIS_MASK_ALL); },
			{0.5f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.0f}},
		// Rises at once, falls by frame time / 0.5 = 1/30 of the remaining distance per update.
		{"decay only", [](Kelvo_ControlMap& m) { m.AddAxisMapping(0, 0, 1, 1.0f, 0.0f, 0.5f, KELVO_CONTROLMAPPING_AXIS_MASK_ALL); },
			{1.0f, 0.0f, 0.0f}, {1.0f, 29.0f / 30.0f, (29.0f / 30.0f) * (29.0f / 30.0f)}},
		// A negative decay time takes the response time: 1/6 of the distance each way.
		{"response 0.1, decay as response",
			[](Kelvo_ControlMap& m) { m.AddAxisMapping(0, 0, 1, 1.0f, 0.1f, -1.0f, KELVO_CONTROLMAPPING_AXIS_MASK_ALL); },
			{1.0f, 1.0f, 0.0f}, {1.0f / 6.0f, 1.0f / 6.0f + (5.0f / 6.0f) / 6.0f, (1.0f / 6.0f + (5.0f / 6.0f) / 6.0f) * 5.0f / 6.0f}},
		{"scaled", [](Kelvo_ControlMap& m) { m.AddAxisMapping(0, 0, 1, -0.5f, 0.0f, 0.0f, KELVO_CONTROLMAPPING_AXIS_MASK_ALL); },
			{1.0f}, {-0.5f}},
	};
	RunTraces(axTraces);
	// The negative key moves the axis the other way.
	m_xMap.DeleteMapping(0);
	m_xMap.AddAxisMapping(0, 0, 1, 1.0f, 0.0f, 0.0f, KELVO_CONTROLMAPPING_AXIS_MASK_ALL);
	ExpectValues(Run({0.25f, 0.0f}, {1.0f, 0.5f}), {-0.75f, -0.5f}, "two halves");
}

// At the 5 fps floor (0.2 s frames) a 0.05 s time constant would step four times the distance and
// swing about the target; the step stops at the target.
TEST_F(ControlMapFixture, AxisSmoothingNeverOvershootsALongFrame)
{
	Kelvo_Timers::s_fFrameTime = 0.2f;
	m_xMap.AddAxisMapping(0, 0, 1, 1.0f, 0.05f, 0.05f, KELVO_CONTROLMAPPING_AXIS_MASK_ALL);
	ExpectValues(Run({1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}), {1.0f, 1.0f, 0.0f, 0.0f}, "5 fps");
}

TEST_F(ControlMapFixture, AChainCombinesTheStrongestPushEachWay)
{
	struct Case
	{
		f32 m_fFirst, m_fSecond, m_fExpected;
	};
	const Case axCases[] = {{0.3f, 0.8f, 0.8f}, {-0.4f, 0.8f, 0.4f}, {-0.4f, -0.9f, -0.9f}, {-1.0f, 1.0f, 0.0f}};
	for (const Case& rxCase : axCases)
	{
		m_xMap.DeleteMapping(0);
		m_xMap.AddKeyMapping(0, 0, M::ON_PRESS, rxCase.m_fFirst);
		m_xMap.AddKeyMapping(0, 1, M::ON_PRESS, rxCase.m_fSecond);
		m_xMap.m_pfScales[0] = 2.0f;
		Run({1.0f}, {1.0f});
		EXPECT_NEAR(m_xMap.GetValue(0), 2.0f * rxCase.m_fExpected, 1e-6f) << rxCase.m_fFirst << " " << rxCase.m_fSecond;
	}
	EXPECT_EQ(m_xMap.GetValue(1), 0.0f); // no mappings
	EXPECT_EQ(m_xMap.GetValue(4), 0.0f); // no such control
	EXPECT_EQ(m_xMap.m_ppxMappings[0]->m_pxNextMapping->m_pxOwner, &m_xMap);
}

// Every mapping of a chain updates every time, whatever the others give: the tap still sees its
// release although the key mapping above it is stronger.
TEST_F(ControlMapFixture, EveryMappingOfAChainAdvancesEveryUpdate)
{
	m_xMap.AddKeyMapping(0, 1, M::ON_PRESS, 5.0f);
	m_xMap.AddTapKeyMapping(0, 0, 1.0f, 1.0f);
	ExpectValues(Run({1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}), {5.0f, 5.0f, 0.0f}, "covered");
	ExpectValues(Run({1.0f, 0.0f}, {0.0f, 0.0f}), {0.0f, 1.0f}, "uncovered");
}

TEST_F(ControlMapFixture, ResetValuesReturnsEveryMappingToIdle)
{
	m_xMap.AddKeyMapping(0, 0, M::ON_DEBOUNCED_PRESS, 1.0f);
	m_xMap.AddAxisMapping(1, 0, 1, 1.0f, 0.0f, 1.0f, KELVO_CONTROLMAPPING_AXIS_MASK_ALL);
	m_xMap.AddHoldKeyMapping(2, 0, 1.0f, 1.0f, H::LINEAR_RAMPING, M::ON_PRESS);
	Run({1.0f, 1.0f});
	EXPECT_GT(m_xMap.GetValue(1), 0.0f);
	m_xMap.ResetValues();
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(m_xMap.GetValue(i), 0.0f);
	EXPECT_EQ(m_xMap.m_ppxMappings[2]->GetHUDValue(), 0.0f);
	// The held key goes down afresh, and the hold starts over.
	Run({1.0f});
	EXPECT_EQ(m_xMap.GetValue(0), 1.0f);
	EXPECT_NEAR(m_xMap.GetValue(2), 1.0f / 60.0f, 1e-6f);
	EXPECT_NEAR(m_xMap.m_ppxMappings[2]->GetHUDValue(), 1.0f / 60.0f, 1e-6f);
}

TEST_F(ControlMapFixture, CreateDeleteAndRebuild)
{
	m_xMap.CreateMappings(9); // ignored: the map has its controls
	EXPECT_EQ(m_xMap.m_uNumberOfMappings, 4u);
	m_xMap.AddKeyMapping(3, 0, M::ON_PRESS, 1.0f);
	m_xMap.AddKeyMapping(3, 0, M::ON_PRESS, 1.0f);
	m_xMap.DeleteMapping(3);
	EXPECT_EQ(m_xMap.m_ppxMappings[3], nullptr);
	m_xMap.DeleteMappings();
	EXPECT_EQ(m_xMap.m_uNumberOfMappings, 0u);
	m_xMap.Update(); // nothing to update
	m_xMap.ResetValues();
	EXPECT_EQ(m_xMap.GetValue(0), 0.0f);
	m_xMap.CreateMappings(2);
	m_xMap.AddKeyMapping(1, 0, M::ON_PRESS, 1.0f);
	EXPECT_EQ(m_xMap.m_pfScales[1], 1.0f);
	Run({0.5f});
	EXPECT_EQ(m_xMap.GetValue(1), 0.5f);
}
