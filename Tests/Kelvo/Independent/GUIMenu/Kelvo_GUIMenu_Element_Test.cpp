// The menu elements drawn in real frames over black with the unit font (solid 5 x 10 glyphs, the
// space 3 and '-' 4 wide) and read back by their pixels and the shared screen quad: the image's
// rectangle, corners, colour and the modifiers and animators folded into it (its own and its
// parent's); the text's direct and localised text, its marquee and wrapping; the status text's
// entries; the path carrying its children; the 3D element's model, controller and camera; and the
// layout records of each kind, including the refused ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator_Sequence.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Animation.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Path.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_StatusText.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Modifier.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Tests/Kelvo/Independent/GUIMenu/Test_MenuObject.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_Disc.h"
#include "Tests/Support/Test_Font.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Render.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_GUIMenuWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"

namespace
{
typedef Tool_GUIMenuWriter GUIMenuWriter;
typedef Kelvo_GUIMenu_System GUI;
typedef Kelvo_GUIMenu_Element_Image Image;
typedef Kelvo_GUIMenu_Element_Text Text;
typedef Kelvo_GUIMenu_Element_StatusText Status;
typedef Kelvo_GUIMenu_Element_Path Path;
typedef Test_PixelRuns Runs;

constexpr u32 kuAll = 0x43F;
constexpr u32 kuPage = Text::MENU_TEXT_PAGE;
constexpr u32 kuStart = 0x51A87, kuOptions = 0x0B7105;

Runs RunsOf(const Test_Picture& rxPicture, u32 y, u32 uRGB)
{
	return Test_RunsOfRow(rxPicture, y, [uRGB](const u8* puc) { return Test_PixelNear(puc, uRGB, 12); });
}

// A sequence of one key held in the store, and an animator playing it.
Kelvo_GUIMenu_Animator* NewAnimator(const char* szName, u32 uModifyType, u32 uStates, u32 eDataType,
									std::initializer_list<f32> afValue)
{
	auto* pxSequence = new Kelvo_GUIMenu_Animator_Sequence(szName);
	pxSequence->m_uStateFlags = uStates;
	pxSequence->m_uModifyType = uModifyType;
	pxSequence->m_eDataType = eDataType;
	pxSequence->m_uNumberOfFrames = 1;
	pxSequence->m_pfFrameTimes = new f32[1]{0.0f};
	pxSequence->m_pFrameData = new u32[afValue.size()];
	u32 i = 0;
	for (f32 f : afValue)
		std::memcpy(&pxSequence->m_pFrameData[i++], &f, 4);
	pxSequence->m_fDuration = 1.0f;
	auto* pxAnimator = new Kelvo_GUIMenu_Animator();
	pxAnimator->m_pxSequence = pxSequence;
	return pxAnimator;
}

void GiveAnimators(Kelvo_GUIMenu_Root& rxObject, std::initializer_list<Kelvo_GUIMenu_Animator*> apxAnimators)
{
	rxObject.m_ppxAnimators = new Kelvo_GUIMenu_Animator*[apxAnimators.size()];
	for (Kelvo_GUIMenu_Animator* pxAnimator : apxAnimators)
		rxObject.m_ppxAnimators[rxObject.m_uAnimatorCount++] = pxAnimator;
	rxObject.m_uMaxAnimatorCount = rxObject.m_uAnimatorCount;
}

Kelvo_GUIMenu_Modifier* NewModifier(u32 uModifyType, u32 eDataType, const void* pValue, u32 uBytes, u32 uState = 2)
{
	auto* pxModifier = new Kelvo_GUIMenu_Modifier();
	pxModifier->m_uModifyState = uState;
	pxModifier->m_uModifyType = uModifyType;
	pxModifier->AllocateDataSpace(eDataType, uBytes / 2);
	std::memcpy(pxModifier->m_pucData, pValue, uBytes);
	return pxModifier;
}

void GiveModifiers(Kelvo_GUIMenu_Root& rxObject, std::initializer_list<Kelvo_GUIMenu_Modifier*> apxModifiers)
{
	rxObject.m_ppxModifiers = new Kelvo_GUIMenu_Modifier*[apxModifiers.size()];
	for (Kelvo_GUIMenu_Modifier* pxModifier : apxModifiers)
		rxObject.m_ppxModifiers[rxObject.m_uModifierCount++] = pxModifier;
	rxObject.m_uMaxModifierCount = rxObject.m_uModifierCount;
}

GUIMenuWriter::Object ElementObject(u32 uType, u32 uVersion, const char* szName, f32 fWidth = 0.0f, f32 fHeight = 0.0f)
{
	GUIMenuWriter::Object xObject;
	xObject.m_uType = uType;
	xObject.m_uVersion = uVersion;
	xObject.m_xBase.m_xName = szName;
	xObject.m_xBase.m_uHashID = Kelvo_GetHashID(szName);
	xObject.m_fWidth = fWidth;
	xObject.m_fHeight = fHeight;
	return xObject;
}

class Kelvo_GUIMenu_ElementTest : public ::testing::Test
{
protected:
	Kelvo_GUIMenu_ElementTest()
	{
		m_xDisc.WriteWhitePixel();
		Kelvo_Font_System::Shutdown();
		EXPECT_TRUE(Test_LoadFont(m_xDisc, Test_UnitFont(), "unit"));
		Kelvo_Texture_Management::LoadTextures();
		GUI::Initialise();
		Tool_ChunkWriter xText;
		Tool_TextChunkWriter::WriteHashedText(xText, 1, kuPage, {{kuStart, u"Start"}, {kuOptions, u"Load Game"}});
		EXPECT_TRUE(m_xDisc.LoadChunkFile("menutext.klvBE", xText.Terminator().Data()));
		Kelvo_Timers::s_fFrameTime = 1.0f / 60.0f;
	}
	~Kelvo_GUIMenu_ElementTest() override
	{
		GUI::Shutdown();
		Kelvo_HashedLocalisedText::Shutdown();
		Kelvo_Font_System::Shutdown();
	}

