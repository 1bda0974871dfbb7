// The console display and the debug-variable menu by their pixels, drawn in real frames with the unit
// font (solid 5 x 10 glyphs) at text scale 1: the panel's background and slide, the prompt and its
// cursor, the scroll-back filling the panel upwards, the background texture's request rule; the
// menu's cascade, highlight, values, step box and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugRectangle.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_IO_Default.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Font.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Kelvo_DebugVariableSystem DVS;
typedef Test_PixelRuns Runs;
constexpr u32 kuPanel = 0xFF2040A0;
constexpr auto kRemove_CommandConsoleDisplay = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;

u32 RGB(const Test_Picture& rxPicture, u32 x, u32 y)
{
	const u8* puc = rxPicture.Pixel(x, y);
	return u32(puc[0]) << 16 | u32(puc[1]) << 8 | puc[2];
}

bool Near_ConsoleDisplay(u32 uRGB, u32 uExpected)
{
	const u8 aucRGB[3] = {u8(uRGB >> 16), u8(uRGB >> 8), u8(uRGB)};
	return Test_PixelNear(aucRGB, uExpected, 12);
}

// The runs [x0, x1) of a row whose pixels are near the colour.
Runs RunsOf_ConsoleDisplay(const Test_Picture& rxPicture, u32 y, u32 uRGB)
{
	return Test_RunsOfRow(rxPicture, y, [uRGB](const u8* puc) { return Test_PixelNear(puc, uRGB, 12); });
}

class Kelvo_CommandConsole_DisplayTest : public ::testing::Test
{
protected:
	Kelvo_CommandConsole_DisplayTest()
	{
		m_xDisc.WriteWhitePixel();
		Kelvo_Font_System::Shutdown();
		EXPECT_TRUE(Test_LoadFont(m_xDisc, Test_UnitFont(), "unit"));
		Kelvo_Texture_Management::LoadTextures();
		Kelvo_CommandConsole::LateInitialise();
		Kelvo_CommandConsole::SetFontScale(1.0f);
		Kelvo_CommandConsole::SetBackgroundColour(kuPanel);
	}
	~Kelvo_CommandConsole_DisplayTest() override
	{
		DVS::Close();
		DVS::s_wszSelectedPath[0] = 0;
		Kelvo_Font_System::Shutdown();
	}

	static Kelvo_CommandConsole_IO_Default& IO() { return *static_cast<Kelvo_CommandConsole_IO_Default*>(Kelvo_CommandConsole::GetIO()); }
	static Test_Picture Console()
	{
		return Test_Render::Drawn([] { Kelvo_CommandConsole::Render(); });
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
};
} // namespace

// Down 400 pixels: the prompt's '>' at x = 7.5 spaces (22.5, pixel 22 on) on the line 2 pixels above the edge, the
// cursor after "> " while it blinks on; sixteen lines of 1 to 16 glyphs, the newest at y = 368 (a
// line above the prompt left free), the oldest at 218.
TEST_F(Kelvo_CommandConsole_DisplayTest, ThePanelShowsThePromptAndTheScrollBackUpwards)
{
	for (u32 i = 0; i < 16; ++i)
		Kelvo_CommandConsole::Printf("%s", std::string(i + 1, 'X').c_str());
	IO().SetDown(true, true);
	Kelvo_Timers::s_fFrameTime = 0.7f;
	IO().Update();
	ASSERT_TRUE(IO().IsCursorShown());
	const Test_Picture xPicture = Console();
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 600, 399), kuPanel));
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 600, 400), 0));
	for (u32 y : {388u, 397u})
	{
		EXPECT_EQ(RunsOf_ConsoleDisplay(xPicture, y, 0xFFFFFF), (Runs{{22, 27}})) << "the prompt, row " << y;
		EXPECT_EQ(RunsOf_ConsoleDisplay(xPicture, y, 0xEF2222), (Runs{{30, 35}})) << "the cursor, row " << y;
	}
	for (u32 i = 0; i < 16; ++i)
	{
		const u32 y = 368 - 10 * (15 - i);
		EXPECT_EQ(RunsOf_ConsoleDisplay(xPicture, y + 5, 0xFFFFFF), (Runs{{22, 27 + 5 * i}})) << "line " << i;
	}
	for (u32 y : {217u, 378u, 387u})
		EXPECT_EQ(RunsOf_ConsoleDisplay(xPicture, y, 0xFFFFFF), Runs{}) << "row " << y;

	Kelvo_Timers::s_fFrameTime = 0.7f;
	IO().Update();
	EXPECT_FALSE(IO().IsCursorShown());
	EXPECT_EQ(RunsOf_ConsoleDisplay(Console(), 392, 0xEF2222), Runs{}) << "the cursor blinks off";
}

