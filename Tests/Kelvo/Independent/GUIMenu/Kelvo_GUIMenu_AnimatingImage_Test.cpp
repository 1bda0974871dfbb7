// Animating images and text boxes on pages read from layout files. The flip-book: frames taken from
// its child images, sequences, the play modes with their repeat counts stepped at the sequence's rate
// times the scale, the reversed start, drawing the current frame's quad (never past the frames added)
// and the records (one pinned to hand-checked bytes). The text box: the password mask, the prompt for
// an empty entry, scrolling between its limits, and text entry through the platform's text input
// ending into the bound string variable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_AnimatingImage.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_TextBox.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Kelvo/Independent/GUIMenu/Test_WidgetPage.h"

namespace
{
typedef Kelvo_GUIMenu_Widget_AnimatingImage Flipbook;
typedef Kelvo_GUIMenu_Widget_TextBox TextBox;

// Sub-actions of the game's data change to a flip-book, with the data word's fields.
constexpr u32 kuPlay = 1, kuReverse = 2, kuStop = 3;
u32 Word_GUIMenuAnimatingImage(u32 uSequence, u32 uMode, u32 uRepeat) { return uSequence | (uMode << 8) | (uRepeat << 16); }

// A flip-book of four frames (children "f0" to "f3", each frame 10 wide at x = 10 x index) and one
// sequence of the frame count and rate given.
W::Object FlipbookObject(u16 uSequenceFrames = 4, f32 fFPS = 8.0f, u32 uFrames = 4)
{
	W::Object xBook = Make(2007, 0, "Book");
	xBook.m_xBase.m_afPosition[0] = 100.0f;
	xBook.m_xBase.m_afPosition[1] = 50.0f;
	for (u32 i = 0; i < uFrames; ++i)
	{
		const std::string xName = "f" + std::to_string(i);
		W::Object xImage = ImageObject(xName.c_str(), 0, 0, 4, 4);
		xImage.m_xElement.m_xTexture = xName;
		xBook.m_axChildren.push_back(xImage);
		W::Frame xFrame;
		xFrame.m_uTextureHash = Kelvo_GetHashID_IgnoreExtension(xName.c_str());
		xFrame.m_xTexture = xName;
		xFrame.m_afRect[0] = 10.0f * f32(i);
		xFrame.m_afRect[2] = 10.0f;
		xFrame.m_afRect[3] = 20.0f;
		xFrame.m_afUV[2] = 0.5f;
		xBook.m_xWidget.m_axFrames.push_back(xFrame);
	}
	W::AnimSequence xSequence;
	xSequence.m_fFPS = fFPS;
	xSequence.m_uMaxFrames = uSequenceFrames;
	for (u32 i = 0; i < uSequenceFrames; ++i)
		xSequence.m_auFrameIDs.push_back(i);
	xBook.m_xWidget.m_axSequences = {xSequence};
	return xBook;
}

class Kelvo_GUIMenu_AnimatingImageTest : public Test_WidgetPage
{
protected:
	Flipbook* LoadBook(const W::Object& rxBook)
	{
		m_pxPage = Load({rxBook});
		if (!m_pxPage)
			return nullptr;
		Open();
		return Find<Flipbook>("Book");
	}
	// The game's data change to the flip-book, handled at once.
	static void Tell(Flipbook& rxBook, u32 uSub, u32 uData, u32 uType = 2007)
	{
		const Notify xMsg{Notify::ACTION_DATA_CHANGED | (uSub << 16), uType, rxBook.m_uHashID, Notify::OUTSIDE_MENUS, uData};
		EXPECT_EQ(rxBook.HandleMessage(&xMsg), 1u);
	}
	// The counter after each of n updates of the time step.
	static std::vector<u32> Run(Flipbook& rxBook, u32 uUpdates, f32 fStep)
	{
		std::vector<u32> auCounters;
		for (u32 i = 0; i < uUpdates; ++i)
		{
			rxBook.Update(fStep);
			auCounters.push_back(rxBook.m_uCurrentFrame);
		}
		return auCounters;
	}

