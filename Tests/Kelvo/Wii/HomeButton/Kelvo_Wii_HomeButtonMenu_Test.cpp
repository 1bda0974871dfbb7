// The HOME-button menu's integration: its resources from the disc, the set-up record, the remotes it
// hands to the menu library, the menu's states frame by frame through the graphics layer's frame, the
// choices it carries out, the graphics state it draws in, and the prohibited icon's fades.
#include "Kelvo/Wii/HomeButton/Kelvo_Wii_HomeButtonMenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Host/HBM/Host_HBM.h"
#include "Host/KPAD/Host_KPAD.h"
#include "Host/OS/Host_Time.h"
#include "Host/OS/OSReset.h"
#include "Host/OS/OSTime.h"
#include "Host/SC/Host_SC.h"
#include "Host/SC/sc.h"
#include "Host/VI/vi.h"
#include "Host/WPAD/Host_WPAD.h"
#include "Kelvo/Independent/Input/Kelvo_Input.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Wii/Core/Kelvo_Wii_MEM2.h"
#include "Kelvo/Wii/Input/Kelvo_Wii_Controller.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_RemoteInput.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Kelvo_Wii_HomeButtonMenu HBM;

std::vector<u8> Bytes_HomeButtonMenu(const std::string& xText) { return std::vector<u8>(xText.begin(), xText.end()); }
std::string Text(const void* p, size_t uSize) { return p ? std::string(static_cast<const char*>(p), uSize) : "(none)"; }

// An icon of one opaque colour (ARGB).
std::vector<u8> IconFile(u32 uARGB)
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 28;
	xImage.m_xTexels = Tool_TileRGB5A3(std::vector<u32>(28 * 28, uARGB), 28, 28);
	xImage.m_uMinFilter = xImage.m_uMagFilter = 0;
	return Tool_WriteTPL({xImage});
}

// The menu initialised over a scratch disc and shut down, the language put back.
struct MenuOnDisc
{
	explicit MenuOnDisc(const Test_Disc&) { HBM::Initialise(); }
	~MenuOnDisc()
	{
		HBM::Shutdown();
		Host_SCSetLanguage(SC_LANG_ENGLISH);
	}
};
} // namespace

TEST(Kelvo_Wii_HomeButtonMenu, TheLanguageChoosesTheLayoutArchiveAndTheRegion)
{
	Test_Disc xDisc;
	const char* const aszArchives[] = {"homeBtn", "homeBtn_ENG", "homeBtn_GER", "homeBtn_FRA",
									   "homeBtn_SPA", "homeBtn_ITA", "homeBtn_NED"};
	for (const char* szArchive : aszArchives)
		xDisc.Write(std::string("HomeButton/") + szArchive + ".arc", Bytes_HomeButtonMenu(szArchive));
	const struct
	{
		u8 m_ucLanguage;
		const char* m_szArchive;
		s32 m_iRegion;
	} axCases[] = {{0, "homeBtn", 0},	  {1, "homeBtn_ENG", 1}, {2, "homeBtn_GER", 2}, {3, "homeBtn_FRA", 3},
				   {4, "homeBtn_SPA", 4}, {5, "homeBtn_ITA", 5}, {6, "homeBtn_NED", 6}, {7, "homeBtn_ENG", 1},
				   {9, "homeBtn_ENG", 1}, {255, "homeBtn_ENG", 1}};
	for (const auto& rxCase : axCases)
	{
		Host_SCSetLanguage(rxCase.m_ucLanguage);
		MenuOnDisc xMenu(xDisc);
		EXPECT_EQ(Text(HBM::m_xHbmDataInfo.layoutBuf, std::strlen(rxCase.m_szArchive)), rxCase.m_szArchive)
			<< "language " << int(rxCase.m_ucLanguage);
		EXPECT_EQ(HBM::m_xHbmDataInfo.region, rxCase.m_iRegion) << "language " << int(rxCase.m_ucLanguage);
	}
}