// Where the panel's edge is, and which of 40 lines (line k has k + 1 glyphs) the scroll position and
// the prompt leave room for: consecutive lines upwards from the newest shown, 10 pixels apart.
TEST_F(Kelvo_CommandConsole_DisplayTest, ThePanelSlidesScrollsAndShowsTheNewestLineAfterClear)
{
	enum SETUP
	{
		SLIDING,
		SCROLLED_UP,
		PARTLY_DOWN,
		CLEARED,
	};
	const struct
	{
		SETUP m_eSetup;
		u32 m_uEdge;		// the first row below the panel
		u32 m_uNewestRow;	// the top row of the lowest line
		u32 m_uNewestGlyphs;
		u32 m_uNumLines;
		bool m_bPrompt;
	} axCases[] = {
		{SLIDING, 200, 168, 40, 17, true},	 // a quarter second at 800 pixels a second: up to the top edge
		{SCROLLED_UP, 400, 368, 30, 30, true}, // scrolled up 10 from the last page: down to the oldest line
		{PARTLY_DOWN, 32, 20, 40, 3, false},	 // three lines' height and 2 pixels, no prompt
		{CLEARED, 400, 368, 2, 1, true},		 // one line printed after "Clear"
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_CommandConsole::ClearOutput();
		for (u32 i = 0; i < 40; ++i)
			Kelvo_CommandConsole::Printf("%s", std::string(i + 1, 'X').c_str());
		IO().SetDown(false, true);
		Kelvo_Timers::s_fFrameTime = 0.25f;
		switch (rxCase.m_eSetup)
		{
		case SLIDING:
			IO().SetDown(true, false);
			IO().Update();
			break;
		case SCROLLED_UP:
			IO().SetDown(true, true);
			IO().Scroll(false, true);
			break;
		case PARTLY_DOWN:
			IO().SetPartiallyDown(3, true);
			break;
		case CLEARED:
			Kelvo_CommandConsole::ClearOutput();
			Kelvo_CommandConsole::Printf("XX");
			IO().SetDown(true, true);
			break;
		}
		const Test_Picture xPicture = Console();
		EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 600, rxCase.m_uEdge - 1), kuPanel)) << rxCase.m_eSetup;
		EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 600, rxCase.m_uEdge), 0)) << rxCase.m_eSetup;
		if (rxCase.m_bPrompt)
		{
			EXPECT_EQ(RunsOf_ConsoleDisplay(xPicture, rxCase.m_uEdge - 12 + 5, 0xFFFFFF), (Runs{{22, 27}})) << rxCase.m_eSetup;
		}
		u32 uLitRows = 0;
		for (u32 y = 0; y < rxCase.m_uEdge; ++y)
			uLitRows += !RunsOf_ConsoleDisplay(xPicture, y, 0xFFFFFF).empty();
		EXPECT_EQ(uLitRows, 10 * (rxCase.m_uNumLines + (rxCase.m_bPrompt ? 1 : 0))) << rxCase.m_eSetup << ": only these lines";
		for (u32 k = 0; k < rxCase.m_uNumLines; ++k)
			EXPECT_EQ(RunsOf_ConsoleDisplay(xPicture, rxCase.m_uNewestRow - 10 * k + 5, 0xFFFFFF),
					  (Runs{{22, 22 + 5 * (rxCase.m_uNewestGlyphs - k)}}))
				<< rxCase.m_eSetup << " line " << k;
	}
}

