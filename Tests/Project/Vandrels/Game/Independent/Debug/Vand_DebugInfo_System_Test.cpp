// The debug-information overlay: the gate of its console variable (texts also under the AI display),
// IDs that refresh their entry or clash with another kind, single-frame entries, the countdown with
// its fade in the last second, entries that never expire, the colour word, and texts cut to 254
// characters and scaled with their depth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Box.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Line.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"
#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_Text.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Console.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Vand_DebugInfo_System DIS;
const Kelvo_RGBA kxRed(1.0f, 0.0f, 0.0f, 1.0f);
const Kelvo_RGBA kxGreen(0.0f, 1.0f, 0.0f, 1.0f);

struct Line
{
	V m_xStart, m_xEnd;
	u32 m_uColour;
};
std::vector<Line> g_axLines;
void Record(const Kelvo_Vector_3& rxStart, const Kelvo_Vector_3& rxEnd, u32 uColour)
{
	g_axLines.push_back({rxStart, rxEnd, uColour});
}

class Vand_DebugInfoOverlay : public ::testing::Test
{
protected:
	Vand_DebugInfoOverlay()
	{
		m_fSavedGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_Timers::s_fGameTime = 0.5f;
		DIS::Initialise();
		DIS::s_bRenderingEnabled = true;
		DIS::s_bAIRenderingEnabled = false;
		Kelvo_Render::s_pfnLineRecorder = Record;
		g_axLines.clear();
	}
	~Vand_DebugInfoOverlay() override
	{
		DIS::Shutdown();
		DIS::s_bRenderingEnabled = false;
		DIS::s_bAIRenderingEnabled = false;
		Kelvo_Render::s_pfnLineRecorder = nullptr;
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
	}
	// One frame as the game runs it: the overlay's update, then its drawing; the lines drawn.
	static size_t Frame()
	{
		g_axLines.clear();
		DIS::Update();
		DIS::Render();
		return g_axLines.size();
	}
	static Vand_DebugInfo_Line* MakeLine(f32 fTime, u32 uID = 0, const Kelvo_RGBA& xColour = kxRed)
	{
		return Vand_DebugInfo_Line::Create(V(0, 0, 1), V(1, 0, 1), xColour, fTime, uID);
	}

	f32 m_fSavedGameTime;
};
} // namespace

// Off, nothing is recorded and nothing drawn; texts alone pass while the AI display is on. The level
// start registers the switch as a console variable.
TEST_F(Vand_DebugInfoOverlay, TheConsoleVariableGatesEveryEntryButTextsUnderTheAIDisplay)
{
	DIS::s_bRenderingEnabled = false;
	EXPECT_EQ(MakeLine(5.0f), nullptr);
	EXPECT_EQ(Vand_DebugInfo_Box::Create(Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1), V(0, 0, 5), kxRed, 5.0f, 3), nullptr);
	EXPECT_EQ(Vand_DebugInfo_Text::Create("off", V(0, 0, 5), kxRed, 5.0f, 0), nullptr);
	EXPECT_EQ(DIS::GetNumEntries(), 0u);

	DIS::s_bAIRenderingEnabled = true;
	EXPECT_EQ(MakeLine(5.0f), nullptr);
	EXPECT_NE(Vand_DebugInfo_Text::Create("state", V(0, 0, 5), kxRed, 5.0f, 0), nullptr);
	EXPECT_EQ(DIS::GetNumEntries(), 1u);
	DIS::s_bAIRenderingEnabled = false;

	Test_ConsoleRun("Rendering.Vand_DebugInfo_System 1");
	EXPECT_TRUE(DIS::s_bRenderingEnabled);
	ASSERT_NE(MakeLine(5.0f), nullptr);
	EXPECT_EQ(Frame(), 1u);
	Test_ConsoleRun("Rendering.Vand_DebugInfo_System 0");
	EXPECT_FALSE(DIS::s_bRenderingEnabled);
	EXPECT_EQ(Frame(), 0u) << "kept, but not drawn";
	EXPECT_EQ(DIS::GetNumEntries(), 2u);
}