	Page* m_pxPage = nullptr;
};
} // namespace

// Four frames at 8 a second stepped by updates of 0.13 s (one step each): loop twice, loop for ever,
// ping-pong once, once forwards, once reversed from the last frame; stopping holds the frame.
TEST_F(Kelvo_GUIMenu_AnimatingImageTest, ModesStepTheCounterAndUseUpTheirRepeats)
{
	Flipbook* pxBook = LoadBook(FlipbookObject());
	ASSERT_NE(pxBook, nullptr);
	ASSERT_EQ(pxBook->m_uFrameCount, 4u);
	ASSERT_TRUE(pxBook->IsSequenceValid(0));
	EXPECT_EQ(pxBook->m_axAnimSequence[0].uCurrentNumFrames, 4u);
	const struct
	{
		u32 m_uSub, m_uMode, m_uRepeat;
		std::vector<u32> m_auCounters;
		u16 m_uModeAfter;
	} axCases[] = {
		{kuPlay, 2, 2, {1, 2, 3, 0, 1, 2, 3, 3, 3}, 0},
		{kuPlay, 2, 0xFFFF, {1, 2, 3, 0, 1, 2, 3, 0, 1}, 2},
		{kuPlay, 3, 1, {1, 2, 3, 2, 1, 0, 0, 0, 0}, 0},
		{kuPlay, 1, 0, {1, 2, 3, 3, 3, 3, 3, 3, 3}, 0},
		{kuReverse, 1, 0, {2, 1, 0, 0, 0, 0, 0, 0, 0}, 0},
		{kuPlay, 2, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
	};
	for (const auto& rxCase : axCases)
	{
		pxBook->m_uCurrentFrame = 0;
		pxBook->m_iAnimDirection = 1;
		pxBook->m_fTimeLapse = 0.0f;
		Tell(*pxBook, rxCase.m_uSub, Word_GUIMenuAnimatingImage(0, rxCase.m_uMode, rxCase.m_uRepeat));
		EXPECT_EQ(Run(*pxBook, 9, 0.13f), rxCase.m_auCounters) << rxCase.m_uMode << " " << rxCase.m_uRepeat;
		EXPECT_EQ(pxBook->m_uAnimMode, rxCase.m_uModeAfter);
	}
	// Stop holds the frame; an invalid sequence or another widget type changes nothing.
	Tell(*pxBook, kuPlay, Word_GUIMenuAnimatingImage(0, 2, 0xFFFF));
	Run(*pxBook, 2, 0.13f);
	Tell(*pxBook, kuStop, 0);
	const u32 uHeld = pxBook->m_uCurrentFrame;
	EXPECT_EQ(Run(*pxBook, 3, 0.13f), std::vector<u32>(3, uHeld));
	Tell(*pxBook, kuPlay, Word_GUIMenuAnimatingImage(1, 2, 5));
	Tell(*pxBook, kuPlay, Word_GUIMenuAnimatingImage(0, 2, 5), 2001);
	EXPECT_EQ(pxBook->m_uAnimMode, 0u);
}

// At 10 frames a second each step takes 0.1 s; a scale of 0.5 halves the rate and 0 freezes it.
TEST_F(Kelvo_GUIMenu_AnimatingImageTest, TheRateTimesTheScaleTimesTheSteps)
{
	Flipbook* pxBook = LoadBook(FlipbookObject(4, 10.0f));
	ASSERT_NE(pxBook, nullptr);
	for (const auto& [fScale, uSteps] : std::vector<std::pair<f32, u32>>{{1.0f, 2}, {0.5f, 1}, {0.0f, 0}})
	{
		pxBook->m_uCurrentFrame = 0;
		pxBook->m_fTimeLapse = 0.0f;
		pxBook->m_fFPSScale = fScale;
		Tell(*pxBook, kuPlay, Word_GUIMenuAnimatingImage(0, 2, 0xFFFF));
		pxBook->Update(0.25f);
		EXPECT_EQ(pxBook->m_uCurrentFrame, uSteps) << fScale;
	}
}

// The current frame is drawn as a quad at the widget's place plus the frame's, half a pixel up and
// left, with its texture and corners; the children never. A sequence that counts more frames than
// were added draws nothing past them, and nothing is drawn without a sequence playing.
TEST_F(Kelvo_GUIMenu_AnimatingImageTest, TheCurrentFrameIsDrawnAndNeverOnePastTheFrames)
{
	Flipbook* pxBook = LoadBook(FlipbookObject(6));
	ASSERT_NE(pxBook, nullptr);
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	rxQuad.X[0] = -1.0f;
	pxBook->Render(0);
	EXPECT_EQ(rxQuad.X[0], -1.0f) << "no sequence playing";
	Tell(*pxBook, kuPlay, Word_GUIMenuAnimatingImage(0, 2, 0xFFFF));
	Run(*pxBook, 2, 0.13f);
	pxBook->Render(0);
	EXPECT_EQ(std::vector<f32>(rxQuad.X, rxQuad.X + 4), (std::vector<f32>{119.5f, 129.5f, 129.5f, 119.5f}));
	EXPECT_EQ(std::vector<f32>(rxQuad.Y, rxQuad.Y + 4), (std::vector<f32>{49.5f, 49.5f, 69.5f, 69.5f}));
	EXPECT_EQ(std::vector<f32>(rxQuad.U, rxQuad.U + 4), (std::vector<f32>{0.0f, 0.5f, 0.5f, 0.0f}));
	EXPECT_EQ(rxQuad.TextureIndex, Kelvo_Texture_Management::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("f2")));
	EXPECT_EQ(rxQuad.Colour, 0xFFFFFFFFu);
	Run(*pxBook, 2, 0.13f);
	ASSERT_EQ(pxBook->m_uCurrentFrame, 4u) << "the sequence counts six";
	rxQuad.X[0] = -1.0f;
	pxBook->Render(0);
	EXPECT_EQ(rxQuad.X[0], -1.0f) << "frame 4 was never added";
}

