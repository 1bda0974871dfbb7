// The game's drive of the sorted render: the opaque tree drawn at its End, the translucent tree kept
// for the passes before and after the outlines (each told its pass number), and the frame's bracket.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"
#include "Project/Vandrels/Game/Independent/Rendering/Vand_SortedRender.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Tests/Support/Test_SortedRenderModels.h"

namespace
{
class Vand_SortedRenderTest : public Test_SortedRenderModels
{
protected:
	void Queue(Kelvo_Animation& rxModel)
	{
		Kelvo_Hierarchy_System::Render(&rxModel, Kelvo_Vector_3(), Kelvo_Matrix_3x3(), 1, 0, Kelvo_Vector_3(), 1.0f, false);
	}
	// The draws with the translucent pass number in force at each.
	static Names DrawnWithPass(const Names& axBefore)
	{
		Names axOut;
		for (size_t i = axBefore.size(); i < Drawn().size(); ++i)
			axOut.push_back(Drawn()[i] + " in pass " + std::to_string(Vand_SpecialFX::s_uTranslucentPass));
		return axOut;
	}
};

TEST_F(Vand_SortedRenderTest, OpaqueNowTranslucentInBothLaterPasses)
{
	Vand_SortedRender::BeginFrame();
	Kelvo_SortedRender::Start();
	Queue(Model(true, 0.5f, "glass"));
	Queue(Model(false, 1.0f, "rock"));
	Queue(Model(true, 0.25f, "mist"));
	Queue(Model(true, 1.0f, "tree"));
	Vand_SortedRender::RenderTranslucentEntitiesEarly();
	EXPECT_EQ(Drawn(), Names{}) << "no pass while the queue collects";
	Vand_SortedRender::End();
	EXPECT_EQ(Drawn(), (Names{"tree", "rock"})) << "the opaque tree, in key order";
	ASSERT_NE(Vand_SortedRender::s_pxTranslucentRenderList, nullptr);
	EXPECT_EQ(Vand_SortedRender::s_pxTranslucentRenderList, Kelvo_SortedRender::GetQueued(0));

	Names axBefore = Drawn();
	Vand_SortedRender::RenderTranslucentEntitiesEarly();
	EXPECT_EQ(DrawnWithPass(axBefore), (Names{"mist in pass 0", "glass in pass 0"})) << "mist, position 2, hangs below";
	axBefore = Drawn();
	Vand_SortedRender::RenderTranslucentEntitiesLate();
	EXPECT_EQ(DrawnWithPass(axBefore), (Names{"mist in pass 1", "glass in pass 1"}));
	Vand_SortedRender::EndFrame();
	EXPECT_EQ(Vand_SortedRender::s_pxTranslucentRenderList, nullptr);
	axBefore = Drawn();
	Vand_SortedRender::RenderTranslucentEntitiesLate();
	EXPECT_EQ(Drawn(), axBefore) << "no tree, nothing drawn";
}

TEST_F(Vand_SortedRenderTest, AnEmptyQueueLeavesNoTranslucentTree)
{
	Vand_SortedRender::BeginFrame();
	Kelvo_SortedRender::Start();
	Vand_SortedRender::End();
	EXPECT_FALSE(Kelvo_SortedRender::IsActive());
	EXPECT_EQ(Vand_SortedRender::s_pxTranslucentRenderList, nullptr);
	Vand_SortedRender::RenderTranslucentEntitiesEarly();
	Vand_SortedRender::RenderTranslucentEntitiesLate();
	EXPECT_EQ(Drawn(), Names{});
	// The entity render with no renderable entity: started, ended, nothing queued.
	Vand_SortedRender::RenderEntities();
	EXPECT_FALSE(Kelvo_SortedRender::IsActive());
	EXPECT_EQ(Kelvo_SortedRender::GetQueueSize(), 0);
}
} // namespace
