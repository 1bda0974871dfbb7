// The remote and nunchuk as a controller, driven by scripted input frame by frame: buttons, stick
// and tilt values, and the gesture keys each scripted movement sets, frame by frame.
#include "Kelvo/Wii/Input/Kelvo_Wii_Controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Host/KPAD/Host_KPAD.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"
#include "Kelvo/Wii/Input/Kelvo_Wii_Input.h"
#include "Tests/Support/Test_RemoteInput.h"

namespace
{
typedef std::map<u32, std::set<u32>> GestureTrace;

// The gesture keys (12 to 39) of controller 0 that read 1.0, by frame; quiet frames are left out.
GestureTrace RunGestures(const char* szScript, u32 uFrames)
{
	Test_RemoteInput xInput(szScript);
	GestureTrace xTrace;
	for (u32 uFrame = 0; uFrame < uFrames; ++uFrame)
	{
		xInput.Frame();
		for (u32 uKey = KELVO_WII_KEY_REMOTE_FLICK_X_POS; uKey < KELVO_WII_KEY_STICK_Y_POS; ++uKey)
		{
			if (uKey != KELVO_WII_KEY_HOME && Kelvo_Input::GetKeyValue(0, uKey) != 0.0f)
			{
				EXPECT_EQ(Kelvo_Input::GetKeyValue(0, uKey), 1.0f);
				xTrace[uFrame].insert(uKey);
			}
		}
	}
	return xTrace;
}

std::string Describe(const GestureTrace& xTrace)
{
	std::string s;
	for (const auto& [uFrame, xKeys] : xTrace)
	{
		s += "frame " + std::to_string(uFrame) + ":";
		for (u32 uKey : xKeys)
			s += " " + std::to_string(uKey);
		s += "\n";
	}
	return s;
}

struct GestureCase
{
	const char* m_szName;
	const char* m_szScript;
	u32 m_uFrames;
	GestureTrace m_xExpected;
};

// Swinging between 0 and 2 g along x (SETTING "acc", "nacc" or both): a spike at every even frame
// from 2 to 6.
#define SWING_X(A, B)                                                                                                 \
	"1 0 " A "=2,-1,0 " B "=2,-1,0\n2 0 " A "=0,-1,0 " B "=0,-1,0\n3 0 " A "=2,-1,0 " B "=2,-1,0\n4 0 " A       \
	"=0,-1,0 " B "=0,-1,0\n5 0 " A "=2,-1,0 " B "=2,-1,0\n6 0 " A "=0,-1,0 " B "=0,-1,0\n"

const GestureCase s_axGestures[] = {
	// Swung to 2.5 g along z and back: the flick shows when the swing reverses, not during it.
	{"flick along z", "0 0 on\n3 0 acc=0,-1,2.5\n4 0 acc=0,-1,0\n", 20, {{4, {16, 25}}}},
	// A swing that stops dead (gradient back to exactly 0) keeps the detectors armed until the
	// gradient first turns.
	{"flick held, then reversed", "0 0 on\n3 0 acc=0,-1,2.5\n7 0 acc=0,-1,2\n", 20, {{7, {16, 25}}}},
	// Four spikes close together: a remote shake with the fourth. Each spike is an x flick, and all
	// are X+ (armed by a rising gradient), so no left-right pumping.
	{"remote shake", "0 0 on\n" SWING_X("acc", "acc") "7 0 acc=2,-1,0\n8 0 acc=0,-1,0\n", 40,
		{{2, {12}}, {4, {12}}, {6, {12}}, {8, {12, 27}}}},
	// Three spikes, then a pause that empties the shake timer: the fourth spike starts a new count.
	{"remote shake broken by a pause", "0 0 on\n" SWING_X("acc", "acc") "29 0 acc=2,-1,0\n30 0 acc=0,-1,0\n", 40,
		{{2, {12}}, {4, {12}}, {6, {12}}, {30, {12}}}},
	// Spikes 12 frames (0.2 s) apart: the 0.5 s timer drains once per quiet axis, three times a
	// frame, so it is empty before each next spike and no shake builds up.
	{"remote spikes 0.2 s apart",
		"0 0 on\n1 0 acc=2,-1,0\n2 0 acc=0,-1,0\n13 0 acc=2,-1,0\n14 0 acc=0,-1,0\n25 0 acc=2,-1,0\n26 0 "
		"acc=0,-1,0\n37 0 acc=2,-1,0\n38 0 acc=0,-1,0\n",
		40, {{2, {12}}, {14, {12}}, {26, {12}}, {38, {12}}}},
	// Both hands: a shake of both at two spikes each, then a second's silence for every shake key.
	{"shake of both", "0 0 on\n" SWING_X("acc", "nacc") "7 0 acc=2,-1,0 nacc=2,-1,0\n8 0 acc=0,-1,0 nacc=0,-1,0\n",
		80, {{2, {12, 18}}, {4, {12, 18, 29}}, {6, {12, 18}}, {8, {12, 18}}}},
	// Weightless remote (gravity would arm the y detectors at the first sample): X+, Y+, X-, Y-, X+
	// spikes two frames apart draw a clockwise circle, and X+, X-, X+ is left-right pumping.
	{"clockwise circle",
		"0 0 acc=0,0,0\n1 0 acc=1,0,0\n2 0 acc=0,0,0\n3 0 acc=0,1,0\n4 0 acc=0,0,0\n5 0 acc=-1,0,0\n6 0 "
		"acc=0,0,0\n7 0 acc=0,-1,0\n8 0 acc=0,0,0\n9 0 acc=1,0,0\n10 0 acc=0,0,0\n",
		20, {{10, {34, 36}}}},
	{"anticlockwise circle",
		"0 0 acc=0,0,0\n1 0 acc=1,0,0\n2 0 acc=0,0,0\n3 0 acc=0,-1,0\n4 0 acc=0,0,0\n5 0 acc=-1,0,0\n6 0 "
		"acc=0,0,0\n7 0 acc=0,1,0\n8 0 acc=0,0,0\n9 0 acc=1,0,0\n10 0 acc=0,0,0\n",
		20, {{10, {34, 37}}}},
	// A Z+ spike between the circle's steps is ignored, not a reset.
	{"clockwise circle with a stray spike",
		"0 0 acc=0,0,0\n1 0 acc=1,0,0\n2 0 acc=0,0,0\n3 0 acc=0,1,0\n4 0 acc=0,0,0\n5 0 acc=0,0,1\n6 0 "
		"acc=0,0,0\n7 0 acc=-1,0,0\n8 0 acc=0,0,0\n9 0 acc=0,-1,0\n10 0 acc=0,0,0\n11 0 acc=1,0,0\n12 0 acc=0,0,0\n",
		20, {{12, {34, 36}}}},
	{"remote in-out", "0 0 acc=0,0,0\n1 0 acc=0,0,1\n2 0 acc=0,0,0\n3 0 acc=0,0,-1\n4 0 acc=0,0,0\n5 0 acc=0,0,1\n6 0 acc=0,0,0\n",
		20, {{6, {30}}}},
	{"nunchuk in-out",
		"0 0 nacc=0,0,0\n1 0 nacc=0,0,1\n2 0 nacc=0,0,0\n3 0 nacc=0,0,-1\n4 0 nacc=0,0,0\n5 0 nacc=0,0,1\n6 0 nacc=0,0,0\n",
		20, {{6, {31}}}},
	// Z+ at frame 2, then nothing for over 0.5 s: the count lapses, and Z-, Z+, Z- from frame 40 on
	// make a fresh in-out.
	{"in-out after a lapse",
		"0 0 acc=0,0,0\n1 0 acc=0,0,1\n2 0 acc=0,0,0\n39 0 acc=0,0,-1\n40 0 acc=0,0,0\n41 0 acc=0,0,1\n42 0 "
		"acc=0,0,0\n43 0 acc=0,0,-1\n44 0 acc=0,0,0\n",
		50, {{44, {30}}}},
};
} // namespace