// Reversed with no frames added the counter starts at 0 and nothing is drawn; frames past the
// eighth and frames whose texture no child has are refused; sequences past the fourth are skipped
// with their ids, and the reading goes on.
TEST_F(Kelvo_GUIMenu_AnimatingImageTest, FramesAndSequencesBeyondTheSlotsAreRefused)
{
	W::Object xEmpty = FlipbookObject(3, 8.0f, 0);
	Flipbook* pxEmpty = LoadBook(xEmpty);
	ASSERT_NE(pxEmpty, nullptr);
	Tell(*pxEmpty, kuReverse, Word_GUIMenuAnimatingImage(0, 1, 0));
	EXPECT_EQ(pxEmpty->m_uCurrentFrame, 0u);
	Kelvo_Render::Overlay.X[0] = -1.0f;
	pxEmpty->Render(0);
	EXPECT_EQ(Kelvo_Render::Overlay.X[0], -1.0f);

	GUI::DestroyAllMenuPages();
	W::Object xMany = FlipbookObject();
	for (u32 i = 0; i < 6; ++i)
		xMany.m_xWidget.m_axFrames.push_back(xMany.m_xWidget.m_axFrames[i % 4]);
	W::Frame xStranger = xMany.m_xWidget.m_axFrames[0];
	xStranger.m_uTextureHash = Kelvo_GetHashID_IgnoreExtension("nobody");
	xMany.m_xWidget.m_axFrames.insert(xMany.m_xWidget.m_axFrames.begin(), xStranger);
	for (u32 i = 0; i < 5; ++i)
		xMany.m_xWidget.m_axSequences.push_back(xMany.m_xWidget.m_axSequences[0]);
	m_pxPage = Load({xMany, Make(2006, 0, "After")});
	Flipbook* pxMany = Find<Flipbook>("Book");
	ASSERT_NE(pxMany, nullptr);
	EXPECT_EQ(pxMany->m_uFrameCount, 8u);
	EXPECT_EQ(pxMany->m_axFrameInfo[0].uHashTextureName, Kelvo_GetHashID_IgnoreExtension("f0")) << "the stranger refused";
	EXPECT_TRUE(pxMany->IsSequenceValid(3));
	EXPECT_NE(Find<Widget>("After"), nullptr) << "the skipped ids were read";
	EXPECT_EQ(pxMany->AddFrame(pxMany->m_axFrameInfo[0].uTexureID, 0, 0, 1, 1, {}), Flipbook::NO_FRAME);
	EXPECT_EQ(pxMany->CreateSequence(2, 1.0f), Flipbook::NO_SEQUENCE);
}