// The record as the library receives it, every block back in the second bank after the shutdown.
TEST(Kelvo_Wii_HomeButtonMenu, TheSetUpRecordHoldsTheResourcesAndTheMenusMemory)
{
	Test_Disc xDisc;
	std::filesystem::remove(xDisc.HostPath(Test_Disc::kszHomeButtonIcon));
	xDisc.Write("HomeButton/SpeakerSe.arc", Bytes_HomeButtonMenu("speaker"));
	xDisc.Write("HomeButton/home.csv", Bytes_HomeButtonMenu("messages"));
	xDisc.Write("HomeButton/config.txt", Bytes_HomeButtonMenu("config"));
	const u32 uAllocations = Kelvo_Wii_MEM2::GetNumAllocations();
	{
		MenuOnDisc xMenu(xDisc);
		const HBMDataInfo& rxInfo = HBM::m_xHbmDataInfo;
		EXPECT_EQ(rxInfo.layoutBuf, nullptr) << "no layout archive on this disc";
		EXPECT_EQ(Text(rxInfo.spkSeBuf, 7), "speaker");
		EXPECT_EQ(Text(rxInfo.msgBuf, 8), "messages");
		EXPECT_EQ(Text(rxInfo.configBuf, 6), "config");
		EXPECT_EQ(rxInfo.region, 1) << "English by default";
		ASSERT_NE(rxInfo.sound_callback, nullptr);
		EXPECT_EQ(rxInfo.sound_callback(3, 7), 0);
		EXPECT_EQ(rxInfo.backFlag, 0);
		EXPECT_EQ(rxInfo.cursor, 0);
		EXPECT_FLOAT_EQ(rxInfo.adjust.x, 1.3684211f);
		EXPECT_EQ(rxInfo.adjust.y, 1.0f);
		EXPECT_EQ(rxInfo.frameDelta, 1.0f);
		EXPECT_NE(rxInfo.mem, nullptr);
		EXPECT_EQ(rxInfo.memSize, 524288u);
		EXPECT_EQ(rxInfo.pAllocator, nullptr);
		EXPECT_EQ(rxInfo.messageFlag, 0);
		EXPECT_EQ(rxInfo.configBufSize, 0u);
		EXPECT_EQ(Kelvo_Wii_MEM2::GetNumAllocations(), uAllocations + 4) << "three files and the menu's memory";
		const Host_HBMState& rxLibrary = Host_HBMGetState();
		EXPECT_TRUE(rxLibrary.m_bCreated);
		EXPECT_EQ(rxLibrary.m_xInfo.mem, rxInfo.mem);
		EXPECT_EQ(rxLibrary.m_xInfo.msgBuf, rxInfo.msgBuf);
		EXPECT_EQ(HBM::m_xIconTpl, nullptr);
		EXPECT_EQ(HBM::m_uState, 0u);
		EXPECT_EQ(HBM::m_uBanIconMode, 0u);

		HBM::InitialiseSound();
		EXPECT_EQ(HBM::m_pSoundFile, nullptr) << "no sound archive on this disc";
		EXPECT_NE(HBM::m_pSoundMemory, nullptr);
		EXPECT_EQ(rxLibrary.m_pSoundMemory, HBM::m_pSoundMemory);
		EXPECT_EQ(rxLibrary.m_uSoundMemorySize, 102400u);
	}
	EXPECT_EQ(Kelvo_Wii_MEM2::GetNumAllocations(), uAllocations);
	EXPECT_FALSE(Host_HBMGetState().m_bCreated);
	EXPECT_EQ(xDisc.LoadLog(), "HOME-button menu: HomeButton/homeBtnIcon.tpl not loaded: the file is missing or empty\n")
		<< "the one file the menu draws with, missing";
}

// The sound archive's name is spelt "homeButton/..." and found ignoring case.
TEST(Kelvo_Wii_HomeButtonMenu, TheSoundArchiveIsLoadedForTheMenusSounds)
{
	Test_Disc xDisc;
	xDisc.Write("HomeButton/HomeButtonSe.brsar", Bytes_HomeButtonMenu("sounds"));
	MenuOnDisc xMenu(xDisc);
	HBM::InitialiseSound();
	EXPECT_EQ(Text(HBM::m_pSoundFile, 6), "sounds");
	EXPECT_EQ(Host_HBMGetState().m_pSoundData, HBM::m_pSoundFile);
}

