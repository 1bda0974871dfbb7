// The thought bubble in a running game: its layout's two pages written to the disc, the bubble grown in
// and faded out frame by frame at 60 a second, the chain trailing a moving anchor, and the page objects
// it places and sizes for the first and the second local player.
#include <cmath>
#include <memory>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Base.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_ThoughtBubble.h"
#include "Tests/Project/Vandrels/Game/Independent/Interface/Vand_MenusTest.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
typedef Vand_ThoughtBubble Bubble;
constexpr f32 kfFrame = 1.0f / 60.0f;
constexpr u32 kuPicture = 6; // recorded 200 x 100

class Vand_ThoughtBubbleTest : public Vand_MenusTest
{
protected:
	Vand_ThoughtBubbleTest() : m_fSavedGameTime(Kelvo_Timers::s_fGameTime)
	{
		Kelvo_Timers::s_fGameTime = kfFrame;
		for (u32 i = 0; i < Bubble::kuNumLocalPlayers; ++i)
			Bubble::s_iBubbleTextureIndices[i] = 0;
	}
	~Vand_ThoughtBubbleTest() override
	{
		Kelvo_Timers::s_fGameTime = m_fSavedGameTime;
		for (u32 i = 0; i < Bubble::kuNumLocalPlayers; ++i)
			Bubble::s_iBubbleTextureIndices[i] = Bubble::s_iBubbleCount[i] = 0;
	}
	// Both players' pages: the three bubbles and the pictures 1, 3 and 6 (6 recorded 200 x 100).
	void WriteLayout()
	{
		Tool_ChunkWriter xWriter;
		for (u32 uPlayer = 0; uPlayer < 2; ++uPlayer)
		{
			const auto Hash = [uPlayer](const Bubble::HashPair& rx) { return uPlayer == 0 ? rx.m_uHash1 : rx.m_uHash2; };
			std::vector<W::Object> axChildren;
			for (const Bubble::HashPair& rxPair : Bubble::uTHOUGHTBUBBLES_BUBBLE_IDS)
				axChildren.push_back(Image(Hash(rxPair)));
			for (u32 uPicture : {1u, 3u, kuPicture})
			{
				W::Object xPicture = Image(Hash(Bubble::uTHOUGHTBUBBLES_IMAGE_IDS[uPicture]));
				xPicture.m_fWidth = uPicture == kuPicture ? 200.0f : 30.0f;
				xPicture.m_fHeight = uPicture == kuPicture ? 100.0f : 30.0f;
				axChildren.push_back(xPicture);
			}
			W::WriteMenuPage(xWriter, Page(Hash(Bubble::uTHOUGHTBUBBLES_MENU_ID), axChildren));
		}
		m_xDisc.Write("GUIMenu/tbubbles.guiBE", xWriter.Terminator().Data());
	}
	static Kelvo_GUIMenu_Element_Base* Element(u32 uID)
	{
		return dynamic_cast<Kelvo_GUIMenu_Element_Base*>(GUI::FindRootObjectByID(uID));
	}
	static void Frames(Bubble& rxBubble, u32 uCount, Kelvo_Vector_2 xAnchor, const Vand_ClientEntity_Player* pxPlayer = nullptr)
	{
		for (u32 i = 0; i < uCount; ++i)
			rxBubble.Update(xAnchor, pxPlayer);
	}

	f32 m_fSavedGameTime;
};
} // namespace

