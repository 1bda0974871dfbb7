// Gamescene animation templates as actors read them: the entry playing at a time, fidgets chosen by
// weight, the fidget template an entry names, and the table found by unique ID.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_AnimTemplate_System.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_FidgetAnimTemplate.h"
#include "Project/Quor/Gamescene/Quor_Gamescene_RigidAnimTemplate.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_AnimationRig.h"

namespace
{
typedef Quor_Gamescene_AnimTemplate Template;

template <class Entry> Entry* AddEntry(Template& rxTemplate, const char* szAnim, bool bTween, bool bLoop = false)
{
	auto* pxEntry = new Entry;
	pxEntry->m_uAnimHashID = Kelvo_GetHashID(szAnim);
	pxEntry->m_bTween = bTween;
	pxEntry->m_bLoop = bLoop;
	rxTemplate.AddEntry(pxEntry);
	return pxEntry;
}

class Quor_Gamescene_AnimTemplates : public testing::Test
{
protected:
	void SetUp() override
	{
		m_pxRig = new Test_AnimationRig;
		// "step" carries the actor 2 m along +Z over its second while turning it 90 degrees about Y.
		Tool_HierarchyWriter::Anim xStep = Test_AnimationRig::Clip("step", {{{0, 0}}}, 1.0f);
		xStep.m_bMovement = true;
		xStep.m_axTracks.push_back({{{0.0f, Test_AboutY(0), Kelvo_Vector_3(0, 0, 0)}, {1.0f, Test_AboutY(90), Kelvo_Vector_3(0, 0, 2)}}, false});
		m_pxRig->Load({Test_AnimationRig::Clip("two", {{{0, 0}}}, 2.0f), Test_AnimationRig::Clip("one", {{{0, 0}}}, 1.0f), xStep});
	}
	void TearDown() override
	{
		Quor_Gamescene_AnimTemplate_System::Reset();
		delete m_pxRig;
	}
	Test_AnimationRig* m_pxRig = nullptr;
};
} // namespace

// Tweens take 0.2 s; a plain entry lasts its clip; a loop lasts its seconds, its loops of the clip,
// or for ever with no duration; past the last entry nothing plays.
TEST_F(Quor_Gamescene_AnimTemplates, TheEntryAtATimeFollowsTweensClipsAndLoops)
{
	Template xOneShot(Template::TYPE_STATIC);
	const auto* pxTwo = AddEntry<Quor_Gamescene_StaticAnimTemplate_Entry>(xOneShot, "two", true);
	const auto* pxOne = AddEntry<Quor_Gamescene_StaticAnimTemplate_Entry>(xOneShot, "one", false);
	Template xLooping(Template::TYPE_LOOPING);
	auto* pxThrice = AddEntry<Quor_Gamescene_LoopingAnimTemplate_Entry>(xLooping, "one", false, true);
	pxThrice->m_fDuration = 3.0f;
	auto* pxSeconds = AddEntry<Quor_Gamescene_LoopingAnimTemplate_Entry>(xLooping, "two", false, true);
	pxSeconds->m_fDuration = 0.5f;
	pxSeconds->m_bLoopTimeInSeconds = true;
	Template xEndless(Template::TYPE_STATIC);
	const auto* pxEndless = AddEntry<Quor_Gamescene_StaticAnimTemplate_Entry>(xEndless, "one", false, true);
	Template xEmpty(Template::TYPE_STATIC);
	const struct
	{
		const Template* m_pxTemplate;
		f32 m_fTime;
		const Quor_Gamescene_AnimTemplate_Entry* m_pxExpected;
	} axCases[] = {
		{&xOneShot, 0.1f, pxTwo},	 {&xOneShot, 2.2f, pxTwo}, {&xOneShot, 2.3f, pxOne}, {&xOneShot, 3.1f, pxOne},
		{&xOneShot, 3.3f, nullptr},	 {&xLooping, 2.9f, pxThrice}, {&xLooping, 3.1f, pxSeconds},
		{&xLooping, 3.6f, nullptr}, {&xEndless, 1000.0f, pxEndless}, {&xEmpty, 0.0f, nullptr},
	};
	for (const auto& rxCase : axCases)
		EXPECT_EQ(rxCase.m_pxTemplate->GetCurrentEntry(rxCase.m_fTime), rxCase.m_pxExpected) << "at " << rxCase.m_fTime;
}

// Weights 1, 1 and 2 of a total 4: a draw in [0.5, 1) picks the third; a total above the weights'
// sum falls to the last; no entries: none. A fidget is named only by an entry of no duration.
TEST_F(Quor_Gamescene_AnimTemplates, FidgetsAreChosenByWeightAndNamedByEndlessEntries)
{
	Quor_Gamescene_FidgetAnimTemplate xFidgets;
	xFidgets.m_fTotalWeighting = 4.0f;
	const Quor_Gamescene_FidgetAnimTemplate_Entry* apxEntries[3];
	for (int i = 0; i < 3; ++i)
	{
		auto* pxEntry = AddEntry<Quor_Gamescene_FidgetAnimTemplate_Entry>(xFidgets, "one", false);
		pxEntry->m_fFidgetWeight = i == 2 ? 2.0f : 1.0f;
		apxEntries[i] = pxEntry;
	}
	int aiChosen[3] = {};
	Kelvo_RandomGenerator xMirror;
	Kelvo_Random::s_xSharedGenerator.Seed(-1, 0);
	xMirror.Seed(-1, 0);
	for (int i = 0; i < 200; ++i)
	{
		const f32 u = xMirror.NextUnit();
		const Quor_Gamescene_FidgetAnimTemplate_Entry* pxChosen = xFidgets.ChooseFidget();
		const int iExpected = u < 0.25f ? 0 : (u < 0.5f ? 1 : 2);
		EXPECT_EQ(pxChosen, apxEntries[iExpected]) << "u " << u;
		for (int e = 0; e < 3; ++e)
			aiChosen[e] += pxChosen == apxEntries[e];
	}
	EXPECT_GT(aiChosen[0], 20);
	EXPECT_GT(aiChosen[2], aiChosen[0]);
	xFidgets.m_fTotalWeighting = 100.0f;
	Kelvo_Random::s_xSharedGenerator.Seed(-1, 0);
	for (int i = 0; i < 20; ++i)
		EXPECT_NE(xFidgets.ChooseFidget(), nullptr);
	EXPECT_EQ(Quor_Gamescene_FidgetAnimTemplate().ChooseFidget(), nullptr);

	Quor_Gamescene_StaticAnimTemplate_Entry xEntry;
	xEntry.m_uFidgetBehaviourID = 7;
	EXPECT_EQ(xEntry.GetFidgetBehaviourID(), 7u);
	xEntry.m_fDuration = 0.5f;
	EXPECT_EQ(xEntry.GetFidgetBehaviourID(), 0xFFFFFFFFu);
}