// A missing or empty file gives no buffer; one larger than any the menu takes is refused with a line
// before any memory is taken; an empty icon and a bad one each leave a line, the bad one let go.
TEST(Kelvo_Wii_HomeButtonMenu, ResourceFilesThatCannotBeTakenGiveNoBuffer)
{
	Test_Disc xDisc;
	xDisc.Write("HomeButton/empty.txt", {});
	xDisc.Write("HomeButton/large.arc", {});
	std::filesystem::resize_file(xDisc.HostPath("HomeButton/large.arc"), HBM::kuMaxResourceSize + 1);
	xDisc.Write("HomeButton/small.arc", Bytes_HomeButtonMenu("small"));
	const u32 uAllocations = Kelvo_Wii_MEM2::GetNumAllocations();
	u32 uSize = 99;
	for (const char* szName : {"HomeButton/missing.arc", "HomeButton/empty.txt", "HomeButton/large.arc"})
	{
		EXPECT_EQ(HBM::LoadResourceFile(szName, &uSize), nullptr) << szName;
		EXPECT_EQ(uSize, 0u) << szName;
		EXPECT_EQ(Kelvo_Wii_MEM2::GetNumAllocations(), uAllocations) << szName;
	}
	EXPECT_EQ(xDisc.LoadLog(), "HOME-button menu: HomeButton/large.arc refused: 8388609 bytes, more than the 8388608 it takes\n");
	void* pSmall = HBM::LoadResourceFile("HomeButton/small.arc", &uSize);
	EXPECT_EQ(Text(pSmall, 5), "small");
	EXPECT_EQ(uSize, 5u);
	Kelvo_Wii_MEM2::Free(pSmall);

	xDisc.Write("HomeButton/homeBtnIcon.tpl", {});
	{
		MenuOnDisc xMenu(xDisc);
		EXPECT_EQ(HBM::m_xIconTpl, nullptr);
	}
	EXPECT_NE(xDisc.LoadLog().find("HOME-button menu: HomeButton/homeBtnIcon.tpl not loaded: the file is missing or empty\n"),
			  std::string::npos);
	xDisc.Write("HomeButton/homeBtnIcon.tpl", Bytes_HomeButtonMenu("not a texture palette at all"));
	{
		MenuOnDisc xMenu(xDisc);
		EXPECT_EQ(HBM::m_xIconTpl, nullptr);
	}
	EXPECT_NE(xDisc.LoadLog().find("HOME-button menu: HomeButton/homeBtnIcon.tpl refused: not a texture palette\n"), std::string::npos);
	EXPECT_EQ(Kelvo_Wii_MEM2::GetNumAllocations(), uAllocations);
}

namespace
{
// A file written on the disc as the fixture is made (none when empty).
struct DiscFile
{
	DiscFile(const Test_Disc& rxDisc, const char* szName, const std::vector<u8>& xData)
	{
		if (!xData.empty())
			rxDisc.Write(szName, xData);
		else
			std::filesystem::remove(rxDisc.HostPath(szName));
	}
};

// The menu brought up with the render front end over a scratch disc (with the icon given), and
// scripted remotes; each frame runs the input update, then the graphics frame, as the game's frame does.
class HomeButtonFrames : public ::testing::Test
{
protected:
	explicit HomeButtonFrames(const std::vector<u8>& xIcon = {}) : m_xIcon(m_xDisc, "HomeButton/homeBtnIcon.tpl", xIcon) {}
	// A menu left open would silence every later test's keys.
	~HomeButtonFrames() override
	{
		HBM::m_uState = HBM::STATE_CLOSED;
		HBM::m_uBanIconMode = HBM::BAN_ICON_HIDDEN;
		Host_WPADSetDeviceType(1, WPAD_DEV_NOT_FOUND);
	}

	struct FrameView
	{
		u32 m_uStateInFrame; // after the frame's begin
		u32 m_uStateAfter;
		bool m_bAnyKey;		 // any key of any controller above 0 in the frame's input
	};

	static FrameView Frame()
	{
		Kelvo_Input::Update();
		FrameView xView{};
		for (u32 c = 0; c < Kelvo_Input::MAX_CONTROLLERS; ++c)
			for (u32 uKey = 0; uKey < KELVO_WII_NUM_KEYS; ++uKey)
				xView.m_bAnyKey |= Kelvo_Input::IsKeyPressed(c, uKey);
		Test_Render::Frame([&] { xView.m_uStateInFrame = HBM::m_uState; });
		xView.m_uStateAfter = HBM::m_uState;
		return xView;
	}

	Test_Disc m_xDisc;
	DiscFile m_xIcon;
	Test_Render m_xRender;
};
} // namespace