TEST(Kelvo_Wii_Controller, ScriptedMovementsSetTheirGestureKeysFrameByFrame)
{
	for (const GestureCase& rxCase : s_axGestures)
	{
		const GestureTrace xTrace = RunGestures(rxCase.m_szScript, rxCase.m_uFrames);
		EXPECT_EQ(Describe(xTrace), Describe(rxCase.m_xExpected)) << rxCase.m_szName;
	}
}

// Buttons, the stick's half-axes, and the tilts of the four-sample averages as the ring fills:
// remote x at -0.6 g (dead zone: -0.5556, tilt of -x clamped to 1.0 once the ring is full),
// nunchuk z at 0.3 g.
TEST(Kelvo_Wii_Controller, ButtonsStickAndTiltFrameByFrame)
{
	Test_RemoteInput xInput("0 2 buttons=A,B,C,Z,UP,DOWN,LEFT,RIGHT,PLUS,MINUS,1,2,HOME stick=0,-0.6 "
							"acc=-0.6,-0.8,0 nacc=0,-1,0.3\n");
	const f32 afRemoteTiltX[] = {0.05f / 0.9f * 2.0f, 0.2f / 0.9f * 2.0f, 0.35f / 0.9f * 2.0f, 1.0f, 1.0f};
	const f32 afNunchuckTiltZ[] = {0.0f, 0.05f / 0.9f * 2.0f, 0.125f / 0.9f * 2.0f, 0.2f / 0.9f * 2.0f, 0.2f / 0.9f * 2.0f};
	for (u32 uFrame = 0; uFrame < 5; ++uFrame)
	{
		xInput.Frame();
		for (u32 uKey : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 24})
			EXPECT_EQ(Kelvo_Input::GetKeyValue(2, uKey), 1.0f) << uKey;
		EXPECT_EQ(Kelvo_Input::GetKeyValue(2, KELVO_WII_KEY_STICK_Y_POS), 0.0f);
		EXPECT_FLOAT_EQ(Kelvo_Input::GetKeyValue(2, KELVO_WII_KEY_STICK_Y_NEG), 0.6f);
		EXPECT_EQ(Kelvo_Input::GetKeyValue(2, KELVO_WII_KEY_STICK_X_POS), 0.0f);
		EXPECT_EQ(Kelvo_Input::GetKeyValue(2, KELVO_WII_KEY_STICK_X_NEG), 0.0f);
		EXPECT_NEAR(Kelvo_Input::GetKeyValue(2, KELVO_WII_KEY_REMOTE_TILT_X_POS), afRemoteTiltX[uFrame], 1e-5f) << uFrame;
		EXPECT_EQ(Kelvo_Input::GetKeyValue(2, KELVO_WII_KEY_REMOTE_TILT_X_NEG), 0.0f);
		EXPECT_EQ(Kelvo_Input::GetKeyValue(2, KELVO_WII_KEY_REMOTE_TILT_Z_POS), 0.0f);
		EXPECT_EQ(Kelvo_Input::GetKeyValue(2, KELVO_WII_KEY_REMOTE_TILT_Z_NEG), 0.0f);
		EXPECT_NEAR(Kelvo_Input::GetKeyValue(2, KELVO_WII_KEY_NUNCHUCK_TILT_Z_POS), afNunchuckTiltZ[uFrame], 1e-5f) << uFrame;
		EXPECT_EQ(Kelvo_Input::GetKeyValue(2, KELVO_WII_KEY_NUNCHUCK_TILT_X_POS), 0.0f);
		for (u32 uController : {0, 1, 3})
			EXPECT_FALSE(Kelvo_Input::IsKeyPressed(uController, KELVO_WII_KEY_A)) << uController;
	}
}