// The first position of an ID; -1 and no template for an unknown one; the clock is the scaled time.
TEST_F(Quor_Gamescene_AnimTemplates, TheTableFindsTemplatesByUniqueID)
{
	typedef Quor_Gamescene_AnimTemplate_System System;
	System::AllocateAnimTemplatePointers(3);
	for (u32 u = 0; u < 3; ++u)
	{
		auto* pxTemplate = new Template(Template::TYPE_STATIC);
		pxTemplate->m_uUniqueID = u == 2 ? 11u : 10u + u;
		System::SetAnimTemplatePointer(u, pxTemplate);
	}
	System::SetAnimTemplatePointer(3, new Template(Template::TYPE_STATIC)); // outside: deleted
	EXPECT_EQ(System::GetIndexFromUniqueID(11), 1);
	EXPECT_EQ(System::GetIndexFromUniqueID(12), -1);
	EXPECT_EQ(System::GetAnimTemplate(u32(System::GetIndexFromUniqueID(12))), nullptr);
	EXPECT_EQ(System::GetAnimTemplate(0)->m_uUniqueID, 10u);
	const f32 fSaved = Kelvo_Timers::s_fLocalScaledTime;
	Kelvo_Timers::s_fLocalScaledTime = 12.5f;
	EXPECT_EQ(System::GetTimeForAnimSequence(), 12.5f);
	Kelvo_Timers::s_fLocalScaledTime = fSaved;
}

// A rigid template of a tweened step, a clip that is not loaded and another step: the tween moves
// nothing, the step playing gives the part played so far, a missing clip moves nothing and takes no
// time, and past the end both steps give their whole movement, the second turned by the first. Other
// kinds never move the actor.
TEST_F(Quor_Gamescene_AnimTemplates, ARigidTemplateChainsItsEntriesMovements)
{
	Quor_Gamescene_RigidAnimTemplate xRigid;
	AddEntry<Quor_Gamescene_RigidAnimTemplate_Entry>(xRigid, "step", true);
	AddEntry<Quor_Gamescene_RigidAnimTemplate_Entry>(xRigid, "missing", false);
	AddEntry<Quor_Gamescene_RigidAnimTemplate_Entry>(xRigid, "step", false);
	const f32 s = std::sqrt(0.5f);
	const struct
	{
		f32 m_fTime;
		Kelvo_Vector_3 m_xPosition;
		Kelvo_Matrix_3x3 m_xOrientation;
	} axCases[] = {
		{0.1f, Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1)},
		{0.7f, Kelvo_Vector_3(0, 0, 1), Kelvo_Matrix_3x3(s, 0, s, 0, 1, 0, -s, 0, s)},
		{1.2f, Kelvo_Vector_3(0, 0, 2), Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0)},
		{10.0f, Kelvo_Vector_3(2, 0, 2), Kelvo_Matrix_3x3(-1, 0, 0, 0, 1, 0, 0, 0, -1)},
	};
	for (const auto& rxCase : axCases)
	{
		Kelvo_Vector_3 xPosition(9, 9, 9);
		Kelvo_Matrix_3x3 xOrientation(9, 9, 9, 9, 9, 9, 9, 9, 9);
		xRigid.GetMovementOffset(rxCase.m_fTime, xPosition, xOrientation);
		EXPECT_TRUE(Test_Near(xPosition, rxCase.m_xPosition, 1e-3f)) << "at " << rxCase.m_fTime;
		for (int i = 0; i < 3; ++i)
			for (int j = 0; j < 3; ++j)
				EXPECT_NEAR(xOrientation.Element[i][j], rxCase.m_xOrientation.Element[i][j], 1e-3f)
					<< "at " << rxCase.m_fTime << ", e" << i + 1 << j + 1;
	}
	Template xStatic(Template::TYPE_STATIC);
	AddEntry<Quor_Gamescene_StaticAnimTemplate_Entry>(xStatic, "step", false);
	Kelvo_Vector_3 xPosition(9, 9, 9);
	Kelvo_Matrix_3x3 xOrientation(9, 9, 9, 9, 9, 9, 9, 9, 9);
	xStatic.GetMovementOffset(10.0f, xPosition, xOrientation);
	EXPECT_EQ(xPosition, Kelvo_Vector_3(0, 0, 0));
	EXPECT_EQ(xOrientation.e11 + xOrientation.e22 + xOrientation.e33, 3.0f);
	EXPECT_EQ(xOrientation.e12, 0.0f);
}