	// A page of the children read from a layout file; null when the page is not listed.
	Kelvo_GUIMenu_Menu_Page* Load(std::vector<GUIMenuWriter::Object> axChildren, const char* szFile = "menu.guiBE")
	{
		GUIMenuWriter::Object xPage;
		xPage.m_xBase.m_xName = "P";
		xPage.m_xBase.m_uHashID = 0x9A6E;
		xPage.m_axChildren = std::move(axChildren);
		Tool_ChunkWriter xFile;
		GUIMenuWriter::WriteMenuPage(xFile, xPage);
		m_uLogged = m_xDisc.LoadLog().size();
		m_xDisc.LoadChunkFile(szFile, xFile.Terminator().Data());
		return GUI::FindMenuPageByID(0x9A6E);
	}
	std::string NewLog() const { return m_xDisc.LoadLog().substr(m_uLogged); }

	static Test_Picture Draw(Kelvo_GUIMenu_Root& rxElement, u32 uState = kuAll)
	{
		return Test_Render::Drawn([&] { rxElement.Render(uState); });
	}

	Test_Disc m_xDisc;
	Test_Render m_xRender;
	size_t m_uLogged = 0;
};
} // namespace

// The quad covers the rectangle shifted half a pixel up and left, its texture corners clockwise from
// the upper left (mirrored when the corners swap), its colour packed with halves rounded up.
TEST_F(Kelvo_GUIMenu_ElementTest, AnImageDrawsItsRectangleWithItsCornersAndColour)
{
	Image xImage;
	xImage.SetLocalPos(100.0f, 50.0f, 0.0f);
	xImage.SetDims(40.0f, 20.0f);
	xImage.SetColour(Kelvo_RGBA(1.0f, 0.5f, 0.0f, 1.0f));
	EXPECT_EQ(xImage.GetFlags(), 0x43Fu);
	const Test_Picture xPicture = Draw(xImage);
	const Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	EXPECT_EQ(rxQuad.Colour, 0xFFFF8000u);
	EXPECT_EQ(std::vector<f32>(rxQuad.X, rxQuad.X + 4), (std::vector<f32>{99.5f, 139.5f, 139.5f, 99.5f}));
	EXPECT_EQ(std::vector<f32>(rxQuad.Y, rxQuad.Y + 4), (std::vector<f32>{49.5f, 49.5f, 69.5f, 69.5f}));
	EXPECT_EQ(std::vector<f32>(rxQuad.U, rxQuad.U + 4), (std::vector<f32>{0, 1, 1, 0}));
	EXPECT_EQ(std::vector<f32>(rxQuad.V, rxQuad.V + 4), (std::vector<f32>{0, 0, 1, 1}));
	// Half a pixel up and left: the pixels of the columns and rows from 99 and 49.
	EXPECT_EQ(RunsOf(xPicture, 49, 0xFF8000), (Runs{{99, 139}}));
	EXPECT_EQ(RunsOf(xPicture, 68, 0xFF8000), (Runs{{99, 139}}));
	EXPECT_EQ(RunsOf(xPicture, 48, 0xFF8000), Runs{});
	EXPECT_EQ(RunsOf(xPicture, 69, 0xFF8000), Runs{});

	xImage.SetUV(0, {1.0f, 0.0f});
	xImage.SetUV(1, {0.0f, 1.0f});
	Draw(xImage);
	EXPECT_EQ(std::vector<f32>(rxQuad.U, rxQuad.U + 4), (std::vector<f32>{1, 0, 0, 1})) << "mirrored across";
	EXPECT_EQ(std::vector<f32>(rxQuad.V, rxQuad.V + 4), (std::vector<f32>{0, 0, 1, 1}));
	EXPECT_EQ(xImage.GetUV(2).u, 0.0f);
	EXPECT_EQ(xImage.GetUV(7).v, 0.0f);

	// Hidden, nothing is drawn, also with a modifier that would move it elsewhere.
	const Kelvo_Vector_3 xMove(200.0f, 0.0f, 0.0f);
	GiveModifiers(xImage, {NewModifier(1, DATA_TYPE_VECTOR_3, &xMove, sizeof(xMove))});
	xImage.ChangeFlag(Kelvo_GUIMenu_Root::FLAG_HIDDEN, true);
	EXPECT_EQ(Test_CountBrightPixels(Draw(xImage), 0, 0, 640, 480, 40), 0u);
	xImage.ChangeFlag(Kelvo_GUIMenu_Root::FLAG_HIDDEN, false);
	EXPECT_EQ(RunsOf(Draw(xImage), 60, 0xFF8000), (Runs{{299, 339}})) << "moved by the modifier";
}