// A record by its bytes (hand-checked), then read back: with no child image the frame is refused, the
// sequence is kept with its ids.
TEST_F(Kelvo_GUIMenu_AnimatingImageTest, ARecordIsPinnedToItsBytes)
{
	W::Object xBook = Make(2007, 0, "Book");
	xBook.m_xBase.m_uVersion = 0;
	xBook.m_xWidget.m_uBaseVersion = 0;
	W::Frame xFrame;
	xFrame.m_uTextureHash = 0x01020304;
	xFrame.m_xTexture = "t";
	xFrame.m_afRect[0] = 1.0f;
	xFrame.m_afRect[1] = 2.0f;
	xFrame.m_afRect[2] = 3.0f;
	xFrame.m_afRect[3] = 4.0f;
	W::AnimSequence xSequence;
	xSequence.m_fFPS = 8.0f;
	xSequence.m_uMaxFrames = 3;
	xSequence.m_auFrameIDs = {7, 9};
	xBook.m_xWidget.m_axFrames = {xFrame};
	xBook.m_xWidget.m_axSequences = {xSequence};
	Tool_ChunkWriter xBytes, xBase;
	W::WriteObject(xBytes, xBook);
	W::WriteBasePart(xBase, xBook.m_xBase);
	const std::vector<u8> aucAll = xBytes.Body();
	EXPECT_EQ(std::vector<u8>(aucAll.begin(), aucAll.begin() + 8), (std::vector<u8>{0, 0, 0, 0, 0, 0, 0x07, 0xD7}));
	const std::vector<u8> aucRecord(aucAll.begin() + 8 + long(xBase.Body().size()), aucAll.end());
	const std::vector<u8> aucPinned = {
		0, 0, 0, 0,										 // widget part version 0
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // no exits
		0, 0, 0, 0,										 // no children
		0, 0, 0, 1,										 // one frame:
		0x01, 0x02, 0x03, 0x04, 't', 0, 0, 0,			 // texture hash and name
		0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0, 0x40, 0x80, 0, 0, // x 1, y 2, width 3, height 4
		0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0x3F, 0x80, 0, 0,		 // UVs 0, 0, 1, 1
		0, 0, 0, 1,										 // one sequence:
		0x41, 0, 0, 0, 0, 3, 0, 2,						 // 8 a second, at most 3 frames, 2 ids
		0, 0, 0, 7, 0, 0, 0, 9,							 // ids
	};
	EXPECT_EQ(aucRecord, aucPinned);

	Flipbook* pxBook = LoadBook(xBook);
	ASSERT_NE(pxBook, nullptr);
	EXPECT_EQ(pxBook->m_uFrameCount, 0u);
	ASSERT_TRUE(pxBook->IsSequenceValid(0));
	const ANIMIMAGE_SEQUENCE& rxSequence = pxBook->m_axAnimSequence[0];
	EXPECT_EQ(rxSequence.fFPS, 8.0f);
	EXPECT_EQ(rxSequence.uMaxNumberFrames, 3u);
	EXPECT_EQ(rxSequence.uCurrentNumFrames, 2u);
	EXPECT_EQ(std::vector<u32>(rxSequence.puSequenceFrameId, rxSequence.puSequenceFrameId + 3),
			  (std::vector<u32>{7, 9, 0xFFFFFFFFu}));
	EXPECT_FALSE(pxBook->IsSequenceValid(1));
}