// The background texture is asked for on the first draw after a reset: missing, the panel is drawn
// plain; present, the lower part of it shows as the panel comes down. No texture (-1) stays none.
TEST_F(Kelvo_CommandConsole_DisplayTest, TheBackgroundTextureShowsItsLowerPartOrNone)
{
	Kelvo_CommandConsole::SetBackgroundColour(0xFFFFFFFF);
	Kelvo_CommandConsole::SetTexture(-2);
	IO().SetDown(true, true);
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(Console(), 600, 100), 0xFFFFFF)) << "not on the disc: plain";
	const s32 iMissing = IO().GetTextureIndex();
	ASSERT_NE(iMissing, -2);
	Kelvo_CommandConsole::SetTexture(-1);
	Kelvo_CommandConsole::Reset();
	EXPECT_EQ(IO().GetTextureIndex(), -1) << "none stays none";
	if (iMissing >= 0)
		Kelvo_Texture_Management::DestroyTexture(iMissing);

	// Red above green, 4 x 4.
	std::vector<u32> auTexels(16, 0xFF00FF00);
	std::fill(auTexels.begin(), auTexels.begin() + 8, 0xFFFF0000);
	Tool_TPLImage xImage;
	xImage.m_usWidth = xImage.m_usHeight = 4;
	xImage.m_uMinFilter = xImage.m_uMagFilter = 0;
	xImage.m_xTexels = Tool_TileRGB5A3(auTexels, 4, 4);
	m_xDisc.Write("graphics/console/consbk.tpl", Tool_WriteTPL({xImage}));
	Kelvo_CommandConsole::SetTexture(-2);
	// Fully down (400 of 480 rows) the texture shows from 1/6 down, so red ends at row 160; halfway
	// down (200 rows) it shows from 7/12, all green.
	IO().SetDown(true, true);
	Test_Picture xPicture = Console();
	ASSERT_GE(IO().GetTextureIndex(), 0);
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 600, 10), 0xFF0000));
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 600, 155), 0xFF0000));
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 600, 165), 0x00FF00));
	IO().SetDown(false, true);
	IO().SetDown(true, false);
	Kelvo_Timers::s_fFrameTime = 0.25f;
	IO().Update();
	xPicture = Console();
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 600, 2), 0x00FF00));
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 600, 197), 0x00FF00));
	Kelvo_CommandConsole::Reset();
	EXPECT_EQ(IO().GetTextureIndex(), -2) << "asked for again after a reset";
}

namespace
{
// Over mid-grey: the menus' boxes darken it to 72, the highlight bar makes it yellow.
constexpr u32 kuGrey = 0x808080, kuBox = 0x484848, kuBar = 0xBBBB1B;

class Kelvo_DebugVariableMenu_DrawTest : public Kelvo_CommandConsole_DisplayTest
{
protected:
	Kelvo_DebugVariableMenu_DrawTest() { Kelvo_CommandConsole_VarRepository::RemoveAll(); }

	static void Select(const char16_t* wszPath) { std::u16string(wszPath).copy(DVS::s_wszSelectedPath, std::u16string::npos), DVS::s_wszSelectedPath[std::u16string(wszPath).size()] = 0; }
	static Test_Picture Menu()
	{
		DVS::OpenDisplayDVS();
		return Test_Render::Drawn([] {
			Kelvo_DrawDebugRectangle(0, 0, 640, 480, 0xFF808080, KELVO_TRANSLUCENCY_OFF);
			Kelvo_CommandConsole::Render();
		});
	}
};
} // namespace

// With "AI" selected: level 0 at the margins (9.6, 14.4) with "AI" highlighted and " > " beside both
// categories, 26 wide; level 1 from x = 35.6 on the "AI" row: the two variables' names (83 wide) and
// their values, green when writable and dark red when read-only; no step box for a category.
TEST_F(Kelvo_DebugVariableMenu_DrawTest, LevelsCascadeFromTheSelectedRow)
{
	f32 fJump = 1.5f, fLadder = 2.0f;
	int iScore = 3;
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"AI.Jump Node Radius", &fJump, 0.0f, 10.0f, kRemove_CommandConsoleDisplay, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"AI.Ladder Node Radius", &fLadder, 0.0f, 10.0f, kRemove_CommandConsoleDisplay, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"HUD.Score.Player1", &iScore, 0, 10, kRemove_CommandConsoleDisplay, 0));
	Kelvo_CommandConsole_VarRepository::Find("AI.Ladder Node Radius")->m_bReadOnly = true;
	Select(u"AI");
	const Test_Picture xPicture = Menu();
	EXPECT_TRUE(Test_MatchesGolden("debug_variable_menu_levels", xPicture));
	const struct
	{
		u32 x, y, m_uRGB;
		const char* m_szWhat;
	} axPixels[] = {
		{5, 19, kuGrey, "left of the margin"},
		{12, 10, kuGrey, "above the margin"},
		{12, 19, 0xFFFFFF, "\"AI\""},
		{22, 19, kuBar, "the highlight"},
		{30, 19, 0xFFFFFF, "\" > \" beside AI"},
		{12, 29, 0xFFFFFF, "\"HUD\""},
		{34, 29, kuBox, "level 0's box"},
		{30, 29, 0xFFFFFF, "\" > \" beside HUD"},
		{12, 36, kuGrey, "below level 0"},
		{38, 19, 0xFFFFFF, "\"Jump Node Radius\""},
		{112, 19, kuBox, "level 1's box, no highlight"},
		{124, 19, 0x00FF00, "a writable value"},
		{124, 29, 0x7F0000, "a read-only value"},
		{169, 29, 0x7F0000, "the value reaching level 1's right edge"},
		{172, 24, kuGrey, "right of level 1"},
		{600, 19, kuGrey, "no step box"},
	};
	for (const auto& rxPixel : axPixels)
		EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, rxPixel.x, rxPixel.y), rxPixel.m_uRGB))
			<< rxPixel.m_szWhat << " at (" << rxPixel.x << ", " << rxPixel.y << ") is " << std::hex << RGB(xPicture, rxPixel.x, rxPixel.y);
}

