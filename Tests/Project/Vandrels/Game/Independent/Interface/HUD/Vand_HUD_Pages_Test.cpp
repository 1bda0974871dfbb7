// The HUD's pages in a running level: each character's page placed in its player's view (the
// split-screen offsets added), the global and interrupt pages at the screen's top-left after them, the
// time trigger's counter written into its text element, and the tutorial text shown for five seconds.
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimeTrigger.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityChunkTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUDTest.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/Vand_MenusTest.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
typedef Vand_Player_HUD HUD;
constexpr u32 kuTovikPage = 0xBEBCDDBCu;
constexpr u32 kuTimerText = 0x723B8BBFu;

class Vand_HUDPages : public Vand_MenusTest
{
protected:
	Vand_HUDPages()
	{
		for (Vand_Generic_HUD*& rpxSlot : Vand_HUD_System::s_apxPlayerSlots)
			m_apxSavedSlots.push_back(rpxSlot), rpxSlot = nullptr;
		m_fSavedClock = Kelvo_Timers::s_fLocalScaledTime;
		Kelvo_Timers::s_fLocalScaledTime = 10.0f;
	}
	~Vand_HUDPages() override
	{
		for (int i = 0; i < Vand_HUD_System::kiNumSlots; ++i)
		{
			delete Vand_HUD_System::s_apxPlayerSlots[i];
			Vand_HUD_System::s_apxPlayerSlots[i] = m_apxSavedSlots[size_t(i)];
		}
		delete m_pxTovik;
		HUD::EndInterrupts();
		HUD::SetupHUDTrigger(0, 0);
		HUD::s_fLeftScreenXOffset = HUD::s_fRightScreenXOffset = 0.0f;
		HUD::s_bDisplayTutorialText = false;
		Kelvo_Camera::SetToDefaults();
		Kelvo_Timers::s_fLocalScaledTime = m_fSavedClock;
	}
	// The first character under the first player's control, its server character, and its HUD.
	Vand_Generic_HUD* MakeTovik()
	{
		auto* pxServer = new Vand_ServerPlayerTest_Player(2000, 0x800A);
		pxServer->m_fHealth = pxServer->m_fInitialHealth = 100.0f;
		m_pxTovik = new Vand_HUDTest_Character(2000, 0x800A);
		m_pxTovik->m_fHealth = 100.0f;
		return Vand_HUD_System::RegisterHUD(m_pxTovik);
	}
	static Kelvo_Vector_3 PosOf(u32 uPage) { return GUI::GetMenuPageByID(uPage)->GetLocalPos(); }
	static void MovePage(u32 uPage) { GUI::GetMenuPageByID(uPage)->SetLocalPos(99.0f, 99.0f, 0.0f); }

	Vand_HUDTest_Character* m_pxTovik = nullptr;
	std::vector<Vand_Generic_HUD*> m_apxSavedSlots;
	f32 m_fSavedClock = 0.0f;
};
} // namespace

// In the right half of a split screen the character's page is drawn at the view's left edge plus the
// right offset, in the left view at the left offset; the global page, and an interrupt page only while
// its count is up, go to the screen's top-left corner after it; the player's view is kept.
TEST_F(Vand_HUDPages, EachPageIsPlacedInItsView)
{
	ASSERT_TRUE(Load("GUIMenu/HUDPages.guiBE", {Page(kuTovikPage), Page(HUD::kuGlobalPage), Page(HUD::kuClichePage),
												 Page(HUD::kuCollectiblePage), Page(HUD::kuPowerupPage)}));
	MakeTovik();
	ASSERT_NE(m_pxTovik->m_pxGameCamera, nullptr);
	HUD::s_fLeftScreenXOffset = 12.0f;
	HUD::s_fRightScreenXOffset = 40.0f;
	Kelvo_Camera::s_axCameraStorage[0].ViewingArea = {0.5f, 1.0f, 0.0f, 0.0f};
	Kelvo_Camera::s_axCameraStorage[1].ViewingArea = {0.5f, 1.0f, 0.5f, 0.0f};
	const struct
	{
		s32 m_iCamera;
		f32 m_fX;
	} axViews[] = {{1, 0.5f * 640.0f + 40.0f}, {0, 12.0f}};
	for (const auto& v : axViews)
	{
		m_pxTovik->m_pxGameCamera->m_iCameraIndex = v.m_iCamera;
		for (u32 uPage : {HUD::kuGlobalPage, HUD::kuClichePage, HUD::kuCollectiblePage, HUD::kuPowerupPage})
			MovePage(uPage);
		HUD::s_uNumActivePowerupInterrupts = 1;
		Vand_HUD_System::Render();
		EXPECT_FLOAT_EQ(PosOf(kuTovikPage).x, v.m_fX) << "camera " << v.m_iCamera;
		EXPECT_FLOAT_EQ(PosOf(kuTovikPage).y, 0.0f);
		EXPECT_FLOAT_EQ(PosOf(HUD::kuGlobalPage).x, 0.0f) << "the shared pages at the top-left";
		EXPECT_FLOAT_EQ(PosOf(HUD::kuPowerupPage).x, 0.0f);
		EXPECT_FLOAT_EQ(PosOf(HUD::kuClichePage).x, 99.0f) << "no cliche up: not drawn";
		EXPECT_FLOAT_EQ(PosOf(HUD::kuCollectiblePage).x, 99.0f);
		const Kelvo_ViewingArea& rxArea = Kelvo_Camera::GetCurrentCamera().ViewingArea;
		EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, u32(v.m_iCamera));
		EXPECT_EQ(rxArea.XOffset, 0.5f * f32(v.m_iCamera)) << "the player's view given back";
		EXPECT_EQ(rxArea.Width, 0.5f);
	}

	// A character not under a player's control draws no page.
	MovePage(kuTovikPage);
	m_pxTovik->m_uOwnerGUID = 999;
	Vand_HUD_System::Render();
	EXPECT_FLOAT_EQ(PosOf(kuTovikPage).x, 99.0f);
}