// HOME on remote 2 with remotes 0 and 1 idle: opening at the frame's begin, open from its end; every
// key reads 0.0 from the next frame, remote 0's A and down included; A on the return makes the
// closing, and the keys read again from the frame after.
TEST_F(HomeButtonFrames, HomeOnAnyRemoteOpensTheMenuAndTheReturnClosesIt)
{
	Test_RemoteInput xInput("0 0 nunchuk=off\n0 1 on\n0 2 nunchuk=off pointer=0,-0.4\n"
							"2 2 buttons=HOME\n3 2 buttons=none\n4 0 buttons=A,DOWN\n6 2 buttons=A\n7 2 buttons=none\n");
	const struct
	{
		u32 m_uStateInFrame, m_uStateAfter;
		bool m_bAnyKey;
		u32 m_uDrawn; // the menu drawn in this frame
	} axExpected[] = {
		{0, 0, false, 0}, {0, 0, false, 0}, {1, 3, true, 0}, {3, 3, false, 1}, {3, 3, false, 1},
		{3, 3, false, 1}, {3, 3, false, 1}, {2, 0, false, 0}, {0, 0, true, 0},
	};
	for (u32 f = 0; f < sizeof(axExpected) / sizeof(axExpected[0]); ++f)
	{
		const u32 uDrawn = Host_HBMGetState().m_uNumDraws;
		const FrameView xView = Frame();
		EXPECT_EQ(xView.m_uStateInFrame, axExpected[f].m_uStateInFrame) << "frame " << f;
		EXPECT_EQ(xView.m_uStateAfter, axExpected[f].m_uStateAfter) << "frame " << f;
		EXPECT_EQ(xView.m_bAnyKey, axExpected[f].m_bAnyKey) << "frame " << f;
		EXPECT_EQ(Host_HBMGetState().m_uNumDraws - uDrawn, axExpected[f].m_uDrawn) << "frame " << f;
	}
	EXPECT_TRUE(Kelvo_Input::IsDebouncedKeyPressed(0, KELVO_WII_KEY_A)) << "A held through the menu is a new press";
	EXPECT_TRUE(Kelvo_Input::IsKeyPressed(0, KELVO_WII_KEY_DOWN));
	EXPECT_FALSE(Kelvo_Input::IsKeyPressed(2, KELVO_WII_KEY_A));
}

// Remotes alone or with a nunchuk are handed over with their newest sample and pointer; a device of
// another type and an empty channel are absent, with pointer sensing off; a remote that leaves is
// marked absent and its pointer sensing comes back on when it returns.
TEST_F(HomeButtonFrames, TheMenuGetsTheUsableRemotesAndTheirPointers)
{
	Host_WPADSetDeviceType(1, 2);
	Test_RemoteInput xInput("0 0 pointer=0.25,0.5 buttons=HOME\n0 1 nunchuk=off\n0 2 nunchuk=off pointer=-0.5,0\n"
							"1 0 buttons=none\n3 2 off\n5 2 pointer=0.75,-0.25\n");
	auto Slot = [](u32 c) -> const HBMKPadData& { return HBM::m_xHbmControllerData.wiiCon[c]; };
	auto Controller = [](u32 c) { return static_cast<Kelvo_Wii_Controller*>(Kelvo_Input::GetController(c)); };
	Frame();
	Frame();
	ASSERT_EQ(HBM::m_uState, 3u);
	EXPECT_EQ(Slot(0).kpad, &Controller(0)->m_axKpadStatus[0]);
	EXPECT_EQ(Slot(0).pos.x, 0.25f);
	EXPECT_EQ(Slot(0).pos.y, 0.5f);
	EXPECT_EQ(Slot(0).use_devtype, 0u);
	EXPECT_EQ(Slot(2).kpad, &Controller(2)->m_axKpadStatus[0]);
	for (u32 c : {1u, 3u})
	{
		EXPECT_EQ(Slot(c).kpad, nullptr) << c;
		EXPECT_EQ(Slot(c).pos.x, -2.0f) << c;
		EXPECT_EQ(Slot(c).pos.y, -2.0f) << c;
		EXPECT_EQ(Slot(c).use_devtype, 253u) << c;
		EXPECT_FALSE(Host_KPADIsDPDEnabled(s32(c))) << c;
	}
	const bool abSlot2Usable[] = {true, false, false, true};
	for (u32 f = 2; f < 6; ++f)
	{
		Frame();
		EXPECT_EQ(Slot(2).use_devtype, abSlot2Usable[f - 2] ? 0u : 253u) << "frame " << f;
		EXPECT_EQ(Host_KPADIsDPDEnabled(2), abSlot2Usable[f - 2]) << "frame " << f;
		EXPECT_EQ(Slot(2).kpad != nullptr, abSlot2Usable[f - 2]) << "frame " << f;
	}
	EXPECT_EQ(Slot(2).pos.x, 0.75f);
	EXPECT_EQ(Slot(2).pos.y, -0.25f);
}

