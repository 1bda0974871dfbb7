// Animated fragments through the entity update: the fade once the animation has ended, at 0.25 s of
// game time a frame; removal without an animation; a frozen game time; drawing in the render walk.
#include "Tests/Support/Test_PrimaryController.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Entity/Ephemera/Kelvo_Entity_AnimatedFragment.h"

namespace
{
// Fragments made from one registered skin are stepped by hand-set frames of game time. The tests
// write the animation's parametric timer directly instead of playing the animation through, then
// read the alpha and the client entity list after each update. The game time is a static shared
// with other tests, so it is cleared on the way out.
class Kelvo_AnimatedFragment : public Kelvo_PhysicalObjectTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectTest::SetUp();
		m_uSkin = AddSkin("shard");
	}
	void TearDown() override
	{
		Kelvo_Timers::s_fGameTime = 0.0f;
		Kelvo_PhysicalObjectTest::TearDown();
	}
	Kelvo_Entity_AnimatedFragment* Make(u32 uAnimID)
	{
		Kelvo_Matrix_3x3 xUnturned;
		xUnturned.Identity();
		return Kelvo_Entity_AnimatedFragment::Project_Create(m_uSkin, uAnimID, Kelvo_Vector_3(1, 2, 3), xUnturned);
	}
	// Compares addresses only and does not dereference the argument, so it can still be asked
	// about a fragment that the update has deleted.
	static bool Alive(const Kelvo_Entity_AnimatedFragment* pxFragment)
	{
		return Kelvo_Entity_Client::s_xList.GetClassifiedList().FindIf(
				   [&](const Kelvo_Entity_Client& rx) { return &rx == pxFragment; }) != nullptr;
	}
	static void Frame(f32 fGameTime)
	{
		Kelvo_Timers::s_fGameTime = fGameTime;
		Kelvo_Entity_System::Update();
	}

	u32 m_uSkin = 0;
};
} // namespace

TEST_F(Kelvo_AnimatedFragment, FadesOverASecondOnceItsAnimationHasEndedThenGoes)
{
	Kelvo_Entity_AnimatedFragment* pxFragment = Make(m_uSkin);
	ASSERT_NE(pxFragment, nullptr);
	EXPECT_EQ(pxFragment->GetClassification(), Kelvo_Chunk_Entity::ANIMATED_FRAGMENT_CLASSIFICATION);
	EXPECT_EQ(pxFragment->m_xShapeInstance.m_xPos, Kelvo_Vector_3(1, 2, 3));
	// This reference points into the fragment's own animation, so it must not be used after the
	// frame that deletes the fragment.
	Kelvo_Animation_PrimaryWrapper& rxWrapper = pxFragment->m_xShapeInstance.m_pxAnimation->m_xPrimaryWrapper;
	EXPECT_EQ(rxWrapper.GetPrimaryAnimHashID(), m_uSkin) << "the type's hash as skin and animation";
	ASSERT_NE(Test_PrimaryController(rxWrapper), nullptr);
	EXPECT_EQ(Test_PrimaryController(rxWrapper)->m_uFlags, 0x9u) << "active and stoppable: loop mode 0";

	// Drawn in the render walk; the fade waits for the timer to read exactly 1.0.
	Kelvo_Entity_System::BeginRender();
	Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	EXPECT_EQ(Kelvo_Entity_System::GetNumRenderableEntities(), 1);
	EXPECT_EQ(pxFragment->m_xShapeInstance.m_pxAnimation->m_xPosition, Kelvo_Vector_3(1, 2, 3));
	Test_PrimaryController(rxWrapper)->m_fParametricTimer = 0.999f;
	Frame(0.25f);
	EXPECT_EQ(pxFragment->m_xShapeInstance.m_fAlpha, 1.0f);
	EXPECT_EQ(pxFragment->m_fFadeTimer, 1.0f);

	Test_PrimaryController(rxWrapper)->m_fParametricTimer = 1.0f;
	// Each frame takes 0.25 off an alpha of 1: 0.75, 0.5, 0.25. These values are exact in binary,
	// so plain equality holds. The liveness check comes first because reading the alpha of a
	// deleted fragment would be invalid.
	for (f32 fAlpha : {0.75f, 0.5f, 0.25f})
	{
		Frame(0.25f);
		ASSERT_TRUE(Alive(pxFragment));
		EXPECT_EQ(pxFragment->m_xShapeInstance.m_fAlpha, fAlpha);
	}
	Frame(0.0f);
	EXPECT_EQ(pxFragment->m_xShapeInstance.m_fAlpha, 0.25f) << "a time scale of 0 freezes the fade";
	Frame(0.25f);
	EXPECT_FALSE(Alive(pxFragment)) << "marked destroyed at the fourth step and deleted by the entity update";
}

TEST_F(Kelvo_AnimatedFragment, AFragmentWithoutAnAnimationGoesAtItsFirstUpdate)
{
	// Only the animation hash is 0; the skin is still the registered one, so the fragment is
	// created and its removal comes from the missing animation.
	Kelvo_Entity_AnimatedFragment* pxFragment = Make(0);
	ASSERT_NE(pxFragment, nullptr);
	Frame(0.25f);
	EXPECT_FALSE(Alive(pxFragment));
}
