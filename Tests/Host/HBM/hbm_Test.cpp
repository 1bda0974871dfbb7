// The host's HOME-button menu: the choice each run of remote input makes, the remotes it reads, and
// the picture it draws over the game's in the space its caller sets.
#include "Host/HBM/hbm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/GX/GX.h"
#include "Host/GX/Host_GXState.h"
#include "Host/HBM/Host_HBM.h"
#include "Host/MTX/mtx.h"

namespace
{
constexpr HBMVec2 kxOnReturn{0.0f, -0.4f}, kxOnSystemMenu{0.0f, 0.0f}, kxOnReset{0.0f, 0.4f};
constexpr HBMVec2 kxOffChoices{0.8f, 0.8f}, kxOffScreen{-2.0f, -2.0f};

// One remote's state in a frame: buttons held and where it points; absent when bUsable is false.
struct RemoteFrame
{
	u32 m_uHold;
	HBMVec2 m_xPos;
	bool m_bUsable = true;
};

// Remote input as the engine hands it over, with each channel's button edges between frames as the
// remote library makes them.
class Remotes
{
public:
	explicit Remotes(u32 uHeldBefore = 0)
	{
		for (u32& ruHold : m_auHold)
			ruHold = uHeldBefore;
	}

	HBMSelectBtnNum Calc(u32 uChan, const RemoteFrame& rxFrame)
	{
		HBMControllerData xData{};
		for (u32 c = 0; c < WPAD_MAX_CONTROLLERS; ++c)
			xData.wiiCon[c] = HBMKPadData{nullptr, kxOffScreen, WPAD_DEV_NOT_FOUND};
		KPADStatus& rxSample = m_axSamples[uChan];
		rxSample = KPADStatus{};
		rxSample.hold = rxFrame.m_uHold;
		rxSample.trig = rxFrame.m_uHold & ~m_auHold[uChan];
		rxSample.release = m_auHold[uChan] & ~rxFrame.m_uHold;
		m_auHold[uChan] = rxFrame.m_uHold;
		xData.wiiCon[uChan] = HBMKPadData{&rxSample, rxFrame.m_xPos, rxFrame.m_bUsable ? 0u : WPAD_DEV_NOT_FOUND};
		return HBMCalc(&xData);
	}

private:
	KPADStatus m_axSamples[WPAD_MAX_CONTROLLERS] = {};
	u32 m_auHold[WPAD_MAX_CONTROLLERS] = {};
};

struct ChoiceCase
{
	const char* m_szCase;
	u32 m_uChan;
	u32 m_uHeldAtOpening;
	std::vector<RemoteFrame> m_axFrames;
	std::vector<s32> m_aiAnswers; // HBMCalc's answer in each frame
};

const ChoiceCase kaxChoiceCases[] = {
	{"nothing pressed", 0, 0, {{0, kxOnReturn}, {0, kxOnReset}}, {-1, -1}},
	{"A on the return", 0, 0, {{WPAD_BUTTON_A, kxOnReturn}, {0, kxOnReturn}}, {-1, 0}},
	{"A on the system menu", 1, 0, {{WPAD_BUTTON_A, kxOnSystemMenu}, {WPAD_BUTTON_A, kxOnSystemMenu}, {0, kxOnSystemMenu}}, {-1, -1, 1}},
	{"A on reset by remote 3", 3, 0, {{WPAD_BUTTON_A, kxOnReset}, {0, kxOnReset}}, {-1, 2}},
	{"A pressed on one choice and released on another", 0, 0, {{WPAD_BUTTON_A, kxOnReturn}, {0, kxOnSystemMenu}}, {-1, -1}},
	{"A off the choices", 0, 0, {{WPAD_BUTTON_A, kxOffChoices}, {0, kxOnReturn}}, {-1, -1}},
	{"HOME pressed and released", 2, 0, {{WPAD_BUTTON_HOME, kxOffChoices}, {0, kxOffChoices}}, {-1, 0}},
	{"the HOME press that opened the menu", 0, WPAD_BUTTON_HOME, {{WPAD_BUTTON_HOME, kxOnReturn}, {0, kxOnReturn}, {WPAD_BUTTON_HOME, kxOnReturn}, {0, kxOnReturn}}, {-1, -1, -1, 0}},
	{"a remote marked unusable", 0, 0, {{WPAD_BUTTON_A, kxOnReturn, false}, {0, kxOnReturn, false}}, {-1, -1}},
	{"a remote that leaves between press and release", 0, 0, {{WPAD_BUTTON_A, kxOnReturn}, {WPAD_BUTTON_A, kxOnReturn, false}, {0, kxOnReturn}}, {-1, -1, -1}},
	{"other buttons", 0, 0, {{WPAD_BUTTON_B | WPAD_BUTTON_DOWN | WPAD_BUTTON_1, kxOnReturn}, {0, kxOnReturn}}, {-1, -1}},
};

HBMDataInfo NoResources()
{
	HBMDataInfo xInfo{};
	xInfo.frameDelta = 1.0f;
	xInfo.adjust = HBMVec2{1.0f, 1.0f};
	return xInfo;
}
} // namespace