// Enabling takes about 40 frames at 60 a second; disabling hides the smallest bubble after about 0.67 s,
// the middle one after 1.33 s and the picture bubble after 2 s; a disabling bubble asked to show again
// finishes disabling first, and once disabled starts enabling again.
TEST_F(Vand_ThoughtBubbleTest, ItGrowsInOverFortyFramesAndFadesOutBubbleByBubble)
{
	WriteLayout();
	Bubble xBubble;
	const Kelvo_Vector_2 xAnchor(300.0f, 200.0f);
	xBubble.SetRender(true, nullptr);
	ASSERT_EQ(xBubble.m_eState, Bubble::VAND_THOUGHTBUBBLE_ENABLING);
	Frames(xBubble, 20, xAnchor);
	EXPECT_NEAR(xBubble.m_pxBubbleChain[2].m_xTransitionSize.x, 50.0f, 0.5f) << "halfway grown";
	Frames(xBubble, 19, xAnchor);
	EXPECT_EQ(xBubble.m_eState, Bubble::VAND_THOUGHTBUBBLE_ENABLING) << "frame 39";
	Frames(xBubble, 2, xAnchor);
	EXPECT_EQ(xBubble.m_eState, Bubble::VAND_THOUGHTBUBBLE_ENABLED) << "frame 41";
	xBubble.Render(nullptr);
	EXPECT_EQ(Bubble::s_iBubbleCount[0], 3);

	xBubble.SetRender(false, nullptr);
	ASSERT_EQ(xBubble.m_eState, Bubble::VAND_THOUGHTBUBBLE_DISABLING);
	const struct
	{
		u32 m_uFrames; // total since disabling began
		bool m_abShown[3];
		s32 m_iCount;
	} axSteps[] = {
		{39, {true, true, true}, 3},   {41, {false, true, true}, 2},	{79, {false, true, true}, 2},
		{81, {false, false, true}, 1}, {119, {false, false, true}, 1},
	};
	u32 uDone = 0;
	for (const auto& r : axSteps)
	{
		Frames(xBubble, r.m_uFrames - uDone, xAnchor);
		uDone = r.m_uFrames;
		xBubble.SetRender(true, nullptr);
		EXPECT_EQ(xBubble.m_eState, Bubble::VAND_THOUGHTBUBBLE_DISABLING) << r.m_uFrames;
		for (u32 i = 0; i < 3; ++i)
			EXPECT_EQ(xBubble.m_pxBubbleChain[i].m_bRender, r.m_abShown[i]) << "frame " << r.m_uFrames << " bubble " << i;
		xBubble.Render(nullptr);
		EXPECT_EQ(Bubble::s_iBubbleCount[0], r.m_iCount) << r.m_uFrames;
	}
	Frames(xBubble, 2, xAnchor);
	EXPECT_EQ(xBubble.m_eState, Bubble::VAND_THOUGHTBUBBLE_DISABLED);
	xBubble.Render(nullptr);
	EXPECT_EQ(Bubble::s_iBubbleCount[0], 0);
	xBubble.SetRender(true, nullptr);
	EXPECT_EQ(xBubble.m_eState, Bubble::VAND_THOUGHTBUBBLE_ENABLING);
	for (u32 i = 0; i < 3; ++i)
		EXPECT_TRUE(xBubble.m_pxBubbleChain[i].m_bRender) << "enabling shows every bubble again";
}

// When the anchor jumps, each bubble is pulled onto its leash of the previous one and kept above it;
// at rest the chain homes one pixel a step onto its rest offsets, rising to the upper right.
TEST_F(Vand_ThoughtBubbleTest, TheChainTrailsTheAnchorOnItsLeashAndHomesToItsRestPlaces)
{
	Bubble xBubble;
	xBubble.SetState(Bubble::VAND_THOUGHTBUBBLE_ENABLED, nullptr);
	Frames(xBubble, 300, Kelvo_Vector_2(100.0f, 300.0f));
	const Vand_Bubble* pxChain = xBubble.m_pxBubbleChain;
	EXPECT_NEAR(pxChain[1].m_xPosition.x, 105.0f, 1.0f);
	EXPECT_NEAR(pxChain[1].m_xPosition.y, 285.0f, 1.0f);
	EXPECT_NEAR(pxChain[2].m_xPosition.x, 115.0f, 2.0f);
	EXPECT_NEAR(pxChain[2].m_xPosition.y, 255.0f, 2.0f);

	Frames(xBubble, 1, Kelvo_Vector_2(400.0f, 350.0f));
	EXPECT_EQ(pxChain[0].m_xPosition.x, 400.0f);
	for (u32 i = 1; i < 3; ++i)
	{
		// The leash pulls along the line to the previous bubble, the rule above it moves only y, and a
		// homing step one pixel.
		const f32 fAcross = std::fabs(pxChain[i - 1].m_xPosition.x - pxChain[i].m_xPosition.x);
		EXPECT_LE(fAcross, pxChain[i].m_fHomeOffsetLength + 1.01f) << "bubble " << i << " on its leash";
		EXPECT_GT(pxChain[i].m_xPosition.x, 340.0f) << "bubble " << i << " pulled after the anchor";
		EXPECT_LE(pxChain[i].m_xPosition.y, pxChain[i - 1].m_xPosition.y - pxChain[i - 1].m_xSize.y + 1.01f)
			<< "bubble " << i << " above the previous";
	}
}