namespace
{
u32 s_uRetracesAtLeaving = 0;
u32 s_uLeft = 0; // 1: the system menu, 2: a restart with code 0
} // namespace

// The system menu and reset each leave over a black screen that has been shown for a retrace.
TEST_F(HomeButtonFrames, TheSystemMenuAndResetLeaveTheProgram)
{
	const Host_ReturnToMenuHook pfnMenu = Host_SetReturnToMenuHook([] {
		s_uRetracesAtLeaving = VIGetRetraceCount();
		s_uLeft = 1;
	});
	const Host_RestartHook pfnRestart = Host_SetRestartHook([](u32 uCode) {
		s_uRetracesAtLeaving = VIGetRetraceCount();
		s_uLeft = uCode == 0 ? 2 : 99;
	});
	Test_RemoteInput xInput("0 0 buttons=HOME pointer=0,0\n1 0 buttons=none\n2 0 buttons=A\n3 0 buttons=none\n"
							"4 0 pointer=0,0.4 buttons=A\n5 0 buttons=none\n");
	for (u32 uExpected : {1u, 2u})
	{
		HBM::m_uState = HBM::STATE_CLOSED;
		s_uLeft = 0;
		for (int f = 0; f < 3; ++f)
			Frame();
		EXPECT_EQ(HBM::m_uState, 3u);
		Kelvo_Input::Update();
		const u32 uRetraces = VIGetRetraceCount();
		HBM::ProcessController();
		EXPECT_EQ(s_uLeft, uExpected);
		EXPECT_EQ(s_uRetracesAtLeaving, uRetraces + 1);
		Host_TimeEndOfFrame();
		Host_WPADUseScriptText("0 0 buttons=HOME pointer=0,0.4\n1 0 buttons=none\n2 0 buttons=A\n3 0 buttons=none\n",
							   Host_TimeFramesCompleted());
	}
	Host_SetReturnToMenuHook(pfnMenu);
	Host_SetRestartHook(pfnRestart);
}

namespace
{
Host_GXState s_xStateAtDraw;
u32 s_uSoundUpdatesAtDraw = 0;
} // namespace