// An ID taken by another kind answers null and leaves the entry alone; the same kind's ID refreshes
// the entry: new geometry, time and base colour, the drawn colour and single-frame mark unchanged.
TEST_F(Vand_DebugInfoOverlay, AnIDRefreshesItsEntryOrClashesWithAnotherKind)
{
	Vand_DebugInfo_Box* pxBox = Vand_DebugInfo_Box::Create(Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1), V(0, 0, 5), kxRed, 2.0f, 7);
	ASSERT_NE(pxBox, nullptr);
	EXPECT_EQ(pxBox->m_xOBB.m_xOrient.w, 1.0f);
	EXPECT_EQ(Vand_DebugInfo_Line::Create(V(0, 0, 0), V(1, 1, 1), kxGreen, 9.0f, 7), nullptr);
	EXPECT_EQ(Vand_DebugInfo_Text::Create("seven", V(0, 0, 0), kxGreen, 9.0f, 7), nullptr);
	EXPECT_EQ(pxBox->m_fRenderTime, 2.0f);
	EXPECT_EQ(pxBox->m_xPosition, V(0, 0, 5));

	Vand_DebugInfo_Line* pxLine = MakeLine(0.0f, 8);
	ASSERT_NE(pxLine, nullptr);
	EXPECT_TRUE(pxLine->m_bSingleFrame);
	Vand_DebugInfo_Line* pxAgain = Vand_DebugInfo_Line::Create(V(2, 0, 0), V(3, 0, 0), Kelvo_RGBA(0, 1, 0, 0.5f), 4.0f, 8);
	EXPECT_EQ(pxAgain, pxLine);
	EXPECT_EQ(pxLine->m_xStartPos, V(2, 0, 0));
	EXPECT_EQ(pxLine->m_xEndPos, V(3, 0, 0));
	EXPECT_EQ(pxLine->m_fRenderTime, 4.0f);
	EXPECT_EQ(pxLine->m_xBaseColour.m_fA, 0.5f);
	EXPECT_EQ(pxLine->m_xRenderColour.m_fR, 1.0f) << "the drawn colour stays the creation's";
	EXPECT_TRUE(pxLine->m_bSingleFrame) << "kept by a refresh";
	EXPECT_EQ(DIS::GetNumEntries(), 2u);
	EXPECT_EQ(DIS::Find(8), pxLine);
}

// Time 0 is drawn in the frame it was made and gone by the next; made every frame, it is drawn every
// frame. Time 3 keeps full alpha until a second is left, then fades, and goes in the first update
// after its time went below 0. Time -1 never fades nor expires; the level's end deletes it.
TEST_F(Vand_DebugInfoOverlay, EntriesLiveForTheirTimeAndFadeInTheirLastSecond)
{
	MakeLine(0.0f);
	EXPECT_EQ(Frame(), 1u);
	EXPECT_EQ(Frame(), 0u);
	EXPECT_EQ(DIS::GetNumEntries(), 0u);
	for (int i = 0; i < 4; ++i)
	{
		MakeLine(0.0f);
		EXPECT_EQ(Frame(), 1u) << "frame " << i;
		EXPECT_EQ(DIS::GetNumEntries(), 1u);
	}
	Frame();
	EXPECT_EQ(DIS::GetNumEntries(), 0u);

	// Half a second a frame: 2.5, 2, 1.5, 1, 0.5, 0, -0.5 left after each update, then gone.
	MakeLine(3.0f, 0, Kelvo_RGBA(1.0f, 0.0f, 0.0f, 0.8f));
	Vand_DebugInfo_Line* pxForever = MakeLine(-1.0f, 21, kxGreen);
	const u32 auAlpha[] = {204, 204, 204, 204, 102, 0, 0};
	for (u32 uAlpha : auAlpha)
	{
		ASSERT_EQ(Frame(), 2u);
		EXPECT_EQ(g_axLines[0].m_uColour, 0xFF00FF00u) << "forever: full alpha";
		EXPECT_EQ(g_axLines[1].m_uColour, uAlpha << 24 | 0xFF0000u);
	}
	EXPECT_EQ(Frame(), 1u) << "gone once below 0";
	for (int i = 0; i < 100; ++i)
		Frame();
	EXPECT_EQ(DIS::Find(21), pxForever);
	EXPECT_EQ(pxForever->m_fRenderTime, -1.0f);
	DIS::Shutdown();
	EXPECT_EQ(DIS::GetNumEntries(), 0u);
	EXPECT_EQ(DIS::Find(21), nullptr);

	// With the game's time stopped nothing expires.
	Kelvo_Timers::s_fGameTime = 0.0f;
	MakeLine(0.5f, 30);
	for (int i = 0; i < 10; ++i)
		EXPECT_EQ(Frame(), 1u);
}