// A child that is not an image, frame and id counts past the chunk are refused and stop the chunk.
TEST_F(Kelvo_GUIMenu_AnimatingImageTest, RecordsWithStrangersOrCountsPastTheChunkAreRefused)
{
	W::Object xStranger = FlipbookObject();
	xStranger.m_axChildren.push_back(Make(2006, 0, "Group"));
	W::Object xFrames = FlipbookObject();
	xFrames.m_xWidget.m_iFrameCountOverride = 0x10000000;
	W::Object xIDs = FlipbookObject();
	xIDs.m_xWidget.m_axSequences[0].m_iIDCountOverride = 0xFFFF;
	for (const auto& [rxBook, szLog] : std::vector<std::pair<W::Object, const char*>>{
			 {xStranger, "type 2006 not taken"}, {xFrames, "frames do not fit"}, {xIDs, "frame ids do not fit"}})
	{
		GUI::DestroyAllMenuPages();
		Load({rxBook, Make(2006, 0, "After")});
		EXPECT_NE(NewLog().find(szLog), std::string::npos) << NewLog();
		EXPECT_EQ(Find<Widget>("After"), nullptr) << szLog;
	}
}

namespace
{
typedef Kelvo_CommandConsole_VarRepository VarRepo;

// A text box "Box" showing its text child "Shown" (prompt text id kuPrompt), bound to "Test.Name".
constexpr u32 kuPrompt = 0x1234;
W::Object TextBoxObject(u32 uMaxChars, bool bPassword, bool bAllowBlank, u32 uVersion = 4)
{
	W::Object xBox = Make(2004, uVersion, "Box");
	xBox.m_xWidget.m_uActiveText = Hash("Shown");
	xBox.m_xWidget.m_uMaxChars = uMaxChars;
	xBox.m_xWidget.m_bPassword = bPassword;
	xBox.m_xWidget.m_bAllowBlank = bAllowBlank;
	xBox.m_xWidget.m_xConsoleVar = "Test.Name";
	W::Object xText;
	xText.m_uType = 1002;
	xText.m_uVersion = 5;
	xText.m_xBase.m_xName = "Shown";
	xText.m_xBase.m_uHashID = Hash("Shown");
	xText.m_xBase.m_uFlags = 2;
	xText.m_fWidth = 100.0f;
	xText.m_fHeight = 20.0f;
	xText.m_xElement.m_uTextID = kuPrompt;
	xBox.m_axChildren = {xText};
	return xBox;
}

class Kelvo_GUIMenu_TextBoxTest : public Test_WidgetPage
{
protected:
	Kelvo_GUIMenu_TextBoxTest()
	{
		VarRepo::Var::Data xData = {};
		xData.wszData = m_awcName;
		xData.uBfrSize = 16;
		VarRepo::Add(u"Test.Name", VarRepo::Var::TYPE_STRING, xData, kRemove, false);
	}
	TextBox* LoadBox(const W::Object& rxBox)
	{
		m_pxPage = Load({rxBox});
		if (!m_pxPage)
			return nullptr;
		Open();
		return Find<TextBox>("Box");
	}
	static std::u16string Shown(TextBox& rxBox)
	{
		rxBox.Render(0);
		const char16_t* wszText = rxBox.m_pxActiveTextElement->GetText();
		return wszText ? wszText : u"(none)";
	}