// The library draws in the centred, y-up 640 x 480 space through the identity matrix, after its sound
// update; afterwards the engine's vertex formats 0 to 4 are back, the position matrix is slot 0 again
// and stage 0 of the render-state cache is marked as not tracked.
TEST_F(HomeButtonFrames, TheMenuDrawsInItsOwnStateAndTheEnginesComesBack)
{
	Test_RemoteInput xInput("0 0 on\n");
	Frame();
	Host_GXVertexRegs xEngineVertex = g_xHostGX.m_xVertex;
	Kelvo_Render::CurrentStates.TextureIndex[0] = Kelvo_Render_States::kiNoTexture;
	HBMInit();
	HBM::m_uState = HBM::STATE_OPEN;
	const Host_HBMDrawHook pfnOld = Host_HBMSetDrawHook([] {
		s_xStateAtDraw = g_xHostGX;
		s_uSoundUpdatesAtDraw = Host_HBMGetState().m_uNumSoundUpdates;
	});
	const u32 uSoundUpdates = Host_HBMGetState().m_uNumSoundUpdates;
	Frame();
	Host_HBMSetDrawHook(pfnOld);
	ASSERT_EQ(Host_HBMGetState().m_uNumDraws > 0, true);
	EXPECT_EQ(s_uSoundUpdatesAtDraw, uSoundUpdates + 1);

	const Host_GXTransformRegs& rxTransform = s_xStateAtDraw.m_xTransform;
	EXPECT_EQ(rxTransform.m_uCurrentMtx, u32(GX_IDENTITY));
	EXPECT_EQ(rxTransform.m_uProjType, u32(GX_ORTHOGRAPHIC));
	const f32 afOrtho[6] = {1.0f / 320.0f, 0.0f, 1.0f / 240.0f, 0.0f, -1.0f / 500.0f, -1.0f}; // y up: p11 > 0
	for (int i = 0; i < 6; ++i)
		EXPECT_FLOAT_EQ(rxTransform.m_afProj[i], afOrtho[i]) << i;
	EXPECT_EQ(rxTransform.m_fViewportW, 640.0f);
	EXPECT_EQ(rxTransform.m_fViewportH, 480.0f);
	EXPECT_EQ(rxTransform.m_fViewportFar, 1.0f);
	EXPECT_EQ(rxTransform.m_iScissorRight, 640);
	EXPECT_EQ(rxTransform.m_iScissorBottom, 480);
	const Host_GXVertexRegs& rxVertex = s_xStateAtDraw.m_xVertex;
	EXPECT_EQ(rxVertex.m_aucDesc[GX_VA_POS], GX_DIRECT);
	EXPECT_EQ(rxVertex.m_aucDesc[GX_VA_CLR0], GX_DIRECT);
	EXPECT_EQ(rxVertex.m_aucDesc[GX_VA_TEX0], GX_NONE);
	EXPECT_EQ(rxVertex.m_aaxFmt[GX_VTXFMT0][GX_VA_TEX0].m_ucType, GX_F32);
	EXPECT_EQ(rxVertex.m_aaxFmt[GX_VTXFMT4][GX_VA_POS].m_ucCount, GX_POS_XY);
	EXPECT_EQ(rxVertex.m_aaxFmt[GX_VTXFMT4][GX_VA_CLR0].m_ucType, GX_RGB8);
	EXPECT_EQ(s_xStateAtDraw.m_xPixel.m_ucBlendMode, GX_BM_NONE);
	EXPECT_EQ(s_xStateAtDraw.m_xPixel.m_ucZEnable, 1);
	EXPECT_EQ(s_xStateAtDraw.m_xPixel.m_ucZFunc, GX_LEQUAL);
	EXPECT_EQ(s_xStateAtDraw.m_xPixel.m_ucZUpdate, 1);
	EXPECT_EQ(s_xStateAtDraw.m_xLight.m_ucNumChans, 1);
	EXPECT_EQ(s_xStateAtDraw.m_xTex.m_ucNumTexGens, 0);
	EXPECT_EQ(s_xStateAtDraw.m_xTev.m_ucNumStages, 1);
	EXPECT_EQ(s_xStateAtDraw.m_xTev.m_axOrder[0].m_ucChannel, GX_COLOR0A0);
	EXPECT_EQ(s_xStateAtDraw.m_xTev.m_axOrder[0].m_usTexMap, GX_TEXMAP_NULL);

	for (int f = GX_VTXFMT0; f <= GX_VTXFMT4; ++f)
		for (int a = 0; a < GX_VA_MAX_ATTR; ++a)
		{
			const Host_GXAttrFmt& rxNow = g_xHostGX.m_xVertex.m_aaxFmt[f][a];
			const Host_GXAttrFmt& rxEngine = xEngineVertex.m_aaxFmt[f][a];
			EXPECT_TRUE(rxNow.m_ucCount == rxEngine.m_ucCount && rxNow.m_ucType == rxEngine.m_ucType && rxNow.m_ucFrac == rxEngine.m_ucFrac)
				<< "format " << f << ", attribute " << a;
		}
	EXPECT_EQ(g_xHostGX.m_xTransform.m_uCurrentMtx, u32(GX_PNMTX0));
	EXPECT_EQ(Kelvo_Render::CurrentStates.TextureIndex[0], Kelvo_Render_States::kiNotTracked);
}

namespace
{
constexpr u32 kuIconColour = 0xFF21E742u; // exact in RGB5A3

class BanIcon : public HomeButtonFrames
{
protected:
	BanIcon() : HomeButtonFrames(IconFile(kuIconColour)) {}

	// The icon's alpha as the last drawing set it.
	static u8 Alpha() { return g_xHostGX.m_xTev.m_axKonst[GX_KCOLOR0].a; }
	static u32 IconPixel()
	{
		u32 uARGB = 0;
		GXPeekARGB(606, 446, &uARGB);
		return uARGB & 0xFFFFFFu;
	}
};
} // namespace