// A countdown of 59.6 s shows 0:59 and 125 s 2:05; a C4 timer of 5.996 s shows 0:05.00, its 100
// hundredths not carried into the seconds. A trigger set-up with GUID 0 writes nothing more.
TEST_F(Vand_HUDPages, TheTimeTriggersCounterIsWrittenIntoItsText)
{
	ASSERT_TRUE(Load("GUIMenu/HUDCounter.guiBE", {Page(HUD::kuGlobalPage, {Text(kuTimerText)})}));
	Vand_Generic_HUD* pxHUD = MakeTovik();
	typedef Tool_TriggerWriter W;
	W::Time xTime;
	xTime.m_fTime = 200.0f;
	xTime.m_fRemaining = 200.0f;
	auto* pxTimer = Kelvo_EntityChunkTest_Make<Kelvo_ServerEntity_TimeTrigger>(
		4100, 1, W::Join({W::ActivatableHead(3, false), W::TriggerPart(4, {}), W::TimePart(xTime)}));
	ASSERT_NE(pxTimer, nullptr);
	const struct
	{
		s32 m_iKind;
		f32 m_fRemaining;
		const char* m_szText;
	} axCases[] = {
		{COUNTER_GENERIC_TIMER, 59.6f, "0:59"},	  {COUNTER_GENERIC_TIMER, 125.0f, "2:05"},
		{COUNTER_C4_TIMER, 5.996f, "0:05.00"},	  {COUNTER_C4_TIMER, 65.5f, "1:05.50"},
		{COUNTER_GENERIC_TIMER, 0.0f, "0:00"},
	};
	for (const auto& c : axCases)
	{
		HUD::SetupHUDTrigger(4100, c.m_iKind);
		pxTimer->m_fTimeRemaining = c.m_fRemaining;
		pxHUD->Update();
		EXPECT_EQ(TextOf(HUD::kuGlobalPage, kuTimerText), c.m_szText) << c.m_fRemaining;
	}
	HUD::SetupHUDTrigger(0, COUNTER_GENERIC_TIMER);
	pxTimer->m_fTimeRemaining = 30.0f;
	pxHUD->Update();
	EXPECT_EQ(TextOf(HUD::kuGlobalPage, kuTimerText), "0:00") << "the kind is kept, the GUID finds nothing";
}

// The tutorial text takes the text id on the tutorial page and shows for five seconds of game time;
// without its element nothing changes.
TEST_F(Vand_HUDPages, TheTutorialTextShowsForFiveSeconds)
{
	HUD::DisplayTutorialText(0x1234u, 0);
	EXPECT_FALSE(HUD::s_bDisplayTutorialText) << "no element";
	ASSERT_TRUE(Load("GUIMenu/HUDText.guiBE", {Page(HUD::kuGlobalPage, {Text(HUD::kuTutorialText)})}));
	Vand_Generic_HUD* pxHUD = MakeTovik();
	HUD::DisplayTutorialText(0xABCDu, 7);
	EXPECT_TRUE(HUD::s_bDisplayTutorialText);
	EXPECT_EQ(TextIDOf(HUD::kuGlobalPage, HUD::kuTutorialText), 0xABCDu);
	Kelvo_Timers::s_fLocalScaledTime += 4.9f;
	pxHUD->Update();
	EXPECT_TRUE(HUD::s_bDisplayTutorialText);
	Kelvo_Timers::s_fLocalScaledTime += 0.2f;
	pxHUD->Update();
	EXPECT_FALSE(HUD::s_bDisplayTutorialText);
}