// Modifiers first, then the own animators, then the parent's; an animator not playing in the state
// is restarted and changes nothing.
TEST_F(Kelvo_GUIMenu_ElementTest, ModifiersThenAnimatorsSetTheImagesWidthAlphaAndPosition)
{
	Test_MenuObject xWidget(2001, "W");
	Image* pxImage = new Image();
	xWidget.AddToThisContainer(pxImage);
	xWidget.SetLocalPos(10.0f, 10.0f, 0.0f);
	pxImage->SetLocalPos(90.0f, 40.0f, 0.0f);
	pxImage->SetDims(40.0f, 20.0f);
	const f32 fWidth = 100.0f, fHalf = 0.5f;
	GiveModifiers(*pxImage, {NewModifier(4, DATA_TYPE_FLOAT, &fWidth, 4, kuAll), NewModifier(15, DATA_TYPE_FLOAT, &fHalf, 4, kuAll)});
	Kelvo_GUIMenu_Animator* pxHalve = NewAnimator("halve", 16, 32, KELVO_GUIMENU_ANIMATOR_DATA_TYPE_FLOAT, {0.5f});
	GiveAnimators(*pxImage, {pxHalve});
	GiveAnimators(xWidget, {NewAnimator("slide", 1, 2, KELVO_GUIMENU_ANIMATOR_DATA_TYPE_VECTOR2, {200.0f, 100.0f})});
	pxImage->CalculateWorldPos();

	const struct
	{
		u32 m_uState;
		f32 m_fX, m_fWidth;
	} axCases[] = {
		{32, 99.5f, 50.0f},	 // highlighted: the modifier's width halved; no slide
		{2, 299.5f, 100.0f}, // default: the widget's slide; the modifier's width alone
		{34, 299.5f, 50.0f}, // both
	};
	for (const auto& rxCase : axCases)
	{
		pxHalve->m_fTimer = 0.25f;
		pxImage->Render(rxCase.m_uState);
		const Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
		EXPECT_EQ(rxQuad.X[0], rxCase.m_fX) << rxCase.m_uState;
		EXPECT_EQ(rxQuad.X[1] - rxQuad.X[0], rxCase.m_fWidth) << rxCase.m_uState;
		EXPECT_EQ(rxQuad.Colour, 0x80FFFFFFu) << "alpha 0.5 of 255 gives 128; state " << rxCase.m_uState;
		if (rxCase.m_uState & 32)
			EXPECT_GT(pxHalve->m_fTimer, 0.25f) << "advanced by the frame";
		else
			EXPECT_EQ(pxHalve->m_fTimer, 0.0f) << "restarted out of its state";
	}
}

// The children are offered a notification in order until one answers 1.
TEST_F(Kelvo_GUIMenu_ElementTest, WhisperStopsAtTheFirstChildThatAnswers)
{
	Image xImage;
	Test_MenuObject* apxChildren[3];
	for (u32 i = 0; i < 3; ++i)
	{
		apxChildren[i] = new Test_MenuObject(1001, "c");
		apxChildren[i]->m_uWhisperAnswer = i == 1 ? 1 : 0;
		xImage.AddToThisContainer(apxChildren[i]);
	}
	const Kelvo_Message_GUIMenu_Notify xMsg{};
	EXPECT_EQ(xImage.Whisper(&xMsg), 1u);
	EXPECT_EQ(apxChildren[0]->m_axWhispers.size(), 1u);
	EXPECT_EQ(apxChildren[1]->m_axWhispers.size(), 1u);
	EXPECT_EQ(apxChildren[2]->m_axWhispers.size(), 0u);
	Image xEmpty;
	EXPECT_EQ(xEmpty.Whisper(&xMsg), 0u);
}

// The direct text wins while it exists; SetTextID drops it. Text prints from the rectangle's corner.
TEST_F(Kelvo_GUIMenu_ElementTest, TheDirectTextWinsUntilATextIDReplacesIt)
{
	Text xText;
	xText.SetLocalPos(100.7f, 50.0f, 0.0f);
	xText.SetDims(200.0f, 40.0f);
	xText.SetTextID(kuStart);
	EXPECT_EQ(RunsOf(Draw(xText), 55, 0xFFFFFF), (Runs{{100, 125}})) << "\"Start\", the corner truncated to 100";
	xText.SetText(u"XX");
	EXPECT_EQ(RunsOf(Draw(xText), 55, 0xFFFFFF), (Runs{{100, 110}})) << "the direct text after the id";
	xText.SetTextID(kuOptions);
	EXPECT_EQ(xText.GetText(), nullptr);
	EXPECT_EQ(std::u16string(xText.GetTextUsingTextID()), u"Load Game");
	xText.SetTextID(0x404);
	EXPECT_EQ(Test_CountBrightPixels(Draw(xText), 0, 0, 640, 480, 40), 0u) << "an unknown id prints nothing";
}

// Without wrapping a text at x offset 5 stays on one line; at offset 0 it wraps onto the next.
TEST_F(Kelvo_GUIMenu_ElementTest, WrappingOnlyAtXOffsetZero)
{
	Text xText;
	xText.SetLocalPos(100.0f, 50.0f, 0.0f);
	xText.SetDims(30.0f, 40.0f);
	xText.SetText(u"XXXX XXXX");
	ASSERT_EQ(xText.m_uTextRenderFlags, 0x80u);
	const Test_Picture xWrapped = Draw(xText);
	EXPECT_EQ(RunsOf(xWrapped, 55, 0xFFFFFF), (Runs{{100, 120}}));
	EXPECT_EQ(RunsOf(xWrapped, 65, 0xFFFFFF), (Runs{{100, 120}})) << "the second word on the next line";
	xText.m_fOffsetX = 5.0f;
	const Test_Picture xOneLine = Draw(xText);
	EXPECT_EQ(RunsOf(xOneLine, 55, 0xFFFFFF), (Runs{{105, 125}, {128, 130}})) << "cut at the rectangle";
	EXPECT_EQ(RunsOf(xOneLine, 65, 0xFFFFFF), Runs{});
}