	char16_t m_awcName[16] = u"abc";
	Page* m_pxPage = nullptr;
};
} // namespace

// The entry is read from the variable on init (sized by it). A password of three characters shows
// eight asterisks when idle and three while it is being typed; a plain entry shows as typed, an empty
// one the prompt again unless blanks are allowed.
TEST_F(Kelvo_GUIMenu_TextBoxTest, TheEntryShowsMaskedPlainOrAsThePrompt)
{
	TextBox* pxBox = LoadBox(TextBoxObject(40, true, false));
	ASSERT_NE(pxBox, nullptr);
	ASSERT_NE(pxBox->m_pxActiveTextElement, nullptr);
	EXPECT_EQ(pxBox->m_uTextEntryMaxChars, 15u) << "the variable holds 15 and the terminator";
	EXPECT_EQ(pxBox->m_pxActiveTextElement->GetFlags() & 0x43Fu, 0x43Fu) << "drawn in every state";
	EXPECT_EQ(Shown(*pxBox), u"********");
	GUI::s_uTextInputID = pxBox->m_uHashID;
	EXPECT_EQ(Shown(*pxBox), u"***");
	GUI::s_uTextInputID = 0;
	pxBox->m_wszTextEntryString[0] = 0;
	EXPECT_EQ(Shown(*pxBox), u"");

	pxBox->m_bIsPasswordField = false;
	EXPECT_EQ(Shown(*pxBox), u"(none)") << "the prompt's id again, its direct text dropped";
	EXPECT_EQ(pxBox->m_pxActiveTextElement->GetTextID(), kuPrompt);
	pxBox->m_bAllowBlankString = true;
	EXPECT_EQ(Shown(*pxBox), u"");
	std::u16string(u"typed").copy(pxBox->m_wszTextEntryString, 5);
	pxBox->m_wszTextEntryString[5] = 0;
	EXPECT_EQ(Shown(*pxBox), u"typed");
}

// Select with A plays the select cue and starts the platform's text input with the box as owner; it
// ends at the next update with the buffer unchanged, and the box writes it to the variable.
TEST_F(Kelvo_GUIMenu_TextBoxTest, SelectStartsTextInputThatEndsIntoTheVariable)
{
	TextBox* pxBox = LoadBox(TextBoxObject(40, false, false));
	ASSERT_NE(pxBox, nullptr);
	std::u16string(u"xyz").copy(pxBox->m_wszTextEntryString, 3);
	EXPECT_EQ(pxBox->ProcessInputActivity(GUI::INPUT_SELECT), u32(GUI::INPUT_SELECT));
	EXPECT_EQ(Cues(), std::vector<u32>{KELVO_GUIMENU_AUDIO_SELECT});
	EXPECT_EQ(GUI::s_uTextInputID, pxBox->m_uHashID);
	EXPECT_EQ(std::u16string(m_awcName), u"abc");
	Frames(1);
	EXPECT_EQ(GUI::s_uTextInputID, 0u);
	EXPECT_EQ(std::u16string(pxBox->m_wszTextEntryString), u"xyz");
	EXPECT_EQ(std::u16string(m_awcName), u"xyz");
	// Without text entry select only plays the cue.
	pxBox->m_uTextEntryMaxChars = 0;
	pxBox->ProcessInputActivity(GUI::INPUT_SELECT);
	EXPECT_EQ(GUI::s_uTextInputID, 0u);
	// Closing the page with the entry empty gives the variable the prompt (none here: unchanged).
	pxBox->m_uTextEntryMaxChars = 15;
	pxBox->m_wszTextEntryString[0] = 0;
	Notify xDeInit{Notify::ACTION_DEINIT, 0, pxBox->m_uHashID, 0, 0};
	EXPECT_EQ(pxBox->HandleMessage(&xDeInit), 1u);
	EXPECT_EQ(std::u16string(m_awcName), u"xyz");
}

