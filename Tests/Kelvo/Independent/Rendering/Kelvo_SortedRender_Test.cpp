// The sorted render queue: keys of shapes and models (translucency, kind, texture), the tree by key
// with equal keys spread by queue position, drawing in key order, and overflow at the 301st item or
// the 16 KB of storage counted at the console's item sizes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Tests/Support/Test_SortedRenderModels.h"

namespace
{
typedef Kelvo_SortedRenderItem Item;
typedef Test_SortedRenderModels Kelvo_SortedRenderTest;

TEST_F(Kelvo_SortedRenderTest, KeysOfShapesAndModels)
{
	Kelvo_SortedRender::Start();
	// Queued: a placed opaque shape and a placed faded one; not queued: an instance without a shape, one
	// not placed and a hidden shape.
	Kelvo_Shape xShape, xHidden;
	xHidden.m_uFlags = Kelvo_Shape::kuFlagHidden;
	Kelvo_Shape_Instance xOpaque, xFaded, xNoShape, xNotPlaced, xHiddenShape;
	xOpaque.m_pxTheShape = xFaded.m_pxTheShape = xNotPlaced.m_pxTheShape = &xShape;
	xHiddenShape.m_pxTheShape = &xHidden;
	xFaded.m_fAlpha = 0.999f;
	for (Kelvo_Shape_Instance* px : {&xOpaque, &xFaded, &xNoShape, &xHiddenShape})
		px->SetNewPosAndOri(Kelvo_Vector_3(1, 2, 3), Kelvo_Matrix_3x3());
	for (Kelvo_Shape_Instance* px : {&xOpaque, &xFaded, &xNoShape, &xNotPlaced, &xHiddenShape})
		px->Render(0x3);
	Kelvo_Animation& rxRigid = Model(false, 1.0f), &rxSmooth = Model(true, 1.0f), &rxClear = Model(true, 0.5f);
	for (Kelvo_Animation* px : {&rxRigid, &rxSmooth, &rxClear})
		Kelvo_Hierarchy_System::Render(px, Kelvo_Vector_3(1, 2, 3), Kelvo_Matrix_3x3(), 0x1, 0x40, Kelvo_Vector_3(4, 5, 6),
									   7.0f, false);
	ASSERT_EQ(Kelvo_SortedRender::GetQueueSize(), 5);
	// No textures yet: bits 0-15 hold -1 + 1; the type above them; bit 31 translucent (alpha 0.999).
	EXPECT_EQ(Keys(), (std::vector<u32>{0x00000000, 0x80000000, 0x00020000, 0x00010000, 0x80010000}));
	EXPECT_EQ(Kelvo_SortedRender::GetStorageUsed(), 2u * 24 + 3u * 92);
	const auto& rxItem = static_cast<const Kelvo_SortedRenderItem_Animation&>(*Kelvo_SortedRender::GetQueued(2));
	EXPECT_EQ(rxItem.m_xPosition, Kelvo_Vector_3(1, 2, 3));
	EXPECT_EQ(rxItem.m_uRenderFlags, 0x40u);
	EXPECT_EQ(rxItem.m_xBSCentre, Kelvo_Vector_3(4, 5, 6));
	EXPECT_EQ(rxItem.m_fBSRadius, 7.0f);
	EXPECT_EQ(Drawn(), Names{}) << "nothing drawn while queueing";

	// End: one tree of everything, drawn in key order (the translucent model last).
	Kelvo_SortedRender::End();
	EXPECT_FALSE(Kelvo_SortedRender::IsActive());
	EXPECT_EQ(Drawn(), (Names{"smooth 1", "rigid 1", "smooth 0.5"}));
}

TEST_F(Kelvo_SortedRenderTest, EqualKeysSpreadOverBothSides)
{
	// Queue positions 0..4 of one key: position 1 (bit 0 set) goes higher, 2 lower, 3 higher then
	// higher again (bit 1 set), 4 lower then lower.
	Kelvo_SortedRender::Start();
	std::vector<Kelvo_Animation*> apxModels;
	for (int i = 0; i < 5; ++i)
	{
		apxModels.push_back(&Model(false, 1.0f, "m" + std::to_string(i)));
		Kelvo_Hierarchy_System::Render(apxModels.back(), Kelvo_Vector_3(), Kelvo_Matrix_3x3(), 1, 0, Kelvo_Vector_3(), 1.0f, false);
	}
	Kelvo_SortedRender::End();
	Item* pxRoot = Kelvo_SortedRender::GetQueued(0);
	EXPECT_EQ(pxRoot->m_pxHigher, Kelvo_SortedRender::GetQueued(1));
	EXPECT_EQ(pxRoot->m_pxLower, Kelvo_SortedRender::GetQueued(2));
	EXPECT_EQ(pxRoot->m_pxHigher->m_pxHigher, Kelvo_SortedRender::GetQueued(3));
	EXPECT_EQ(pxRoot->m_pxLower->m_pxLower, Kelvo_SortedRender::GetQueued(4));
	EXPECT_EQ(Drawn(), (Names{"m4", "m2", "m0", "m1", "m3"}));

	// A frame with nothing queued draws nothing.
	ClearDrawn();
	Kelvo_SortedRender::Start();
	Kelvo_SortedRender::End();
	EXPECT_EQ(Drawn(), Names{});
}

TEST_F(Kelvo_SortedRenderTest, OverflowDrawsTheQueueAtOnceAndStartsAgain)
{
	// The 301st shape: the first 300 drawn (none to see: shapes have no draw yet), the queue restarted.
	Kelvo_SortedRender::Start();
	Kelvo_Shape xShape;
	std::vector<Kelvo_Shape_Instance> axShapes(301);
	for (Kelvo_Shape_Instance& rxShape : axShapes)
	{
		rxShape.m_pxTheShape = &xShape;
		rxShape.SetNewPosAndOri(Kelvo_Vector_3(), Kelvo_Matrix_3x3());
	}
	for (int i = 0; i < 300; ++i)
		axShapes[i].Render(1);
	EXPECT_EQ(Kelvo_SortedRender::GetQueueSize(), 300);
	axShapes[300].Render(1);
	EXPECT_TRUE(Kelvo_SortedRender::IsActive());
	EXPECT_EQ(Kelvo_SortedRender::GetQueueSize(), 1);
	EXPECT_EQ(Kelvo_SortedRender::GetStorageUsed(), 24u);
	EXPECT_EQ(Kelvo_SortedRender::GetQueued(0)->m_eType, KELVO_SORTEDRENDERITEM_TYPE_SHAPE);

	// 178 models fill 16,376 bytes; the 179th passes 16,384: the 178 are drawn, translucent ones among
	// them, in key order.
	Kelvo_SortedRender::Start();
	for (int i = 0; i < 178; ++i)
		Kelvo_Hierarchy_System::Render(&Model(i != 7, i == 3 ? 0.5f : 1.0f, i == 3 ? "clear" : i == 7 ? "rigid" : "m"),
									   Kelvo_Vector_3(), Kelvo_Matrix_3x3(), 1, 0, Kelvo_Vector_3(), 1.0f, false);
	EXPECT_EQ(Drawn(), Names{});
	EXPECT_EQ(Kelvo_SortedRender::GetStorageUsed(), 178u * 92);
	Kelvo_Hierarchy_System::Render(&Model(true, 1.0f, "late"), Kelvo_Vector_3(), Kelvo_Matrix_3x3(), 1, 0, Kelvo_Vector_3(),
								   1.0f, false);
	const Names axDrawn = Drawn();
	ASSERT_EQ(axDrawn.size(), 178u);
	EXPECT_EQ(axDrawn[176], "rigid") << "smooth skins first, then hierarchies";
	EXPECT_EQ(axDrawn[177], "clear") << "the translucent model drawn with the rest";
	EXPECT_EQ(Kelvo_SortedRender::GetQueueSize(), 1);
	EXPECT_EQ(Kelvo_SortedRender::GetStorageUsed(), 92u);
}
} // namespace