// The marquee: the text, the pad and the text again, the offset advancing by rate x frame time and
// wrapping at text + pad width; a text that fits does not scroll.
TEST_F(Kelvo_GUIMenu_ElementTest, AScrollingTextRunsAsAMarqueeUntilItFits)
{
	Text xText;
	xText.SetLocalPos(100.0f, 50.0f, 0.0f);
	xText.SetDims(100.0f, 20.0f);
	xText.SetText(std::u16string(40, u'X').c_str()); // 200 wide; the pad "  ---  " is 24
	xText.SetTextRenderFlag(0x80, false); // a wrapped print ignores the x offset
	xText.m_fScrollRate = 120.0f;
	xText.m_fScrollOffset = 223.0f;
	Draw(xText);
	EXPECT_FLOAT_EQ(xText.m_fScrollOffset, 1.0f) << "223 + 2 wraps at 224";

	xText.m_fScrollOffset = 188.0f;
	EXPECT_EQ(RunsOf(Draw(xText), 55, 0xFFFFFF), (Runs{{100, 110}, {116, 128}, {134, 200}}))
		<< "offset 190: the text's last 10, the pad's dashes, the text again";

	xText.SetDims(200.0f, 20.0f);
	Draw(xText);
	EXPECT_EQ(xText.m_fScrollOffset, 0.0f) << "exactly as wide as its rectangle";
	xText.SetDims(0.5f, 20.0f);
	xText.m_fScrollOffset = 5.0f;
	Draw(xText);
	EXPECT_EQ(xText.m_fScrollOffset, 0.0f) << "a rectangle under 1 unit";
}

// A copy takes the text and print settings but keeps its own line spacing and scroll offset; the
// font is looked up by name at the next draw (-1 for an unknown name).
TEST_F(Kelvo_GUIMenu_ElementTest, ACopiedTextKeepsItsOwnLineSpacing)
{
	Text xSource;
	xSource.SetText(u"XX");
	xSource.m_fLineSpacing = 1.5f;
	xSource.m_fScrollOffset = 3.0f;
	xSource.m_fOffsetX = 4.0f;
	xSource.SetFontByName("unit.fnt");
	Text xCopy;
	xCopy.SetTextID(kuStart);
	xCopy.Copy(&xSource);
	EXPECT_EQ(std::u16string(xCopy.GetText()), u"XX");
	EXPECT_EQ(xCopy.GetTextID(), kuStart);
	EXPECT_EQ(xCopy.m_fLineSpacing, 1.0f);
	EXPECT_EQ(xCopy.m_fScrollOffset, 0.0f);
	EXPECT_EQ(xCopy.m_fOffsetX, 4.0f);
	Draw(xCopy);
	EXPECT_EQ(xCopy.GetFontID(), Kelvo_Font_System::GetFontHandle("unit.fnt"));
	xCopy.SetFontByName("nofont");
	Draw(xCopy);
	EXPECT_EQ(xCopy.GetFontID(), -1);
}

// Entries (LESS 1), (LESS 5), (NONE): the first that holds wins; with none, nothing prints and the
// colour of the last match stays. Flags 0 wrap at x offset 0 only.
TEST_F(Kelvo_GUIMenu_ElementTest, AStatusTextShowsTheFirstEntryThatHolds)
{
	Status xStatus;
	xStatus.SetLocalPos(100.0f, 50.0f, 0.0f);
	xStatus.SetDims(30.0f, 40.0f);
	xStatus.m_xConsoleVar.m_xConsoleVarName = "GUIMenu.ActiveWidget";
	xStatus.AppendEntry({{1, 4}, kuPage, kuStart, Kelvo_RGBA(1, 0, 0, 1)});
	xStatus.AppendEntry({{5, 4}, kuPage, kuOptions, Kelvo_RGBA(0, 1, 0, 1)});
	const struct
	{
		s32 m_iValue;
		u32 m_uID;
	} axCases[] = {{0, kuStart}, {3, kuOptions}, {9, 0}};
	for (const auto& rxCase : axCases)
	{
		GUI::s_iConsoleVar_ActiveWidget = rxCase.m_iValue;
		xStatus.Update(0.1f);
		EXPECT_EQ(xStatus.m_uActiveTextHash, rxCase.m_uID) << rxCase.m_iValue;
	}
	EXPECT_EQ(Test_CountBrightPixels(Draw(xStatus), 0, 0, 640, 480, 40), 0u) << "no entry holds";
	EXPECT_EQ(xStatus.m_xActiveTextColour.m_fG, 1.0f) << "the last match's colour stays";

	GUI::s_iConsoleVar_ActiveWidget = 3;
	xStatus.Update(0.1f);
	const Test_Picture xWrapped = Draw(xStatus);
	EXPECT_EQ(RunsOf(xWrapped, 55, 0x00FF00), (Runs{{100, 120}})) << "\"Load\"";
	EXPECT_EQ(RunsOf(xWrapped, 65, 0x00FF00), (Runs{{100, 120}})) << "\"Game\" wrapped";
	xStatus.m_fOffsetX = 4.0f;
	const Test_Picture xOneLine = Draw(xStatus);
	EXPECT_EQ(RunsOf(xOneLine, 55, 0x00FF00), (Runs{{104, 124}, {127, 130}}));
	EXPECT_EQ(RunsOf(xOneLine, 65, 0x00FF00), Runs{});

	// Comparison 7 always holds; the table grows by five.
	Status xAny;
	for (u32 i = 0; i < 6; ++i)
		xAny.AppendEntry({{7, 100}, kuPage, kuStart + i, Kelvo_RGBA(1, 1, 1, 1)});
	EXPECT_EQ(xAny.m_uMaxTextInfoEntryCount, 10u);
	xAny.Update(0.1f);
	EXPECT_EQ(xAny.m_uActiveTextHash, kuStart);
}