// With the forbidden flag the HOME press shows the icon in place of the menu: fading in over 250 ms,
// shown for 1000 ms, fading out over 250 ms, each phase timed from its own start (here across the tick
// count's wrap).
TEST_F(BanIcon, FadesInShowsAndFadesOutInPlaceOfTheMenu)
{
	ASSERT_NE(HBM::m_xIconTpl, nullptr);
	Test_RemoteInput xInput("0 0 buttons=HOME\n");
	HBM::m_uState = HBM::STATE_FORBIDDEN;
	const s64 iStart = (s64(1) << 32) - 100 * s64(OS_TIMER_CLOCK / 1000);
	Host_TimeSetVirtualTicks(iStart);
	Kelvo_Input::Update();
	HBM::ProcessController();
	EXPECT_EQ(HBM::m_uState, u32(HBM::STATE_FORBIDDEN)) << "the menu stays closed";
	EXPECT_EQ(HBM::m_uBanIconMode, 1u);
	EXPECT_EQ(HBM::m_xBanIconTime, OSTick(iStart));
	const struct
	{
		u32 m_uPhaseMs; // since the start of the phase the row is in
		u8 m_ucAlpha;
		u32 m_uModeAfter;
	} axSteps[] = {{0, 0, 1},	 {125, 127, 1}, {249, 254, 1}, {250, 255, 2}, {999, 255, 2},
				   {1000, 255, 3}, {0, 255, 3},	  {1, 254, 3},	 {249, 1, 3},	{250, 0, 0}};
	s64 iPhaseStart = iStart;
	for (const auto& rxStep : axSteps)
	{
		const u32 uMode = HBM::m_uBanIconMode;
		Host_TimeSetVirtualTicks(iPhaseStart + s64(rxStep.m_uPhaseMs) * (OS_TIMER_CLOCK / 1000));
		HBM::Render();
		EXPECT_EQ(Alpha(), rxStep.m_ucAlpha) << rxStep.m_uPhaseMs << " ms in mode " << uMode;
		EXPECT_EQ(HBM::m_uBanIconMode, rxStep.m_uModeAfter) << rxStep.m_uPhaseMs << " ms in mode " << uMode;
		if (HBM::m_uBanIconMode != uMode)
			iPhaseStart += s64(rxStep.m_uPhaseMs) * (OS_TIMER_CLOCK / 1000);
		if (rxStep.m_uPhaseMs == 999)
		{
			EXPECT_EQ(IconPixel(), kuIconColour & 0xFFFFFFu) << "the icon at full alpha, near the lower right corner";
		}
	}
	EXPECT_EQ(g_xHostGX.m_xTransform.m_uCurrentMtx, u32(GX_PNMTX0));
	EXPECT_EQ(Kelvo_Render::CurrentStates.TextureIndex[0], Kelvo_Render_States::kiNotTracked);

	// Hidden again, nothing draws; HOME held while it shows does not start it again.
	g_xHostGX.m_xTev.m_axKonst[GX_KCOLOR0].a = 77;
	HBM::Render();
	EXPECT_EQ(Alpha(), 77);
	HBM::ProcessController();
	EXPECT_EQ(HBM::m_uBanIconMode, 1u);
	const OSTick xStarted = HBM::m_xBanIconTime;
	Host_TimeAdvance(OS_TIMER_CLOCK / 10);
	HBM::ProcessController();
	EXPECT_EQ(HBM::m_xBanIconTime, xStarted);
}

// Without an icon on the disc the icon draws nothing, and leaves the cache's stage 0 alone.
TEST_F(HomeButtonFrames, TheBanIconDrawsNothingWithoutItsFile)
{
	ASSERT_EQ(HBM::m_xIconTpl, nullptr);
	HBM::m_uState = HBM::STATE_FORBIDDEN;
	HBM::m_uBanIconMode = HBM::BAN_ICON_SHOWN;
	HBM::m_xBanIconTime = OSGetTick();
	g_xHostGX.m_xTev.m_axKonst[GX_KCOLOR0].a = 77;
	Kelvo_Render::CurrentStates.TextureIndex[0] = Kelvo_Render_States::kiNoTexture;
	HBM::Render();
	EXPECT_EQ(g_xHostGX.m_xTev.m_axKonst[GX_KCOLOR0].a, 77);
	EXPECT_EQ(Kelvo_Render::CurrentStates.TextureIndex[0], Kelvo_Render_States::kiNoTexture);
}