// Drawn at a distance of 20 the chain is half size about the anchor; the 200 x 100 picture is fitted
// into the picture bubble, shrunk to 0.8 and centred. A distance of 5 clamps the scale to 1 and 0 keeps
// it. Pictures 0 and 2 and indices outside 0 to 11 place no picture.
TEST_F(Vand_ThoughtBubbleTest, RenderPlacesTheBubblesAndFitsThePictureScaledByDistance)
{
	WriteLayout();
	Bubble xBubble;
	ASSERT_EQ(Bubble::s_xThoughtBubble_Image_Sizes[kuPicture].x, 200.0f);
	EXPECT_EQ(Bubble::s_xThoughtBubble_Image_Sizes[0].x, 0.0f);
	const Kelvo_Vector_2 xAnchor(320.0f, 240.0f);
	xBubble.SetState(Bubble::VAND_THOUGHTBUBBLE_ENABLED, nullptr);
	Frames(xBubble, 200, xAnchor);
	Bubble::s_iBubbleTextureIndices[0] = s32(kuPicture);

	const struct
	{
		f32 m_fDistance, m_fScale;
	} axDistances[] = {{20.0f, 0.5f}, {0.0f, 0.5f}, {5.0f, 1.0f}, {10.0f, 1.0f}};
	for (const auto& r : axDistances)
	{
		xBubble.SetDistanceScale(r.m_fDistance);
		ASSERT_EQ(xBubble.m_fDistanceScale, r.m_fScale) << r.m_fDistance;
		xBubble.Render(nullptr);
		for (u32 i = 0; i < 3; ++i)
		{
			const Vand_Bubble& rxBubble = xBubble.m_pxBubbleChain[i];
			const Kelvo_Vector_2 xAt = xAnchor + (rxBubble.m_xPosition - xAnchor) * r.m_fScale;
			const f32 fSize = rxBubble.m_xSize.x * r.m_fScale;
			const Kelvo_GUIMenu_Element_Base* pxObject = Element(Bubble::uTHOUGHTBUBBLES_BUBBLE_IDS[i].m_uHash1);
			ASSERT_NE(pxObject, nullptr);
			EXPECT_FLOAT_EQ(pxObject->GetLocalPos().x, xAt.x) << r.m_fDistance << " bubble " << i;
			EXPECT_FLOAT_EQ(pxObject->GetLocalPos().y, xAt.y - fSize) << r.m_fDistance << " bubble " << i;
			EXPECT_FLOAT_EQ(pxObject->GetDims().width, fSize);
		}
		const Vand_Bubble& rxLargest = xBubble.m_pxBubbleChain[2];
		const Kelvo_Vector_2 xAt = xAnchor + (rxLargest.m_xPosition - xAnchor) * r.m_fScale;
		const f32 fBubble = 100.0f * r.m_fScale, fWidth = 0.8f * fBubble, fHeight = 0.4f * fBubble;
		const Kelvo_GUIMenu_Element_Base* pxPicture = Element(Bubble::uTHOUGHTBUBBLES_IMAGE_IDS[kuPicture].m_uHash1);
		EXPECT_FLOAT_EQ(pxPicture->GetDims().width, fWidth) << r.m_fDistance;
		EXPECT_FLOAT_EQ(pxPicture->GetDims().height, fHeight) << r.m_fDistance;
		EXPECT_FLOAT_EQ(pxPicture->GetLocalPos().x, xAt.x + 0.5f * (fBubble - fWidth)) << r.m_fDistance;
		EXPECT_FLOAT_EQ(pxPicture->GetLocalPos().y, xAt.y - 0.5f * (fBubble - fHeight) - fHeight) << r.m_fDistance;
	}

	Kelvo_GUIMenu_Element_Base* pxPicture = Element(Bubble::uTHOUGHTBUBBLES_IMAGE_IDS[kuPicture].m_uHash1);
	pxPicture->SetDims(1.0f, 1.0f);
	for (s32 iIndex : {0, 2, 12, 24, -1})
	{
		Bubble::s_iBubbleTextureIndices[0] = iIndex;
		xBubble.Render(nullptr);
		EXPECT_EQ(pxPicture->GetDims().width, 1.0f) << iIndex;
		EXPECT_EQ(Bubble::s_iBubbleCount[0], 3) << iIndex;
	}
}