// The curve point: the first sample below the domain, the last at and past its end, linear between;
// the children follow at once, their own local positions unchanged.
TEST_F(Kelvo_GUIMenu_ElementTest, APathCarriesItsChildrenAlongItsSamples)
{
	Test_MenuObject xPageLike(1, "Page");
	Path* pxPath = new Path();
	xPageLike.AddToThisContainer(pxPath);
	Test_MenuObject* pxChild = new Test_MenuObject(1001, "Knob");
	pxPath->AddToThisContainer(pxChild);
	pxPath->SetLocalPos(10.0f, 20.0f, 0.0f);
	pxChild->SetLocalPos(1.0f, 2.0f, 0.0f);
	pxPath->m_pxPath = new Kelvo_Graph<Kelvo_Vector_3>();
	pxPath->m_pxPath->m_uNumberOfDiscreteSamples = 3;
	pxPath->m_pxPath->m_pxDiscreteSamples =
		new Kelvo_Vector_3[3]{{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, {100.0f, 50.0f, 0.0f}};
	const struct
	{
		f32 m_fValue, m_fX, m_fY;
	} axCases[] = {{0.25f, 50, 0}, {0.75f, 100, 25}, {1.0f, 100, 50}, {2.0f, 100, 50}, {-0.5f, 0, 0}};
	for (const auto& rxCase : axCases)
	{
		pxPath->SetCurrentPathValue(rxCase.m_fValue);
		EXPECT_EQ(pxChild->GetWorldPos().x, 11.0f + rxCase.m_fX) << rxCase.m_fValue;
		EXPECT_EQ(pxChild->GetWorldPos().y, 22.0f + rxCase.m_fY) << rxCase.m_fValue;
		EXPECT_EQ(pxChild->GetLocalPos().x, 1.0f);
		EXPECT_EQ(pxPath->GetNonAnimatedLocalPos().x, 10.0f);
	}
	pxPath->m_pxPath->m_uNumberOfDiscreteSamples = 1;
	for (f32 fValue : {-1.0f, 0.5f, 3.0f})
		EXPECT_EQ(pxPath->GetPathPoint(fValue).x, 0.0f) << "a single sample, at " << fValue;

	// Hidden, it still draws its children.
	Test_MenuObject::DrawLog().clear();
	pxPath->ChangeFlag(Kelvo_GUIMenu_Root::FLAG_HIDDEN, true);
	pxPath->Render(34);
	EXPECT_EQ(Test_MenuObject::DrawLog(), (std::vector<std::pair<std::string, u32>>{{"Knob", 34}}));

	Path xCopy;
	xCopy.Copy(pxPath);
	ASSERT_NE(xCopy.m_pxPath, pxPath->m_pxPath);
	EXPECT_EQ(xCopy.m_pxPath->m_pxDiscreteSamples[0].x, 0.0f);
	EXPECT_EQ(xCopy.m_fPosition, pxPath->m_fPosition);
}

// Each kind's record read from a layout file: images register their texture with the menu flags, a
// text of version 1 keeps its text, of version 2 its id; the status text's entries, the path's curve
// words with the point data skipped.
TEST_F(Kelvo_GUIMenu_ElementTest, ElementRecordsAreReadAtTheirVersions)
{
	m_xDisc.Write("graphics/panel.tpl", Tool_WriteOnePixelTPL(0xFFFF0000));
	GUIMenuWriter::Object xImage = ElementObject(1001, 0, "Img", 40.0f, 20.0f);
	xImage.m_xElement.m_afUV[0] = 1.0f;
	xImage.m_xElement.m_uTextureHash = 0xDEAD;
	xImage.m_xElement.m_xTexture = "panel";
	GUIMenuWriter::Object xOld = ElementObject(1002, 1, "V1");
	xOld.m_xElement.m_xText = "Old";
	xOld.m_xElement.m_fFontScale = 2.0f;
	GUIMenuWriter::Object xID = ElementObject(1002, 2, "V2");
	xID.m_xElement.m_xText = "Dropped";
	xID.m_xElement.m_uTextID = kuOptions;
	GUIMenuWriter::Object xStatus = ElementObject(1005, 0, "S");
	xStatus.m_xElement.m_xConsoleVar = "GUIMenu.ActiveWidget";
	xStatus.m_xElement.m_axEntries = {{1, 0, 0x1111, kuStart, {1, 0, 0, 1}}, {0, 0, 0x1111, kuOptions, {0, 1, 0, 1}}};
	std::vector<GUIMenuWriter::Object> axChildren = {xImage, xOld, xID, xStatus};
	for (u32 uWord : {3u, 10001u, 10002u})
	{
		GUIMenuWriter::Object xPath = ElementObject(1003, 0, "Path");
		xPath.m_xElement.m_uCurveWord = uWord;
		xPath.m_xElement.m_uPointCount = 3;
		xPath.m_xElement.m_afSamples = {f32(uWord), 1, 2};
		xPath.m_axChildren = {ElementObject(1001, 0, "Knob")};
		axChildren.push_back(xPath);
	}
	Kelvo_GUIMenu_Menu_Page* pxPage = Load(axChildren);
	ASSERT_NE(pxPage, nullptr);
	EXPECT_EQ(NewLog(), "");
	ASSERT_EQ(pxPage->GetContainerCount(), 7u);

	auto* pxImage = dynamic_cast<Image*>(pxPage->GetContainerItem(0));
	ASSERT_NE(pxImage, nullptr);
	EXPECT_EQ(pxImage->GetDims().width, 40.0f);
	EXPECT_EQ(pxImage->GetUV(0).u, 1.0f);
	EXPECT_EQ(pxImage->GetTextureNameHash(), Kelvo_GetHashID_IgnoreExtension("panel"));
	ASSERT_GE(pxImage->GetTexture(), 0);
	EXPECT_EQ(Kelvo_Texture_Management::TextureFlags[pxImage->GetTexture()], 0x6028u);
	Kelvo_Texture_Management::LoadTextures();
	EXPECT_EQ(RunsOf(Draw(*pxImage), 10, 0xFF0000), (Runs{{0, 39}})) << "its red picture";
	Kelvo_Texture_Management::TextureFlags[pxImage->GetTexture()] = 0;
	Image xCopy;
	xCopy.Copy(pxImage);
	EXPECT_EQ(xCopy.GetTexture(), pxImage->GetTexture());
	EXPECT_EQ(Kelvo_Texture_Management::TextureFlags[xCopy.GetTexture()], 0x6028u) << "registered again";

	auto* pxOld = dynamic_cast<Text*>(pxPage->GetContainerItem(1));
	ASSERT_NE(pxOld, nullptr);
	EXPECT_EQ(std::u16string(pxOld->GetText()), u"Old");
	EXPECT_EQ(pxOld->m_fFontScale, 2.0f);
	EXPECT_EQ(pxOld->m_uTextRenderFlags, 0x80u);
	auto* pxID = dynamic_cast<Text*>(pxPage->GetContainerItem(2));
	ASSERT_NE(pxID, nullptr);
	EXPECT_EQ(pxID->GetText(), nullptr);
	EXPECT_EQ(pxID->GetTextID(), kuOptions);

	auto* pxStatus = dynamic_cast<Status*>(pxPage->GetContainerItem(3));
	ASSERT_NE(pxStatus, nullptr);
	ASSERT_EQ(pxStatus->GetEntryCount(), 2u);
	EXPECT_EQ(pxStatus->m_pxTextInfoEntries[0].m_uTextPage, kuPage) << "version 0 entries take the menu page";
	GUI::s_iConsoleVar_ActiveWidget = 5;
	pxStatus->Update(0.1f);
	EXPECT_EQ(pxStatus->m_uActiveTextHash, kuOptions);

	for (u32 i = 0; i < 3; ++i)
	{
		auto* pxPath = dynamic_cast<Path*>(pxPage->GetContainerItem(4 + i));
		ASSERT_NE(pxPath, nullptr);
		ASSERT_EQ(pxPath->m_pxPath->m_uNumberOfDiscreteSamples, 1u);
		EXPECT_EQ(pxPath->m_pxPath->m_pxDiscreteSamples[0].x, f32(i == 0 ? 3 : 10000 + i)) << i;
		EXPECT_EQ(pxPath->GetContainerCount(), 1u);
	}
}

// Records that cannot be read stop the chunk with a load-log line, keeping what came before.
TEST_F(Kelvo_GUIMenu_ElementTest, BadElementRecordsAreRefused)
{
	GUIMenuWriter::Object xLong = ElementObject(1002, 4, "Long");
	xLong.m_xElement.m_awcText = std::u16string(1024, u'x');
	GUIMenuWriter::Object xPast = ElementObject(1002, 5, "Past");
	xPast.m_xElement.m_awcText = u"ab";
	xPast.m_xElement.m_iTextCountOverride = 100000;
	GUIMenuWriter::Object xNoSamples = ElementObject(1003, 0, "Empty");
	GUIMenuWriter::Object xManySamples = ElementObject(1003, 0, "Many");
	xManySamples.m_xElement.m_afSamples = {1, 2, 3};
	xManySamples.m_xElement.m_iSampleCountOverride = 0x20000000;
	GUIMenuWriter::Object xPoints = ElementObject(1003, 0, "Points");
	xPoints.m_xElement.m_uCurveWord = 10000;
	xPoints.m_xElement.m_uPointCount = 0x10000000;
	GUIMenuWriter::Object xEntries = ElementObject(1005, 1, "Entries");
	xEntries.m_xElement.m_iEntryCountOverride = 0x08000000;
	const struct
	{
		GUIMenuWriter::Object m_xObject;
		const char* m_szLog;
	} axCases[] = {
		{xLong, "text count past 1023 characters or the chunk"},
		{xPast, "text count past 1023 characters or the chunk"},
		{xNoSamples, "path without samples"},
		{xManySamples, "path without samples or with samples past the chunk"},
		{xPoints, "curve points past the chunk"},
		{xEntries, "entries past the chunk"},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_GUIMenu_Menu_Page* pxPage = Load({ElementObject(1001, 0, "Before"), rxCase.m_xObject, ElementObject(1001, 0, "After")});
		ASSERT_NE(pxPage, nullptr) << rxCase.m_szLog;
		EXPECT_NE(NewLog().find(rxCase.m_szLog), std::string::npos) << NewLog();
		EXPECT_EQ(pxPage->FindContainerItemByLocalName("After"), nullptr) << rxCase.m_szLog;
		EXPECT_NE(pxPage->FindContainerItemByLocalName("Before"), nullptr) << rxCase.m_szLog;
		GUI::DestroyAllMenuPages();
	}

	// Strings with no end in the chunk: the image's texture name, the text's font name.
	for (u32 uType : {1001u, 1002u})
	{
		GUIMenuWriter::BasePart xPageBase;
		xPageBase.m_xName = "P";
		xPageBase.m_uHashID = 0x9A6E;
		GUIMenuWriter::BasePart xChildBase;
		xChildBase.m_xName = "Cut";
		Tool_ChunkWriter xFile;
		xFile.Begin("UIMP").U32(5).U32(1);
		GUIMenuWriter::WriteBasePart(xFile, xPageBase);
		xFile.F32(0.0f).F32(0.0f).U32(1).U32(uType == 1001 ? 0 : 6).U32(uType);
		GUIMenuWriter::WriteBasePart(xFile, xChildBase);
		xFile.U32(0).F32(1.0f).F32(1.0f);
		if (uType == 1001)
			xFile.F32(0).F32(0).F32(1).F32(1).U32(0);
		else
			xFile.U32(kuPage).U32(0);
		xFile.Bytes("graphics", 8).End().Terminator();
		m_uLogged = m_xDisc.LoadLog().size();
		m_xDisc.LoadChunkFile("cut.guiBE", xFile.Data());
		EXPECT_NE(NewLog().find(uType == 1001 ? "\"Cut\" of type 1001: its texture name has no end"
											  : "\"Cut\" of type 1002: its font name has no end"),
				  std::string::npos)
			<< NewLog();
		ASSERT_NE(GUI::FindMenuPageByID(0x9A6E), nullptr);
		GUI::DestroyAllMenuPages();
	}
}

namespace
{
typedef Kelvo_GUIMenu_Element_Animation Anim3D;
typedef Kelvo_AnimationController_Animation Controller;

class Kelvo_GUIMenu_AnimationElementTest : public ::testing::Test
{
protected:
	Kelvo_GUIMenu_AnimationElementTest()
	{
		m_xRig.Load({Test_AnimationRig::Clip("turn", {{{0, 0}, {1, 90}}}), Test_AnimationRig::Clip("wave", {{{0, 0}}})});
	}
	static Controller* ControllerOf(const Anim3D& rxElement)
	{
		Controller* const* ppx = rxElement.GetModel()->m_xControllerAnimationContainer.GetDataByHash(rxElement.m_uHashID, false);
		return ppx ? *ppx : nullptr;
	}

	Test_AnimationRig m_xRig;
	Test_Render m_xRender;
};
} // namespace

// No skin, no model however often it updates; the spin goes on either way.
TEST_F(Kelvo_GUIMenu_AnimationElementTest, AModelIsMadeAtTheFirstUpdateWithASkin)
{
	Anim3D xElement;
	xElement.m_xRotationSpeed = Kelvo_Euler_3(0.0f, 1.0f, 0.0f);
	for (u32 i = 0; i < 3; ++i)
		xElement.Update(0.5f);
	EXPECT_EQ(xElement.GetModel(), nullptr);
	EXPECT_FLOAT_EQ(xElement.m_xRenderOrient.y, 1.5f);
	xElement.Render(0x43F, 0.0f, 0.0f, 640.0f, 480.0f); // nothing to draw

	xElement.m_uHashID = 0x3D;
	xElement.SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
	xElement.SetAnim(Kelvo_GetHashID("turn"), 1);
	EXPECT_EQ(xElement.GetModel(), nullptr) << "stored until the next update";
	xElement.Update(0.5f);
	ASSERT_NE(xElement.GetModel(), nullptr);
	Controller* pxTurn = ControllerOf(xElement);
	ASSERT_NE(pxTurn, nullptr);
	EXPECT_EQ(pxTurn->m_uAnimationHash, Kelvo_GetHashID("turn"));
	EXPECT_EQ(pxTurn->m_eNewState, Controller::PLAYING);
}

// The same animation with the same flags keeps playing; with other flags it restarts through
// FINISHED to PLAYING; another animation replaces the controller.
TEST_F(Kelvo_GUIMenu_AnimationElementTest, SetAnimKeepsRestartsOrReplacesTheController)
{
	Anim3D xElement;
	xElement.m_uHashID = 0x3D;
	xElement.SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
	xElement.SetAnim(Kelvo_GetHashID("turn"), 1);
	xElement.Update(0.0f);
	Controller* pxTurn = ControllerOf(xElement);
	ASSERT_NE(pxTurn, nullptr);
	pxTurn->m_eCurrentState = Controller::PLAYING;
	pxTurn->m_eNewState = Controller::INVALID;
	xElement.SetAnim(Kelvo_GetHashID("turn"), 1);
	EXPECT_EQ(ControllerOf(xElement), pxTurn);
	EXPECT_EQ(pxTurn->m_eNewState, Controller::INVALID) << "left running";
	xElement.SetAnim(Kelvo_GetHashID("turn"), 3);
	EXPECT_EQ(ControllerOf(xElement), pxTurn);
	EXPECT_EQ(pxTurn->m_uFlags, 3u);
	EXPECT_EQ(pxTurn->m_eNewState, Controller::PLAYING) << "restarted";
	xElement.SetAnim(Kelvo_GetHashID("wave"), 3);
	ASSERT_NE(ControllerOf(xElement), nullptr);
	EXPECT_EQ(ControllerOf(xElement)->m_uAnimationHash, Kelvo_GetHashID("wave"));
}

// Drawn over (160, 120)-(480, 360), the game camera comes back as it was: position, orientation,
// viewing area, the field of view (set again with aspect 1), depth writes off, culling as before.
TEST_F(Kelvo_GUIMenu_AnimationElementTest, DrawingPutsTheGameCameraBack)
{
	Anim3D xElement;
	xElement.SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
	xElement.Update(0.0f);
	ASSERT_NE(xElement.GetModel(), nullptr);
	Kelvo_Camera::SetPosition(Kelvo_Vector_3(1.0f, 2.0f, 3.0f));
	Kelvo_Camera::SetViewingArea(0.9f, 0.8f, 0.05f, 0.1f);
	Kelvo_Camera::SetHorizontalFieldOfView(1.2f, 1.0f);
	const Kelvo_CameraData xBefore = Kelvo_Camera::GetCurrentCamera();
	Kelvo_Hierarchy_System::s_bNoCulling = false;
	bool bDepthWrites = true;
	Test_Render::Drawn([&] {
		xElement.Render(0x43F, 160.0f, 120.0f, 480.0f, 360.0f);
		bDepthWrites = Kelvo_Render::CurrentStates.ZBufferWriteEnabled;
	});
	const Kelvo_CameraData& rxAfter = Kelvo_Camera::GetCurrentCamera();
	EXPECT_EQ(rxAfter.Position.x, 1.0f);
	EXPECT_EQ(rxAfter.Position.z, 3.0f);
	EXPECT_EQ(rxAfter.ViewingArea.Width, 0.9f);
	EXPECT_EQ(rxAfter.ViewingArea.YOffset, 0.1f);
	EXPECT_FLOAT_EQ(Kelvo_Camera::GetHorizontalFieldOfView(), 1.2f);
	EXPECT_EQ(rxAfter.HalfFieldOfViewY, xBefore.HalfFieldOfViewY);
	for (u32 i = 0; i < 9; ++i)
		EXPECT_EQ(rxAfter.Orientation.Element[i / 3][i % 3], xBefore.Orientation.Element[i / 3][i % 3]) << i;
	EXPECT_FALSE(bDepthWrites);
	EXPECT_FALSE(Kelvo_Hierarchy_System::s_bNoCulling);
}

// Hand-checked bytes of a text record of version 5 and an image record (both with base parts of
// version 0), as the layout writer writes them and the reader takes them back.
TEST_F(Kelvo_GUIMenu_ElementTest, PinnedTextAndImageRecords)
{
	GUIMenuWriter::Object xText = ElementObject(1002, 5, "t", 10.0f, 5.0f);
	xText.m_xBase.m_uVersion = 0;
	xText.m_xBase.m_uHashID = 0xA;
	xText.m_xElement.m_awcText = u"Hi";
	xText.m_xElement.m_uTextID = 0x1234;
	xText.m_xElement.m_xFont = "f";
	xText.m_xElement.m_uPrintFlags = 0x100;
	xText.m_xElement.m_fScrollRate = 2.0f;
	GUIMenuWriter::Object xImage = ElementObject(1001, 0, "i", 10.0f, 5.0f);
	xImage.m_xBase.m_uVersion = 0;
	xImage.m_xBase.m_uHashID = 0xB;
	xImage.m_xElement.m_uTextureHash = 0xDEAD;
	xImage.m_xElement.m_xTexture = "ab";
	Tool_ChunkWriter xChunk;
	xChunk.Begin("UIMP");
	GUIMenuWriter::WriteObject(xChunk, xText);
	GUIMenuWriter::WriteObject(xChunk, xImage);
	xChunk.End();
	const u32 kuOne = 0x3F800000, kuTen = 0x41200000, kuFive = 0x40A00000;
	std::vector<u32> auExpected = {
		5, 1002,														   // header: version 5, a text
		0, 't' << 24, kuOne, kuOne, kuOne, kuOne, 0, 0, 0, 0xA, 0, 0, 0, 1, // base part 0: name, colour, position, id, flags, threshold, translucency
		0, kuTen, kuFive,												   // element base 0: 10 x 5
		2, 0x00480069,													   // two 16-bit characters "Hi"
		0x1234, 'f' << 24, kuOne, 0x100, 0x40000000,					   // id, font "f", scale 1, flags, rate 2
		0,																   // no children
		0, 1001,														   // header: version 0, an image
		0, 'i' << 24, kuOne, kuOne, kuOne, kuOne, 0, 0, 0, 0xB, 0, 0, 0, 1, //
		0, kuTen, kuFive, 0, 0, kuOne, kuOne, 0xDEAD, 0x61620000,		   // corners, stored hash, name "ab"
		0,
	};
	const std::vector<u8> aucBody = xChunk.Body();
	ASSERT_EQ(aucBody.size(), 16 + 4 * auExpected.size());
	for (size_t i = 0; i < auExpected.size(); ++i)
	{
		const u8* puc = &aucBody[16 + 4 * i];
		EXPECT_EQ(u32(puc[0]) << 24 | u32(puc[1]) << 16 | u32(puc[2]) << 8 | puc[3], auExpected[i]) << "word " << i;
	}

	Kelvo_GUIMenu_Menu_Page* pxPage = Load({xText, xImage});
	ASSERT_NE(pxPage, nullptr);
	ASSERT_EQ(pxPage->GetContainerCount(), 2u);
	auto* pxText = dynamic_cast<Text*>(pxPage->GetContainerItem(0));
	ASSERT_NE(pxText, nullptr);
	EXPECT_EQ(pxText->GetText(), nullptr) << "the id drops the text";
	EXPECT_EQ(pxText->GetTextID(), 0x1234u);
	EXPECT_EQ(pxText->m_uTextRenderFlags, 0x100u) << "no wrap added from version 5";
	EXPECT_EQ(pxText->m_fScrollRate, 2.0f);
	auto* pxImage = dynamic_cast<Image*>(pxPage->GetContainerItem(1));
	ASSERT_NE(pxImage, nullptr);
	EXPECT_STREQ(pxImage->GetTextureName().Buffer, "ab");
	EXPECT_EQ(pxImage->GetTextureNameHash(), Kelvo_GetHashID_IgnoreExtension("ab")) << "the stored hash replaced";
}