TEST(HBM, EachRunOfInputMakesItsChoiceAndAChoiceClosesTheMenu)
{
	const HBMDataInfo xInfo = NoResources();
	HBMCreate(&xInfo);
	for (const ChoiceCase& rxCase : kaxChoiceCases)
	{
		HBMInit();
		Remotes xRemotes(rxCase.m_uHeldAtOpening);
		for (size_t f = 0; f < rxCase.m_axFrames.size(); ++f)
			EXPECT_EQ(xRemotes.Calc(rxCase.m_uChan, rxCase.m_axFrames[f]), rxCase.m_aiAnswers[f]) << rxCase.m_szCase << ", frame " << f;
		const bool bChosen = rxCase.m_aiAnswers.back() != HBM_SELECT_NULL;
		EXPECT_EQ(Host_HBMGetState().m_bOpen, !bChosen) << rxCase.m_szCase;
		if (bChosen)
		{
			EXPECT_EQ(xRemotes.Calc(rxCase.m_uChan, {WPAD_BUTTON_HOME, kxOnReturn}), HBM_SELECT_NULL) << rxCase.m_szCase;
		}
	}
	HBMDelete();
}

// Null resources are taken; nothing answers before HBMInit or after HBMDelete.
TEST(HBM, TheMenuAnswersOnlyBetweenItsOpeningAndItsChoice)
{
	Remotes xRemotes;
	EXPECT_EQ(xRemotes.Calc(0, {WPAD_BUTTON_HOME, kxOnReturn}), HBM_SELECT_NULL);
	const HBMDataInfo xInfo = NoResources();
	HBMCreate(&xInfo);
	HBMCreateMemorySound(nullptr, nullptr, 0);
	EXPECT_EQ(xRemotes.Calc(0, {0, kxOnReturn}), HBM_SELECT_NULL) << "created, not opened";
	HBMInit();
	EXPECT_TRUE(Host_HBMGetState().m_bOpen);
	EXPECT_EQ(xRemotes.Calc(0, {WPAD_BUTTON_HOME, kxOnReturn}), HBM_SELECT_NULL);
	HBMDelete();
	EXPECT_FALSE(Host_HBMGetState().m_bOpen);
	EXPECT_EQ(xRemotes.Calc(0, {0, kxOnReturn}), HBM_SELECT_NULL);
	HBMInit();
	EXPECT_FALSE(Host_HBMGetState().m_bOpen) << "no menu to open once deleted";
}

TEST(HBM, PointersHighlightTheChoiceUnderThem)
{
	const HBMDataInfo xInfo = NoResources();
	HBMCreate(&xInfo);
	HBMInit();
	const HBMVec2 axPointers[] = {kxOnReturn, kxOnSystemMenu, kxOnReset, kxOffChoices, {0.49f, 0.0f}, {0.51f, 0.0f}};
	const s32 aiExpected[] = {0, 1, 2, -1, 1, -1};
	Remotes xRemotes;
	for (size_t i = 0; i < sizeof(aiExpected) / sizeof(aiExpected[0]); ++i)
	{
		EXPECT_EQ(Host_HBMChoiceAt(axPointers[i]), aiExpected[i]) << i;
		xRemotes.Calc(1, {0, axPointers[i]});
		EXPECT_EQ(Host_HBMGetState().m_iHighlighted, aiExpected[i]) << i;
		EXPECT_TRUE(Host_HBMGetState().m_abPointerShown[1]);
		EXPECT_FALSE(Host_HBMGetState().m_abPointerShown[0]);
	}
	xRemotes.Calc(1, {0, kxOffScreen});
	EXPECT_FALSE(Host_HBMGetState().m_abPointerShown[1]) << "a pointer off the screen is not drawn";
	HBMDelete();
}

namespace
{
// The graphics processor set up as the engine leaves it for the menu: the 640 x 480 picture in a
// centred, y-up orthographic space through the identity matrix, depth test on, over a picture of one
// colour.
class HBMPicture : public ::testing::Test
{
protected:
	static constexpr GXColor kxBackground{200, 120, 40, 255};

