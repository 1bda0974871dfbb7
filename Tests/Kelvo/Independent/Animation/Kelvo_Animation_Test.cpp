// The instance's controller interface: the root group, creation with taken, free and unique hashes,
// and destruction by hash, groups looked up first.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

namespace
{
// Checks which controllers an animation instance hands out and gives up. Each test builds its own
// instance; two of them work through its create and destroy calls, then read the registries and
// the root group's children to see what is left. Groups and animation controllers are registered
// apart, so a hash taken in one registry is free in the other, and walking one blocks creation
// only there. Steps within a test build on each other, so the expected hashes hold only in the
// order written.
constexpr u32 kuAnimationActive = KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE;
constexpr u32 kuUnique = KELVO_ANIMATIONCONTROLLER_FLAG_UNIQUE_HASH;

TEST(Kelvo_AnimationTest, TheRootGroupAndTheSkin)
{
	EXPECT_EQ(Kelvo_GetHashID("root"), Kelvo_Animation::kuRootControllerHash);
	Kelvo_Hierarchy_Skin* pxSkin = nullptr;
	ASSERT_TRUE(Kelvo_Animation_System::s_xHandler.NewSkin("hero", pxSkin));
	{
		Kelvo_Animation xAnim("hero");
		EXPECT_EQ(xAnim.GetSkin(), pxSkin);
		const Kelvo_AnimationController_Group& rxRoot = xAnim.m_xRootControllerGroup;
		EXPECT_EQ(rxRoot.m_uControllerHash, 0x3580E2u);
		EXPECT_EQ(rxRoot.m_uFlags, 0x20001u);
		EXPECT_EQ(rxRoot.m_uPriority, 0x4000u);
		EXPECT_EQ(rxRoot.m_pxKelvoAnimation, &xAnim);
		EXPECT_EQ(xAnim.GetTweenStore(), &rxRoot.m_xTweenStore);
		xAnim.SetSkin(Kelvo_GetHashID("villain"));
		EXPECT_EQ(xAnim.GetSkin(), nullptr);
	}
	// The handler is static and would carry the skin into later tests. The inner block has already
	// ended the instance that used it.
	Kelvo_Animation_System::Reset();
}

TEST(Kelvo_AnimationTest, HashesAreTakenOnceAndUniqueOnesCountUp)
{
	Kelvo_Animation xAnim(0u);
	Kelvo_AnimationController_Animation* pxFirst = xAnim.CreateControllerAnimation(10, kuAnimationActive, 1, 0, nullptr, nullptr);
	ASSERT_NE(pxFirst, nullptr);
	EXPECT_EQ(pxFirst->m_pxKelvoAnimation, &xAnim);
	// A taken hash gives nothing, and the blend offered is let go (the leak checker watches).
	EXPECT_EQ(xAnim.CreateControllerAnimation(10, kuAnimationActive, 1, 0, new Kelvo_AnimationBlend(0.5f), nullptr), nullptr);
	// The refused call linked nothing, so the root still has only the first controller.
	EXPECT_EQ(xAnim.m_xRootControllerGroup.GetNumChildControllers(), 1u);
	// A unique hash is the next free one above the hash asked for: 10 is taken, so 11, then 12; 0
	// gives 1, then 2. Each result is dereferenced at once, so a refusal here would crash instead
	// of failing an expectation.
	const u32 auUnique[] = {xAnim.CreateControllerAnimation(10, kuAnimationActive | kuUnique, 1, 0, new Kelvo_AnimationBlend, nullptr)->m_uControllerHash,
							xAnim.CreateControllerAnimation(10, kuAnimationActive | kuUnique, 1, 0, new Kelvo_AnimationBlend, nullptr)->m_uControllerHash,
							xAnim.CreateControllerAnimation(0, kuAnimationActive | kuUnique, 1, 0, new Kelvo_AnimationBlend, nullptr)->m_uControllerHash,
							xAnim.CreateControllerAnimation(0, kuAnimationActive | kuUnique, 1, 0, new Kelvo_AnimationBlend, nullptr)->m_uControllerHash};
	EXPECT_EQ(auUnique[0], 11u);
	EXPECT_EQ(auUnique[1], 12u);
	EXPECT_EQ(auUnique[2], 1u) << "0 is passed over";
	EXPECT_EQ(auUnique[3], 2u);
	EXPECT_NE(xAnim.CreateControllerAnimation(0, kuAnimationActive, 1, 0, new Kelvo_AnimationBlend, nullptr), nullptr) << "0 asked for plainly";
	// A group and an animation controller may share a hash; destroying it takes the group.
	Kelvo_AnimationController_Group* pxGroup = xAnim.CreateControllerGroup(10, kuAnimationActive, 1, new Kelvo_AnimationBlend, nullptr);
	ASSERT_NE(pxGroup, nullptr);
	EXPECT_TRUE(xAnim.DestroyController(10));
	EXPECT_EQ(xAnim.m_xControllerGroupContainer.GetDataByHash(10, false), nullptr);
	EXPECT_NE(xAnim.m_xControllerAnimationContainer.GetDataByHash(10, false), nullptr);
	// With the group gone, the same hash now reaches the animation controller; the third call
	// finds neither.
	EXPECT_TRUE(xAnim.DestroyController(10));
	EXPECT_FALSE(xAnim.DestroyController(10));
	EXPECT_FALSE(xAnim.DestroyController(999));
}

TEST(Kelvo_AnimationTest, NothingIsCreatedWhileARegistryIsWalked)
{
	Kelvo_Animation xAnim(0u);
	Kelvo_AnimationController_Group* pxGroup = xAnim.CreateControllerGroup(5, kuAnimationActive, 1, nullptr, nullptr);
	xAnim.m_xControllerGroupContainer.Traverse(
		[&xAnim, pxGroup](u32, Kelvo_AnimationController_Group**)
		{
			EXPECT_EQ(xAnim.CreateControllerGroup(6, kuAnimationActive | kuUnique, 1, new Kelvo_AnimationBlend, pxGroup), nullptr);
			EXPECT_NE(xAnim.CreateControllerAnimation(6, kuAnimationActive, 1, 0, nullptr, pxGroup), nullptr) << "the other registry";
			// A destruction meanwhile is queued, and the group leaves its registry when the walk ends.
			EXPECT_TRUE(xAnim.DestroyController(5));
		});
	// The queued destruction has run by now. Animation controller 6 was created under group 5 and
	// went with it, which leaves both registries and the root empty.
	EXPECT_EQ(xAnim.m_xControllerGroupContainer.GetNumberOfNodes(), 0);
	EXPECT_EQ(xAnim.m_xControllerAnimationContainer.GetNumberOfNodes(), 0);
	EXPECT_EQ(xAnim.m_xRootControllerGroup.m_pxFirstChildController, nullptr);
}
} // namespace