// While the HOME-button menu is open every key reads 0.0 and the gestures stand still: the ring
// keeps its samples from before, so the first gradient afterwards spans the pause.
TEST(Kelvo_Wii_Controller, TheOpenHomeButtonMenuSilencesEveryKey)
{
	Test_RemoteInput xInput("0 0 buttons=A acc=0,-1,0\n3 0 acc=0,-1,1.5\n");
	xInput.Frame();
	EXPECT_EQ(Kelvo_Input::GetKeyValue(0, KELVO_WII_KEY_A), 1.0f);
	Kelvo_Wii_HomeButtonMenu::m_uState = Kelvo_Wii_HomeButtonMenu::STATE_OPEN;
	for (int i = 0; i < 4; ++i)
	{
		xInput.Frame();
		for (u32 uKey = 0; uKey < KELVO_WII_NUM_KEYS; ++uKey)
			EXPECT_EQ(Kelvo_Input::GetKeyValue(0, uKey), 0.0f) << uKey;
	}
	EXPECT_EQ(static_cast<const Kelvo_Wii_Controller*>(Kelvo_Input::GetController(0))->GetNewestSample().acc.z, 1.5f);
	Kelvo_Wii_HomeButtonMenu::m_uState = Kelvo_Wii_HomeButtonMenu::STATE_CLOSED | Kelvo_Wii_HomeButtonMenu::STATE_FORBIDDEN;
	xInput.Frame();
	EXPECT_EQ(Kelvo_Input::GetKeyValue(0, KELVO_WII_KEY_A), 1.0f);
	EXPECT_TRUE(Kelvo_Input::IsDebouncedKeyPressed(0, KELVO_WII_KEY_A));
	Kelvo_Wii_HomeButtonMenu::m_uState = Kelvo_Wii_HomeButtonMenu::STATE_CLOSED;
}