// A player whose owner is not the first local player (1001 here) draws on the second page with the
// second entries of the picture index and the count; the first page is left alone. Pages destroyed at a
// level's end leave the bubble drawing nothing.
TEST_F(Vand_ThoughtBubbleTest, TheSecondPlayerUsesTheSecondPageAndItsOwnEntries)
{
	WriteLayout();
	std::unique_ptr<Vand_ClientEntity_Player> pxPlayer(new Vand_ClientEntity_Player(4321, VAND_CHARACTER_TYPE_TOVIK));
	pxPlayer->m_uOwnerGUID = 1001;
	Bubble& rxBubble = *pxPlayer->m_pxThoughtBubble;
	rxBubble.SetBubbleTextureIndex(3, pxPlayer.get());
	EXPECT_EQ(Bubble::s_iBubbleTextureIndices[1], 3);
	EXPECT_EQ(Bubble::s_iBubbleTextureIndices[0], 0);
	EXPECT_EQ(rxBubble.GetBubbleTextureIndex(1001), 3);
	EXPECT_EQ(rxBubble.GetBubbleTextureIndex(1000), 0);

	rxBubble.SetDistanceScale(10.0f);
	rxBubble.SetRender(true, pxPlayer.get());
	Frames(rxBubble, 60, Kelvo_Vector_2(200.0f, 200.0f), pxPlayer.get());
	ASSERT_EQ(rxBubble.m_eState, Bubble::VAND_THOUGHTBUBBLE_ENABLED);
	rxBubble.Render(pxPlayer.get());
	EXPECT_EQ(Bubble::s_iBubbleCount[1], 3);
	EXPECT_EQ(Bubble::s_iBubbleCount[0], 0);
	EXPECT_FLOAT_EQ(Element(Bubble::uTHOUGHTBUBBLES_BUBBLE_IDS[2].m_uHash2)->GetDims().width, 100.0f);
	EXPECT_FLOAT_EQ(Element(Bubble::uTHOUGHTBUBBLES_BUBBLE_IDS[2].m_uHash1)->GetDims().width, 4.0f) << "first page untouched";
	EXPECT_FLOAT_EQ(Element(Bubble::uTHOUGHTBUBBLES_IMAGE_IDS[3].m_uHash2)->GetDims().width, 24.0f) << "30 x 0.8";
	EXPECT_FLOAT_EQ(Element(Bubble::uTHOUGHTBUBBLES_IMAGE_IDS[3].m_uHash1)->GetDims().width, 30.0f);

	ASSERT_TRUE(GUI::DestroyMenuPage(Bubble::uTHOUGHTBUBBLES_MENU_ID.m_uHash1, true));
	ASSERT_TRUE(GUI::DestroyMenuPage(Bubble::uTHOUGHTBUBBLES_MENU_ID.m_uHash2, true));
	ASSERT_EQ(GUI::FindRootObjectByID(Bubble::uTHOUGHTBUBBLES_BUBBLE_IDS[0].m_uHash2), nullptr);
	rxBubble.Render(pxPlayer.get());
	EXPECT_EQ(Bubble::s_iBubbleCount[1], 3);
}