// A writable float selected: its row highlighted in level 1 and "+/- 0.100" (42 wide) in a box ending
// at the right margin at y = 14.4; a read-only one gets no box.
TEST_F(Kelvo_DebugVariableMenu_DrawTest, TheSelectedVariablesStepShowsAtTheTopRight)
{
	f32 fJump = 1.5f, fLadder = 2.0f;
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"AI.Jump Node Radius", &fJump, 0.0f, 10.0f, kRemove_CommandConsoleDisplay, 0));
	ASSERT_TRUE(Kelvo_CommandConsole::AddVar(u"AI.Ladder Node Radius", &fLadder, 0.0f, 10.0f, kRemove_CommandConsoleDisplay, 0));
	Kelvo_CommandConsole_VarRepository::Find("AI.Ladder Node Radius")->m_bReadOnly = true;
	Select(u"AI.Jump Node Radius");
	Test_Picture xPicture = Menu();
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 115, 19), kuBar)) << std::hex << RGB(xPicture, 115, 19);
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 115, 29), kuBox));
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 585, 19), kuGrey));
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 590, 19), 0xFFFFFF));
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 603, 19), kuBox)) << "the space in the step text";
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 628, 19), 0xFFFFFF));
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 633, 19), kuGrey));
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 590, 26), kuGrey)) << "one line high";

	Select(u"AI.Ladder Node Radius");
	xPicture = Menu();
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 115, 29), kuBar));
	EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 590, 19), kuGrey)) << "read-only: no step box";
}

// Sixty entries do not fit: the menu starts at the top margin and skips entries so that the selection
// stays on screen (15 skipped, so "V50" is row 35, at y = 364.4), but never past the selection.
TEST_F(Kelvo_DebugVariableMenu_DrawTest, ATallMenuScrollsToKeepTheSelectionVisible)
{
	int aiValues[60] = {};
	std::vector<std::u16string> axNames;
	for (int i = 0; i < 60; ++i)
	{
		axNames.push_back(u"Many.V" + Test_Widen(std::to_string(i / 10) + std::to_string(i % 10)));
		ASSERT_TRUE(Kelvo_CommandConsole::AddVar(axNames.back().c_str(), &aiValues[i], 0, 100, kRemove_CommandConsoleDisplay, 0));
	}
	const struct
	{
		const char16_t* m_wszSelected;
		u32 m_uBarRow;
	} axCases[] = {{u"Many.V50", 369}, {u"Many.V05", 19}, {u"Many.V59", 459}};
	for (const auto& rxCase : axCases)
	{
		Select(rxCase.m_wszSelected);
		const Test_Picture xPicture = Menu();
		for (u32 y = 19; y < 470; y += 10)
			EXPECT_EQ(Near_ConsoleDisplay(RGB(xPicture, 57, y), kuBar), y == rxCase.m_uBarRow)
				<< Test_Narrow(rxCase.m_wszSelected) << " row " << y << " is " << std::hex << RGB(xPicture, 57, y);
		EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 57, 10), kuGrey)) << "nothing above the top margin";
		EXPECT_TRUE(Near_ConsoleDisplay(RGB(xPicture, 57, 468), kuGrey)) << "nothing below the bottom margin";
	}
}