// A remote that goes away gives no samples: every key reads 0.0 until it is back.
TEST(Kelvo_Wii_Controller, AnAbsentRemoteReadsReleased)
{
	Test_RemoteInput xInput("0 1 buttons=B stick=1,0\n1 1 off\n2 1 buttons=B\n");
	const f32 afB[] = {1.0f, 0.0f, 1.0f};
	const f32 afStickX[] = {1.0f, 0.0f, 0.0f};
	for (u32 uFrame = 0; uFrame < 3; ++uFrame)
	{
		xInput.Frame();
		EXPECT_EQ(Kelvo_Input::GetKeyValue(1, KELVO_WII_KEY_B), afB[uFrame]) << uFrame;
		EXPECT_EQ(Kelvo_Input::GetKeyValue(1, KELVO_WII_KEY_STICK_X_POS), afStickX[uFrame]) << uFrame;
	}
}

TEST(Kelvo_Wii_Input, InitialiseSetsUpTheLibrariesAndFourControllers)
{
	Test_RemoteInput xInput("");
	EXPECT_TRUE(Kelvo_Wii_Input::s_bInitialised);
	// The library's memory comes from the second bank; only channel 0 has its own parameters.
	WPADAlloc pfnAlloc = nullptr;
	WPADFree pfnFree = nullptr;
	Host_WPADGetAllocator(&pfnAlloc, &pfnFree);
	ASSERT_TRUE(pfnAlloc && pfnFree);
	const u32 uAllocations = Kelvo_Wii_MEM2::GetNumAllocations();
	void* pBlock = pfnAlloc(100);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(pBlock) % 32, 0u);
	EXPECT_EQ(Kelvo_Wii_MEM2::GetNumAllocations(), uAllocations + 1);
	EXPECT_EQ(pfnFree(pBlock), 1);
	EXPECT_EQ(Kelvo_Wii_MEM2::GetNumAllocations(), uAllocations);
	EXPECT_EQ(Host_WPADGetAutoSleepTime(), 15);
	EXPECT_FLOAT_EQ(Host_KPADGetParams(0).m_afAcc[0], 0.1f);
	EXPECT_FLOAT_EQ(Host_KPADGetParams(0).m_afBtnRepeat[0], 0.75f);
	EXPECT_FLOAT_EQ(Host_KPADGetParams(0).m_afBtnRepeat[1], 0.25f);
	EXPECT_FLOAT_EQ(Host_KPADGetParams(1).m_afAcc[0], 0.0f);
	for (u32 i = 0; i < 4; ++i)
	{
		const Kelvo_Controller* pxController = Kelvo_Input::GetController(i);
		ASSERT_NE(pxController, nullptr);
		EXPECT_EQ(pxController->m_uControllerIndex, i);
		EXPECT_EQ(pxController->m_uNumKeys, 52u);
	}
	xInput.Frame();
	EXPECT_FALSE(Kelvo_Input::IsKeyPressed(0, KELVO_WII_KEY_A));
}