// With select held, up and down scroll the text a unit a frame between 0 and the limit (-30 for a text
// 30 units taller than its box); a limit not yet known lets it go no lower than 0. A box whose shown
// text names no child ignores input.
TEST_F(Kelvo_GUIMenu_TextBoxTest, ScrollingStopsAtTheLimitAndAtZero)
{
	TextBox* pxBox = LoadBox(TextBoxObject(0, false, false, 0));
	ASSERT_NE(pxBox, nullptr);
	f32& rfOffset = pxBox->m_pxActiveTextElement->m_fOffsetY;
	auto Scroll = [&](u32 uDirection, u32 uFrames) {
		u32 uAnswer = 0;
		for (u32 i = 0; i < uFrames; ++i)
			uAnswer = pxBox->ProcessInputActivity(GUI::INPUT_SELECT_HELD | uDirection);
		return uAnswer;
	};
	EXPECT_EQ(Scroll(GUI::INPUT_DOWN_HELD, 5), u32(GUI::INPUT_DOWN_HELD));
	EXPECT_EQ(rfOffset, 0.0f) << "limit not known";
	pxBox->m_fOffsetYLimit = -30.0f;
	Scroll(GUI::INPUT_DOWN_HELD, 10);
	EXPECT_EQ(rfOffset, -10.0f);
	Scroll(GUI::INPUT_DOWN_HELD, 40);
	EXPECT_EQ(rfOffset, -30.0f);
	EXPECT_EQ(Scroll(GUI::INPUT_UP_HELD, 40), u32(GUI::INPUT_UP_HELD));
	EXPECT_EQ(rfOffset, 0.0f);

	GUI::DestroyAllMenuPages();
	W::Object xNoText = TextBoxObject(10, false, false);
	xNoText.m_xWidget.m_uActiveText = Hash("Nobody");
	TextBox* pxBlind = LoadBox(xNoText);
	ASSERT_NE(pxBlind, nullptr);
	EXPECT_EQ(pxBlind->m_pxActiveTextElement, nullptr);
	EXPECT_EQ(pxBlind->ProcessInputActivity(GUI::INPUT_SELECT), 0u);
	EXPECT_EQ(GUI::s_uTextInputID, 0u);
}

// Each version reads the fields it holds: the entry's length from 1, the variable from 2, the password
// rule from 3, the blank rule from 4; the record is read whole at each.
TEST_F(Kelvo_GUIMenu_TextBoxTest, RecordsOfVersionsZeroToFourReadTheirFields)
{
	for (u32 uVersion = 0; uVersion <= 4; ++uVersion)
	{
		GUI::DestroyAllMenuPages();
		m_pxPage = Load({TextBoxObject(40, true, true, uVersion), Make(2006, 0, "After")});
		TextBox* pxBox = Find<TextBox>("Box");
		ASSERT_NE(pxBox, nullptr) << uVersion;
		EXPECT_NE(Find<Widget>("After"), nullptr) << uVersion;
		EXPECT_EQ(pxBox->m_uTextEntryMaxChars, uVersion >= 1 ? 40u : 0u) << uVersion;
		EXPECT_EQ(pxBox->m_xConsoleVar.IsBlank(), uVersion < 2) << uVersion;
		EXPECT_EQ(pxBox->m_bIsPasswordField, uVersion >= 3) << uVersion;
		EXPECT_EQ(pxBox->m_bAllowBlankString, uVersion >= 4) << uVersion;
		EXPECT_NE(pxBox->m_pxActiveTextElement, nullptr);
	}
	// An entry longer than a box holds is refused.
	GUI::DestroyAllMenuPages();
	Load({TextBoxObject(5000, false, false), Make(2006, 0, "After")});
	EXPECT_NE(NewLog().find("longer than an entry holds"), std::string::npos) << NewLog();
	EXPECT_EQ(Find<Widget>("After"), nullptr);
}
