// The cape repeating the body's animations: the second column of the body's table entry with the
// body's timing and the entry's mirror and reverse flags, one running clip kept unless forced, nothing
// for clips started by hash, and never at the body's cost.
#include <memory>
#include <string>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Jorv/Vand_ClientEntity_Jorv.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"
#include "Tests/Support/Test_AnimationRig.h"

namespace
{
typedef Vand_ClientEntity_Jorv Jorv;
typedef Kelvo_AnimationController_Animation Controller;
constexpr u32 kuTable = 0x1A0B7AB1;
u32 Hash(const char* szName) { return Kelvo_GetHashID(szName); }
// Table entries: 5 has a cape clip, 6 a mirrored and reversed one, 7 none in the cape's column.
constexpr u32 kuWithCape = 5, kuMirroredCape = 6, kuBodyOnly = 7;

class Vand_JorvCape : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		m_pxRig = std::make_unique<Test_AnimationRig>();
		m_pxRig->Load({Test_AnimationRig::Clip("body_a", {{{0, 0}}}), Test_AnimationRig::Clip("cape_a", {{{0, 0}}}),
					   Test_AnimationRig::Clip("body_b", {{{0, 0}}}), Test_AnimationRig::Clip("cape_b", {{{0, 0}}}),
					   Test_AnimationRig::Clip("body_c", {{{0, 0}}})});
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.AddNewTable(kuTable, 128, 2);
		ASSERT_NE(pxTable, nullptr);
		pxTable->m_uNoOfWeaponStates = 1;
		pxTable->WriteEntry(0, kuWithCape, 0, Hash("body_a"));
		pxTable->WriteEntry(0, kuWithCape, 1, Hash("cape_a"));
		pxTable->WriteEntry(0, kuMirroredCape, 0, Hash("body_b"));
		pxTable->WriteEntry(0, kuMirroredCape, 1, Hash("cape_b"));
		pxTable->FlagPage(0)[kuMirroredCape * 2 + 1].m_ucAllFlags =
			Kelvo_AnimTable_AnimFlags::kucMirrored | Kelvo_AnimTable_AnimFlags::kucReversed;
		pxTable->WriteEntry(0, kuBodyOnly, 0, Hash("body_c"));
		m_pxJorv = std::make_unique<Jorv>(2001);
		m_pxJorv->SetSkin(Hash(Test_AnimationRig::kszSkin));
		m_pxJorv->m_pxAnimTable = pxTable;
	}
	void TearDown() override
	{
		m_pxJorv.reset();
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
		Kelvo_Hierarchy_System::s_pxTweenStorage = nullptr;
		Vand_ActorTest::TearDown();
		Kelvo_AnimTable_System::Reset();
		m_pxRig.reset();
	}
	Controller* Play(u32 uAnimID, bool bForceStart = false, bool bActualHash = false)
	{
		return m_pxJorv->PlayAnim(uAnimID, 0x01000000, 0.1f, bActualHash, 16, bForceStart, true, -1.0f, true, -1.0f, -1.0f,
								  -1.0f, false);
	}
	Controller* CapeController(const char* szClip) const
	{
		if (!m_pxJorv->m_pxCapeAnimation)
			return nullptr;
		Controller* const* ppx = m_pxJorv->m_pxCapeAnimation->m_xControllerAnimationContainer.GetDataByHash(Hash(szClip), true);
		return ppx ? *ppx : nullptr;
	}

	std::unique_ptr<Test_AnimationRig> m_pxRig;
	std::unique_ptr<Jorv> m_pxJorv;
};
} // namespace

// With the costume off only the body plays; with it on the cape plays column 1 of the same entry, the
// entry's flags added and 0x01000000 cleared, its controller kept as the cape's primary.
TEST_F(Vand_JorvCape, TheCapePlaysTheSecondColumnWhileTheCostumeIsOn)
{
	Controller* pxBody = Play(kuWithCape);
	ASSERT_NE(pxBody, nullptr);
	EXPECT_EQ(pxBody->m_uAnimationHash, Hash("body_a"));
	EXPECT_EQ(m_pxJorv->m_pxCapeAnimation, nullptr);

	m_pxJorv->RequestJorvman();
	ASSERT_NE(m_pxJorv->m_pxCapeAnimation, nullptr);
	EXPECT_EQ(Play(kuWithCape), pxBody) << "the body's own answer: its running clip";
	Controller* pxCape = CapeController("cape_a");
	ASSERT_NE(pxCape, nullptr);
	EXPECT_EQ(m_pxJorv->m_uCapeAnimControllerHash, Hash("cape_a"));
	EXPECT_EQ(pxCape->m_uFlags & 0x01000000u, 0u);
	EXPECT_EQ(pxCape->m_uFlags & 0x60000u, 0u);
	EXPECT_EQ(pxCape->m_uFlags & 0x5u, 0x5u);

	ASSERT_NE(Play(kuMirroredCape), nullptr);
	Controller* pxMirrored = CapeController("cape_b");
	ASSERT_NE(pxMirrored, nullptr);
	EXPECT_EQ(pxMirrored->m_uFlags & 0x60000u, 0x60000u) << "mirrored and reversed from the cape's column";
}

// The running cape clip is kept on a second start and restarted when forced; a clip started by hash
// and an entry without a cape clip leave the cape as it is, the body playing all the same.
TEST_F(Vand_JorvCape, TheCapeKeepsItsClipUnlessForcedAndIgnoresHashes)
{
	m_pxJorv->RequestJorvman();
	Play(kuWithCape);
	Controller* pxCape = CapeController("cape_a");
	ASSERT_NE(pxCape, nullptr);
	pxCape->m_uPriority = 99; // marks this controller
	Play(kuWithCape);
	ASSERT_NE(CapeController("cape_a"), nullptr);
	EXPECT_EQ(CapeController("cape_a")->m_uPriority, 99u) << "not restarted";
	Play(kuWithCape, true);
	ASSERT_NE(CapeController("cape_a"), nullptr);
	EXPECT_EQ(CapeController("cape_a")->m_uPriority, 16u) << "restarted when forced";

	Controller* pxBody = Play(Hash("body_b"), false, true);
	ASSERT_NE(pxBody, nullptr);
	EXPECT_EQ(CapeController("cape_b"), nullptr) << "a hash never reaches the cape";
	Controller* pxBodyOnly = Play(kuBodyOnly);
	ASSERT_NE(pxBodyOnly, nullptr);
	EXPECT_EQ(pxBodyOnly->m_uAnimationHash, Hash("body_c"));
	EXPECT_EQ(m_pxJorv->m_uCapeAnimControllerHash, Hash("cape_a")) << "no cape clip for the entry";
}