// The eight tuning variables are registered with their defaults and limits and read live: with
// "MinRemoteShakes" at 3 the remote shake comes with the third spike.
TEST(Kelvo_Wii_Input, GestureTuningVariablesAreLive)
{
	typedef Kelvo_CommandConsole_VarRepository VarRepo;
	Kelvo_CommandConsole::EarlyInitialise();
	struct Expected
	{
		const char* m_szName;
		VarRepo::Var::TYPE m_eType;
		f32 m_fDefault, m_fMin, m_fMax;
	};
	const Expected axVariables[] = {
		{"WiiControls.GestureTuning.RemoteFlickThreshold", VarRepo::Var::TYPE_FLOAT, 1.0f, 1.0f, 5.0f},
		{"WiiControls.GestureTuning.NunchuckFlickThreshold", VarRepo::Var::TYPE_FLOAT, 1.0f, 1.0f, 5.0f},
		{"WiiControls.GestureTuning.MinRemoteShakes", VarRepo::Var::TYPE_INT, 4, 3, 15},
		{"WiiControls.GestureTuning.MinNunchuckShakes", VarRepo::Var::TYPE_INT, 4, 3, 15},
		{"WiiControls.GestureTuning.MinBothShakes", VarRepo::Var::TYPE_INT, 2, 2, 15},
		{"WiiControls.GestureTuning.TimerBetweenToggle", VarRepo::Var::TYPE_FLOAT, 1.0f, 1.0f, 2.0f},
		{"WiiControls.GestureTuning.Flicks", VarRepo::Var::TYPE_FLOAT, 2.0f, 0.5f, 10.0f},
		{"WiiControls.GestureTuning.Shakes", VarRepo::Var::TYPE_FLOAT, 1.0f, 0.5f, 10.0f},
	};
	{
		Test_RemoteInput xInput("0 0 on\n" SWING_X("acc", "acc"));
		for (const Expected& rxVariable : axVariables)
		{
			const VarRepo::Var* pxVar = VarRepo::Find(rxVariable.m_szName);
			ASSERT_NE(pxVar, nullptr) << rxVariable.m_szName;
			EXPECT_EQ(pxVar->m_eType, rxVariable.m_eType) << rxVariable.m_szName;
			EXPECT_EQ(pxVar->m_eRemove, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN);
			const bool bFloat = rxVariable.m_eType == VarRepo::Var::TYPE_FLOAT;
			EXPECT_EQ(bFloat ? *pxVar->m_xData.pfData : *pxVar->m_xData.piData, rxVariable.m_fDefault);
			EXPECT_EQ(bFloat ? pxVar->m_xData.fLowerLimit : pxVar->m_xData.iLowerLimit, rxVariable.m_fMin);
			EXPECT_EQ(bFloat ? pxVar->m_xData.fUpperLimit : pxVar->m_xData.iUpperLimit, rxVariable.m_fMax);
		}
		EXPECT_FALSE(VarRepo::SetIntValue("WiiControls.GestureTuning.MinRemoteShakes", 2));
		EXPECT_TRUE(VarRepo::SetIntValue("WiiControls.GestureTuning.MinRemoteShakes", 3));
		GestureTrace xTrace;
		for (u32 uFrame = 0; uFrame < 8; ++uFrame)
		{
			xInput.Frame();
			if (Kelvo_Input::GetKeyValue(0, KELVO_WII_KEY_REMOTE_SHAKE) != 0.0f)
				xTrace[uFrame].insert(KELVO_WII_KEY_REMOTE_SHAKE);
		}
		EXPECT_EQ(Describe(xTrace), "frame 6: 27\n");
		VarRepo::SetIntValue("WiiControls.GestureTuning.MinRemoteShakes", 4);
	}
	Kelvo_CommandConsole::Shutdown();
	EXPECT_EQ(VarRepo::Find("WiiControls.GestureTuning.Shakes"), nullptr);
}