// Entries with IDs that run out during the tree's walk are removed after it; those refreshed stay.
TEST_F(Vand_DebugInfoOverlay, EntriesWithIDsExpireTogetherAndRefreshedOnesStay)
{
	for (u32 uID = 1; uID <= 20; ++uID)
		MakeLine(0.0f, uID * 7919u % 101u + 1);
	EXPECT_EQ(DIS::GetNumEntries(), 20u);
	EXPECT_EQ(Frame(), 20u);
	MakeLine(0.0f, 1 * 7919u % 101u + 1);
	EXPECT_EQ(Frame(), 1u) << "only the refreshed one";
	EXPECT_EQ(DIS::GetNumEntries(), 1u);
}

// The colour word: channels held to 0..1, rounded half away from zero, as alpha, red, green, blue.
TEST_F(Vand_DebugInfoOverlay, TheColourWordClampsAndRoundsEachChannel)
{
	const struct
	{
		Kelvo_RGBA m_xColour;
		u32 m_uWord;
	} axCases[] = {
		{Kelvo_RGBA(1, 0, 0, 1), 0xFFFF0000u},
		{Kelvo_RGBA(0.5f, 0.25f, 0.75f, 1), 0xFF8040BFu},
		{Kelvo_RGBA(2.0f, -1.0f, 0, 0.5f), 0x80FF0000u},
		{Kelvo_RGBA(0.2f, 0.4f, 0.6f, 0.0f), 0x00336699u},
	};
	for (const auto& c : axCases)
	{
		Vand_DebugInfo_Line* pxLine = MakeLine(-1.0f, 0, c.m_xColour);
		EXPECT_EQ(pxLine->GetColourWord(), c.m_uWord) << std::hex << c.m_uWord;
	}
}

// Texts are copied as they stand, cut after 254 characters; in front of the camera they are printed
// at 10 / depth, behind it not at all.
TEST_F(Vand_DebugInfoOverlay, TextsAreCutToTheirBufferAndScaledWithDepth)
{
	const std::string xLong(300, 'x');
	Vand_DebugInfo_Text* pxText = Vand_DebugInfo_Text::Create(xLong.c_str(), V(0, 0, 20), kxRed, 1.0f, 0);
	ASSERT_NE(pxText, nullptr);
	EXPECT_EQ(std::string(pxText->m_szText), std::string(254, 'x'));
	Vand_DebugInfo_Text* pxPercent = Vand_DebugInfo_Text::Create("100%s %d %", V(0, 0, -20), kxRed, 1.0f, 4);
	ASSERT_NE(pxPercent, nullptr);
	EXPECT_STREQ(pxPercent->m_szText, "100%s %d %");
	EXPECT_EQ(Vand_DebugInfo_Text::Create("refreshed", V(0, 0, -20), kxRed, 1.0f, 4), pxPercent);
	EXPECT_STREQ(pxPercent->m_szText, "refreshed");

	const Kelvo_CameraData xSaved = Kelvo_Camera::s_axCameraStorage[0];
	Test_PlaceCamera(0, V(0, 0, 0), 0.0f, 999);
	f32 fX = 0, fY = 0, fScale = 0;
	ASSERT_TRUE(pxText->GetPrintPlacement(fX, fY, fScale));
	EXPECT_NEAR(fScale, 0.5f, 1e-5f);
	EXPECT_NEAR(fX, 0.5f, 1e-5f);
	EXPECT_NEAR(fY, 0.5f, 1e-5f);
	EXPECT_FALSE(pxPercent->GetPrintPlacement(fX, fY, fScale)) << "behind the camera";
	Kelvo_Camera::s_axCameraStorage[0] = xSaved;
}