	void SetUp() override
	{
		GXInit(s_aucFifo, sizeof(s_aucFifo));
		GXSetViewport(0.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f);
		GXSetScissor(0, 0, 640, 480);
		Mtx44 xOrtho;
		MTXOrtho(xOrtho, 240.0f, -240.0f, -320.0f, 320.0f, 0.0f, 500.0f);
		GXSetProjection(xOrtho, GX_ORTHOGRAPHIC);
		GXSetCurrentMtx(GX_IDENTITY);
		GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
		DrawBackground();
		const HBMDataInfo xInfo = NoResources();
		HBMCreate(&xInfo);
	}
	void TearDown() override { HBMDelete(); }

	// The background as the clear of a display copy leaves it.
	static void DrawBackground()
	{
		GXSetDispCopySrc(0, 0, 640, 480);
		GXSetDispCopyDst(640, 480);
		GXSetCopyClear(kxBackground, 0xFFFFFF);
		GXCopyDisp(s_aucDisplay, GX_TRUE);
	}

	// The pixel of the picture at (x, y) from its top left corner, as RGB.
	static u32 Pixel(int x, int y)
	{
		u32 uARGB = 0;
		GXPeekARGB(static_cast<u16>(x), static_cast<u16>(y), &uARGB);
		return uARGB & 0xFFFFFFu;
	}
	static u32 RGB(const GXColor& rx) { return u32(rx.r) << 16 | u32(rx.g) << 8 | rx.b; }
	// Bright (label or pointer) pixels in a rectangle of the picture.
	static int BrightPixels(int x0, int y0, int x1, int y1)
	{
		int iCount = 0;
		for (int y = y0; y < y1; ++y)
			for (int x = x0; x < x1; ++x)
				iCount += (Pixel(x, y) & 0xFF) > 200 && ((Pixel(x, y) >> 16) & 0xFF) > 200;
		return iCount;
	}

	static inline u8 s_aucFifo[64 * 1024];
	alignas(32) static inline u8 s_aucDisplay[640 * 480 * 2];
};
} // namespace

TEST_F(HBMPicture, NothingIsDrawnWhileTheMenuIsClosed)
{
	HBMDraw();
	EXPECT_EQ(Pixel(320, 240), RGB(kxBackground));
	EXPECT_EQ(Host_HBMGetState().m_uNumDraws, 0u);
}

// The picture dimmed, the choices stacked in the middle with white labels, the one under the pointer
// lit, and the pointer's arrow; blending is off again afterwards.
TEST_F(HBMPicture, TheOpenMenuDimsThePictureAndShowsItsChoicesAndThePointer)
{
	HBMInit();
	Remotes xRemotes;
	xRemotes.Calc(0, {0, kxOnSystemMenu});
	HBMDraw();
	const u32 uDimmed = Pixel(20, 20);
	for (int c = 0; c < 3; ++c)
	{
		const u8 ucChannel = static_cast<u8>(uDimmed >> (16 - 8 * c));
		const u8 ucBackground = c == 0 ? kxBackground.r : c == 1 ? kxBackground.g : kxBackground.b;
		EXPECT_NEAR(ucChannel, ucBackground * 95 / 255, 2) << "channel " << c;
	}
	// Each choice 320 x 56 about y = 144, 240 and 336, lit under the pointer, with its label.
	const int aiCentreY[] = {144, 240, 336};
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_EQ(Pixel(170, aiCentreY[i]), i == 1 ? 0x4080E0u : 0x384054u) << "choice " << i;
		EXPECT_EQ(Pixel(170, aiCentreY[i] - 27), Pixel(170, aiCentreY[i])) << "choice " << i << ", top row";
		EXPECT_NE(Pixel(170, aiCentreY[i] - 29), Pixel(170, aiCentreY[i])) << "choice " << i << ", above it";
		EXPECT_GT(BrightPixels(200, aiCentreY[i] - 12, 440, aiCentreY[i] + 12), 40) << "choice " << i << "'s label";
		EXPECT_EQ(BrightPixels(161, aiCentreY[i] - 27, 200, aiCentreY[i] + 27), 0) << "choice " << i << "'s left end";
	}
	// The pointer's arrow below and right of the point it points at, in the middle of choice 1.
	EXPECT_EQ(Pixel(322, 246), 0xFFFFFFu);
	EXPECT_EQ(Host_HBMGetState().m_uNumDraws, 1u);
	EXPECT_EQ(g_xHostGX.m_xPixel.m_ucBlendMode, GX_BM_NONE);
}
