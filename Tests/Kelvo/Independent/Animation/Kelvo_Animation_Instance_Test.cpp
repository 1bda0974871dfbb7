// The animated model instance: construction, copying, destruction and skin changes; its frame (timers,
// render, bones and sphere, each once a frame), the sounds of the last frame and the debug tree, over
// skins and clips loaded through the real loader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationAttachment.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationBlend.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugText.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_Solution.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tests/Support/Test_SoundRequests.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
using Controller = Kelvo_AnimationController_Animation;
using Writer_AnimationInstance = Tool_HierarchyWriter;
// Play adds this flag itself, so the tests pass it only the looping and reversed flags, alone or
// combined.
constexpr u32 kuAnimationInstanceActive = KELVO_ANIMATIONCONTROLLER_FLAG_ACTIVE;
constexpr u32 kuLooping = KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING;
constexpr u32 kuReversed = KELVO_ANIMATIONCONTROLLER_FLAG_REVERSED;
const Kelvo_Matrix_3x3 kxIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);
// Bones brought up to date whether or not a camera sees the model.
constexpr u32 kuSeenOrNot = Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen;

u32 AnimationInstanceHash(const char* sz) { return Kelvo_GetHashID(sz); }

// An attachment that records what its parent asks of it.
class Recorder : public Kelvo_AnimationAttachment
{
public:
	// The log is borrowed and must outlive the recorder, because the destructor writes to it as
	// well. With null nothing is logged and only the fields record.
	explicit Recorder(std::vector<std::string>* paxLog, const char* szName) : m_paxLog(paxLog), m_szName(szName) {}
	~Recorder() override { Log("deleted"); }
	void Update(f32 fTime, bool) override
	{
		// Summed over the calls, so a second update in a frame would show in the total.
		m_fUpdated += fTime;
		Log("update");
	}
	bool NeedsDeleting() const override { return m_bNeedsDeleting; }
	void OnParentDeletion() override { Log("parent goes"); }
	void UnlinkAttachment() override
	{
		// The entry goes in first, so nothing here touches the object once the base class has
		// unlinked it.
		Log("unlink");
		Kelvo_AnimationAttachment::UnlinkAttachment();
	}
	bool GetBoundingSphere(Kelvo_Vector_3& rxCentre, f32& rfRadius) const override
	{
		// Both outputs are written even when the answer is false. With the default radius of 0 a
		// recorder reports no sphere.
		rxCentre = m_xCentre;
		rfRadius = m_fRadius;
		return m_fRadius > 0.0f;
	}
	// Keeps just the flags of the latest render, as the parent passed them on.
	void Render(const Kelvo_Vector_3&, const Kelvo_Matrix_3x3&, u32 uFlags) override { m_uRenderedFlags = uFlags; }
	using Kelvo_AnimationAttachment::Render;
	using Kelvo_AnimationAttachment::UnlinkAttachment;

	void Log(const char* szWhat)
	{
		if (m_paxLog)
			m_paxLog->push_back(std::string(m_szName) + " " + szWhat);
	}
	std::vector<std::string>* m_paxLog;
	const char* m_szName;
	f32 m_fUpdated = 0.0f;
	bool m_bNeedsDeleting = false;
	Kelvo_Vector_3 m_xCentre{0, 0, 0};
	f32 m_fRadius = 0.0f;
	u32 m_uRenderedFlags = 0;
};

// A marker's index is its place in the list given to WriteMarkerPoints and is not set here: "m1"
// is index 0 on the rig and index 2 on the other skin.
Writer_AnimationInstance::Marker Marker_AnimationInstance(const char* szName, s32 iBone, const Kelvo_Vector_3& xAt = Kelvo_Vector_3(0, 0, 0))
{
	Writer_AnimationInstance::Marker xMarker;
	xMarker.m_xName = szName;
	xMarker.m_iBone = iBone;
	xMarker.m_xPosition = xAt;
	return xMarker;
}

// The four values differ from one another, so that two of them swapped on the way to the sound
// call would show: outer 20, inner 2, volume 0.5, pitch 1.5. An event of 0 means that the sound
// has none.
Writer_AnimationInstance::Sound Sound(s32 iID, const char* szName, u32 uEvent = 0)
{
	Writer_AnimationInstance::Sound xSound;
	xSound.m_iAnimSoundID = iID;
	xSound.m_xName = szName;
	xSound.m_fVolume = 0.5f;
	xSound.m_fInnerRadius = 2.0f;
	xSound.m_fOuterRadius = 20.0f;
	xSound.m_fPitch = 1.5f;
	xSound.m_uSoundEvent = uEvent;
	return xSound;
}

// The rig ("rig", markers m1, m2, x; section boxes on bones 0 and 2; sound 1), a skin "other" with the
// rig's bones and markers m2, m3, m1, a prop ("prop", sounds 1 and 2), and clips: "turn" turns bone 1
// through 90 degrees over a second with sounds 1 to 3 at 0.5 and flag 0x4 over [0.2, 0.6]; "still"
// holds every bone.
class Kelvo_Animation_InstanceTest : public ::testing::Test
{
protected:
	Kelvo_Animation_InstanceTest()
	{
		// The frame number is a static that outlives the test, so it is kept for the destructor to
		// put back. 5000 matches neither of the stamps a new model starts with, 0xFFFFFFFF and 0;
		// at frame 0 the sound stamp would already equal the current frame.
		m_uSavedFrame = Kelvo_Timers::s_uFrameNumber;
		Kelvo_Timers::s_uFrameNumber = 5000;
		Tool_ChunkWriter xFile;
		Writer_AnimationInstance::Skin xRig = Tool_HierarchySamples::RigSkin("rig");
		Writer_AnimationInstance::WriteSkin(xFile, xRig);
		Writer_AnimationInstance::WriteMarkerPoints(xFile, "rig", {Marker_AnimationInstance("m1", 1), Marker_AnimationInstance("m2", 2), Marker_AnimationInstance("x", -1)});
		// One box for each of the five bones, with flags 0 to start with. Bones 0 and 2 alone get
		// flags and a size, and these two boxes are what the sphere made from the bones rests on.
		std::vector<Writer_AnimationInstance::SectionBox> axBoxes(5, Writer_AnimationInstance::SectionBox{Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0), 0});
		axBoxes[0] = {Kelvo_Bounding_Box(-0.25f, 0.25f, -0.25f, 0.25f, -0.25f, 0.25f), 0x80000000};
		axBoxes[2] = {Kelvo_Bounding_Box(-0.25f, 0.25f, -0.25f, 0.25f, -0.25f, 0.25f), 0x80000000};
		Writer_AnimationInstance::WriteSectionBBs(xFile, "rig", axBoxes);
		Writer_AnimationInstance::WriteSounds(xFile, 4, false, "rig", {Sound(1, "rig-one", 77)});
		// The same bones are written again under a second name, so that a change from "rig" to
		// "other" alters only the order and choice of markers.
		xRig.m_xName = "other";
		Writer_AnimationInstance::WriteSkin(xFile, xRig);
		Writer_AnimationInstance::WriteMarkerPoints(xFile, "other", {Marker_AnimationInstance("m2", 2), Marker_AnimationInstance("m3", 3), Marker_AnimationInstance("m1", 1)});
		Writer_AnimationInstance::Skin xProp = Tool_HierarchySamples::ChainSkin("prop", 2);
		Writer_AnimationInstance::WriteSkin(xFile, xProp);
		// Sound 1 is defined by the rig, the prop and the clip, sound 2 by the prop and the clip,
		// and sound 3 by the clip alone. Which definition plays therefore tells how far the search
		// went.
		Writer_AnimationInstance::WriteSounds(xFile, 4, false, "prop", {Sound(1, "prop-one"), Sound(2, "prop-two", 78)});
		// Each bone has a list of pairs of time and degrees. Bone 1 goes from 0 at time 0 to 90 at
		// time 1, and the other bones have a single key and stay still.
		Writer_AnimationInstance::Anim xTurn = Test_AnimationRig::Clip("turn", {{{0, 0}, {1, 0}}, {{0, 0}, {1, 90}}, {{0, 0}}, {{0, 0}}, {{0, 0}}});
		// Pairs of time and sound id. The clip lasts one second, so the time 0.5 is also half a
		// second of play.
		xTurn.m_axSounds = {{0.5f, 1}, {0.5f, 2}, {0.5f, 3}};
		xTurn.m_axIntervals = {{0x4, 0.2f, 0.6f}};
		Writer_AnimationInstance::WriteAnim(xFile, 14, xTurn);
		Writer_AnimationInstance::WriteSounds(xFile, 4, true, "turn", {Sound(1, "turn-one"), Sound(2, "turn-two"), Sound(3, "turn-three")});
		Writer_AnimationInstance::WriteAnim(xFile, 14, Test_AnimationRig::Clip("still", {{{0, 0}}, {{0, 0}}, {{0, 0}}, {{0, 0}}, {{0, 0}}}));
		m_xLoad.Load(xFile);
	}
	~Kelvo_Animation_InstanceTest() override
	{
		// Both statics would carry over into later tests. A hook left in place would run for every
		// model made after this one.
		Kelvo_Timers::s_uFrameNumber = m_uSavedFrame;
		Kelvo_Animation::s_pfnProjectInitialiseCallback = nullptr;
	}

	// Behind a plain blend, so that it plays beside the others.
	static Controller* Play(Kelvo_Animation& rxAnim, u32 uHash, const char* szClip, u32 uFlags = 0)
	{
		// The null group puts the controller directly under the root: the copy test counts group
		// 40 and the controller made here as the root's two children. The controller is then set
		// to PLAYING by hand, so that updates move its time.
		Controller* pxController =
			rxAnim.CreateControllerAnimation(uHash, kuAnimationInstanceActive | uFlags, 1, AnimationInstanceHash(szClip), new Kelvo_AnimationBlend, nullptr);
		EXPECT_NE(pxController, nullptr);
		pxController->ChangeState(Controller::PLAYING);
		return pxController;
	}
	// Makes the model's stamps out of date, so that its next update counts. Without it a second
	// update falls in the same frame and changes nothing.
	static void NextFrame() { ++Kelvo_Timers::s_uFrameNumber; }

	Test_HierarchyLoad m_xLoad;
	u32 m_uSavedFrame;
};

// The hook is called from the constructor with the finished model, and a run of further models
// then shows the spread of the module tests.
TEST_F(Kelvo_Animation_InstanceTest, ConstructionAndTheGameHook)
{
	// Static, because a lambda has to be free of captures to become a plain function pointer.
	static Kelvo_Animation* s_pxSeen = nullptr;
	Kelvo_Animation::s_pfnProjectInitialiseCallback = [](Kelvo_Animation* pxAnim)
	{
		s_pxSeen = pxAnim;
		// The value is still there after construction, which shows that the hook runs after the
		// fields have their defaults and may override them.
		pxAnim->m_pPaletteOverride = pxAnim;
	};
	Kelvo_Animation xAnim("rig");
	EXPECT_EQ(s_pxSeen, &xAnim);
	EXPECT_EQ(xAnim.m_pPaletteOverride, &xAnim);
	EXPECT_EQ(xAnim.GetSkin(), Test_HierarchyLoad::Skin("rig"));
	EXPECT_EQ(xAnim.m_xPrimaryWrapper.m_pxAnimation, &xAnim);
	EXPECT_EQ(xAnim.m_xRootControllerGroup.m_pxKelvoAnimation, &xAnim);
	// The three stamps stand at the highest value, which is not the current frame, so the first
	// update, bone pass and box pass are not taken for done.
	EXPECT_EQ(xAnim.FrameNumberStamp, 0xFFFFFFFFu);
	EXPECT_EQ(xAnim.m_uFrameOfLastBoneUpdate, 0xFFFFFFFFu);
	EXPECT_EQ(xAnim.m_uFrameOfLastBoundingBoxUpdate, 0xFFFFFFFFu);
	EXPECT_EQ(xAnim.m_uSoundFrameStamp, 0u);
	EXPECT_EQ(xAnim.ParentEntityGuid, 999u);
	EXPECT_EQ(xAnim.m_xRGBA.m_fA, 1.0f);
	EXPECT_EQ(xAnim.m_iAnimTexID, -1);
	EXPECT_EQ(xAnim.m_sGroundMaterialID, -1);
	EXPECT_EQ(xAnim.m_ausIntersectingModules[0], 0xFFFF);
	EXPECT_FALSE(xAnim.m_bPosable);
	EXPECT_FALSE(xAnim.TimersUpdatedBeforeRender);
	// Successive models spread their first full module test over eight frames.
	Kelvo_Animation::s_pfnProjectInitialiseCallback = nullptr;
	// Earlier models have already moved the shared count, so the first offset can be anything from
	// 0 to 7 and only the steps are checked. Starting at 6, for example, they run 6, 7, 0, 1, 2,
	// 3, 4, 5, 6, and the ninth equals the first.
	std::vector<u32> auOffsets;
	for (int i = 0; i < 9; ++i)
	{
		Kelvo_Animation xNext(0u);
		auOffsets.push_back(xNext.m_uNextFrameForFullTest - Kelvo_Timers::s_uFrameNumber);
	}
	for (int i = 1; i < 9; ++i)
		EXPECT_EQ(auOffsets[size_t(i)], (auOffsets[size_t(i - 1)] + 1) % 8) << i;
	EXPECT_EQ(auOffsets[8], auOffsets[0]);
}

// Stamps are forced to 7, a value the model would not set itself, so that a reset can be told from
// a stamp left alone.
TEST_F(Kelvo_Animation_InstanceTest, SkinChangesStampAndRemapMarkersByName)
{
	Kelvo_Animation xAnim("rig");
	xAnim.ForceLastBonesUpdateFrameStamp(7);
	xAnim.SetSkin(0u);
	EXPECT_EQ(xAnim.GetSkin(), nullptr);
	EXPECT_EQ(xAnim.m_uFrameOfLastBoneUpdate, 7u) << "hash 0 leaves the stamps";
	xAnim.SetSkin("rig");
	EXPECT_EQ(xAnim.m_uFrameOfLastBoneUpdate, 0xFFFFFFFFu);
	// Markers m1, m2, x of the rig; m2, m3, m1 of the other skin. An index past the old table names no
	// marker; one the new skin lacks (x) keeps its index.
	const s32 aiBefore[] = {0, 1, 2, -1, 9}, aiAfter[] = {2, 0, 2, -1, 9};
	// These live on the stack and are destroyed before the model, which is declared earlier. They
	// have to be out of its list before the test ends.
	Recorder axAttachments[5] = {Recorder(nullptr, ""), Recorder(nullptr, ""), Recorder(nullptr, ""), Recorder(nullptr, ""),
								 Recorder(nullptr, "")};
	for (int i = 0; i < 5; ++i)
	{
		// Index 0 is m1 on the rig, and m1 is third on the other skin, so it becomes 2; index 1 is
		// m2, which comes first there, so it becomes 0. Index 2 is x, which has no match and stays
		// 2, although that place now holds m1.
		axAttachments[i].m_iMarkerPointIndex = aiBefore[i];
		xAnim.AddAttachment(&axAttachments[i]);
	}
	xAnim.ForceLastBonesUpdateFrameStamp(7);
	xAnim.SetSkin(AnimationInstanceHash("other"), true);
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(axAttachments[i].m_iMarkerPointIndex, aiAfter[i]) << i;
	EXPECT_EQ(xAnim.m_uFrameOfLastBoneUpdate, 0xFFFFFFFFu);
	EXPECT_EQ(xAnim.m_uFrameOfLastBoundingBoxUpdate, 0xFFFFFFFFu);
	// With false the attachments are unlinked and not deleted, which stack objects need; the first
	// is still read afterwards.
	xAnim.UnlinkAllAnimations(false);
	EXPECT_EQ(xAnim.m_pxFirstAttachment, nullptr);
	EXPECT_EQ(axAttachments[0].m_pxParentAnimation, nullptr);
}

// Two recorders log what happens to them, one deleted on unlinking and one kept, beside two hung
// models with different ends.
TEST_F(Kelvo_Animation_InstanceTest, DestructionUnhangsTellsAndUnlinksInOrder)
{
	std::vector<std::string> axLog;
	auto* pxParent = new Kelvo_Animation("rig");
	auto* pxFirst = new Recorder(&axLog, "first");
	auto* pxSecond = new Recorder(&axLog, "second");
	// The only difference between the two recorders, and the reason why "deleted" is logged for
	// the second alone.
	pxSecond->m_uDeleteWhenUnlinked = true;
	pxParent->AddAttachment(pxFirst);
	// New attachments go to the head of the list, so the second recorder is met before the first
	// when the parent goes.
	pxParent->AddAttachment(pxSecond);
	// A model hung on it and deleted with it, and one destroyed first, which leaves the list itself.
	auto* pxOwned = new Kelvo_Animation("prop");
	auto* pxCarry = new Kelvo_AnimationAttachment_Animation(pxOwned, true);
	ASSERT_TRUE(pxCarry->LinkAttachment(pxParent, "m1", true));
	auto* pxGoesFirst = new Kelvo_Animation("prop");
	ASSERT_TRUE((new Kelvo_AnimationAttachment_Animation(pxGoesFirst, false))->LinkAttachment(pxParent, "m1", true));
	delete pxGoesFirst;
	// The model linked last was at the head. Deleting it took its attachment out of the list, so
	// the one linked before it is first again.
	EXPECT_EQ(pxParent->m_pxFirstAttachment, pxCarry);
	pxParent->m_pxLightingSolution = new Kelvo_Lighting_Solution(false, false);
	delete pxParent;
	// For each attachment the notice comes before the unlinking, and the deletion, where asked
	// for, comes last. The two models are hung on attachments of another class and leave no
	// entries.
	EXPECT_EQ(axLog, (std::vector<std::string>{"second parent goes", "second unlink", "second deleted", "first parent goes",
											   "first unlink"}));
	EXPECT_EQ(pxFirst->m_pxParentAnimation, nullptr) << "kept for its maker, out of the list";
	delete pxFirst;
}

// The source gets values that differ from the defaults, so each field shows whether it was copied
// or kept its starting value.
TEST_F(Kelvo_Animation_InstanceTest, CopyTakesTheListedStateTheTreeThePoseAndClonedAttachments)
{
	Kelvo_Animation xSource("rig");
	Kelvo_AnimationController_Group* pxGroup = xSource.CreateControllerGroup(40, kuAnimationInstanceActive, 3, new Kelvo_AnimationBlend, nullptr);
	ASSERT_NE(pxGroup, nullptr);
	// Controller 41 sits inside group 40 and controller 42 beside it, so the copy has to rebuild
	// two levels and not just a flat list.
	ASSERT_NE(xSource.CreateControllerAnimation(41, kuAnimationInstanceActive, 2, AnimationInstanceHash("turn"), nullptr, pxGroup), nullptr);
	Play(xSource, 42, "still");
	xSource.Update(Kelvo_Vector_3(1, 2, 3), kxIdentity, 0.25f, 0);
	xSource.m_xRGBA = Kelvo_RGBA(0.1f, 0.2f, 0.3f, 0.4f);
	xSource.m_iAnimTexID = 6;
	xSource.m_xTextureAnimController.m_uSequence = 2;
	xSource.m_usAllBitFlags = Kelvo_Animation::kusNeverHasShadow;
	// This and the sound stamp below belong to the one model and must not be copied: the copy
	// keeps 999 and 0.
	xSource.ParentEntityGuid = 12;
	xSource.m_uSoundFrameStamp = 99;
	auto* pxCarried = new Kelvo_Animation("prop");
	ASSERT_TRUE((new Kelvo_AnimationAttachment_Animation(pxCarried, false))->LinkAttachment(&xSource, "m1", true));
	// Added last and so first in the source's list. The clones must come out in that order,
	// although adding them one by one at the head would turn it round.
	Recorder xPlain(nullptr, "");
	xPlain.m_iID = 5;
	xSource.AddAttachment(&xPlain);

	Kelvo_Animation xCopy("other");
	// The first flag takes the skin and the last one the attachments. Here the skin stays "other"
	// and clones arrive; the later call with true, false, false takes the rig and leaves no
	// attachment.
	xCopy.Copy(&xSource, false, false, true);
	EXPECT_EQ(xCopy.GetSkin(), Test_HierarchyLoad::Skin("other")) << "the skin is only taken when asked";
	EXPECT_EQ(xCopy.m_xRGBA.m_fR, 0.1f);
	EXPECT_EQ(xCopy.m_xRGBA.m_fA, 0.4f);
	EXPECT_EQ(xCopy.m_iAnimTexID, 6);
	EXPECT_EQ(xCopy.m_xTextureAnimController.m_uSequence, 2u);
	EXPECT_EQ(xCopy.m_xPosition.y, 2.0f);
	EXPECT_EQ(xCopy.m_usAllBitFlags, Kelvo_Animation::kusNeverHasShadow);
	EXPECT_EQ(xCopy.FrameNumberStamp, xSource.FrameNumberStamp);
	EXPECT_EQ(xCopy.m_uFrameOfLastBoneUpdate, xSource.m_uFrameOfLastBoneUpdate);
	EXPECT_EQ(xCopy.ParentEntityGuid, 999u);
	EXPECT_EQ(xCopy.m_uSoundFrameStamp, 0u);
	// The tree: the group and both controllers under this root, registered here.
	EXPECT_EQ(xCopy.m_xRootControllerGroup.GetNumChildControllers(), 2u);
	// Each group and controller must be registered in the copy's own containers, as lookups by
	// hash go through them. The root alone is not found under its hash.
	ASSERT_NE(xCopy.m_xControllerGroupContainer.GetDataByHash(40, false), nullptr);
	Controller* const* ppxTurn = xCopy.m_xControllerAnimationContainer.GetDataByHash(41, false);
	ASSERT_NE(ppxTurn, nullptr);
	// A controller still pointing at the source would act on the wrong model, so the pointer back
	// has to be the copy's.
	EXPECT_EQ((*ppxTurn)->m_pxKelvoAnimation, &xCopy);
	EXPECT_NE(xCopy.m_xControllerAnimationContainer.GetDataByHash(42, false), nullptr);
	EXPECT_EQ(xCopy.m_xControllerGroupContainer.GetDataByHash(Kelvo_Animation::kuRootControllerHash, false), nullptr);
	ASSERT_EQ(xCopy.GetTweenStore()->GetNumberOfBones(), 5u);
	EXPECT_EQ(xCopy.GetTweenStore()->m_pxPosition[1].Quat.y, xSource.GetTweenStore()->m_pxPosition[1].Quat.y);
	// The attachments: clones in the same order, each deleted when unlinked and deleting what it carries.
	Kelvo_AnimationAttachment* pxFirst = xCopy.m_pxFirstAttachment;
	ASSERT_NE(pxFirst, nullptr);
	ASSERT_NE(pxFirst->m_pxNextAttachment, nullptr);
	EXPECT_EQ(pxFirst->m_iID, 5);
	EXPECT_EQ(pxFirst->GetAttachedAnimation(), nullptr);
	Kelvo_Animation* pxCarriedCopy = pxFirst->m_pxNextAttachment->GetAttachedAnimation();
	ASSERT_NE(pxCarriedCopy, nullptr);
	// The carried model is cloned and not shared. The clone is deleted with its parent, which
	// would otherwise destroy a model that the source still carries.
	EXPECT_NE(pxCarriedCopy, pxCarried);
	EXPECT_EQ(pxCarriedCopy->m_pxParent, &xCopy);
	EXPECT_EQ(pxCarriedCopy->GetSkin(), Test_HierarchyLoad::Skin("prop"));
	for (Kelvo_AnimationAttachment* px = pxFirst; px; px = px->m_pxNextAttachment)
		EXPECT_TRUE(px->m_uDeleteWhenUnlinked && px->m_uDeleteAttachedObjectWithParent);
	xCopy.Copy(&xSource, true, false, false);
	EXPECT_EQ(xCopy.GetSkin(), Test_HierarchyLoad::Skin("rig"));
	EXPECT_EQ(xCopy.m_pxFirstAttachment, nullptr) << "the earlier clones deleted (the leak checker watches)";
	// The copy constructor takes the source's skin and its attachments.
	Kelvo_Animation xConstructed(&xSource);
	EXPECT_EQ(xConstructed.GetSkin(), Test_HierarchyLoad::Skin("rig"));
	ASSERT_NE(xConstructed.m_pxFirstAttachment, nullptr);
	// The plain recorder is on the stack and dies before the source, so it is unlinked first. The
	// carried model was linked without deletion and is deleted by hand below.
	xSource.UnlinkAllAnimations(false);
	EXPECT_EQ(pxCarried->m_pxParent, nullptr);
	delete pxCarried;
}

// Steps the frame number by hand between calls, so that every advance of the clip can be put down
// to one update.
TEST_F(Kelvo_Animation_InstanceTest, EachPassRunsOnceAFrame)
{
	Test_SoundRequests xSounds;
	// Only the rig's sound is known here. Sounds 2 and 3 lie at the same time in the clip, but
	// their names are not in this list, so one request is all that can be recorded.
	xSounds.m_auKnownSounds = {AnimationInstanceHash("rig-one")};
	Kelvo_Animation xAnim("rig");
	Controller* pxTurn = Play(xAnim, 1, "turn", kuLooping);
	xAnim.Update(Kelvo_Vector_3(0, 0, 0), kxIdentity, 0.3f, 0);
	xAnim.Update(Kelvo_Vector_3(0, 0, 0), kxIdentity, 0.3f, 0);
	EXPECT_FLOAT_EQ(pxTurn->m_fAnimPlayed, 0.3f) << "the second update of the frame changes nothing";
	// The flag skips the check of the stamp, so 0.1 is added to 0.3 although the frame is the
	// same.
	xAnim.UpdateTimers(0.1f, true);
	EXPECT_FLOAT_EQ(pxTurn->m_fAnimPlayed, 0.4f) << "ignoring the stamp advances again";
	NextFrame();
	xAnim.UpdateTimers(0.0f, false);
	EXPECT_FLOAT_EQ(pxTurn->m_fAnimPlayed, 0.4f);
	EXPECT_EQ(xAnim.FrameNumberStamp, Kelvo_Timers::s_uFrameNumber) << "0.0 only stamps";
	NextFrame();
	Kelvo_Timers::s_fGameTime = 0.15f;
	// The time is taken from the static set above: 0.4 + 0.15 = 0.55.
	xAnim.UpdateTimers(-1.0f, false);
	EXPECT_FLOAT_EQ(pxTurn->m_fAnimPlayed, 0.55f) << "-1.0 is the frame's game time";
	// The last step ran from 0.4 to 0.55, inside the flag's interval from 0.2 to 0.6.
	EXPECT_EQ(xAnim.GetFlagsForAllAnimsLastFrame(), 0x4u);
	xAnim.m_xRootControllerGroup.Deactivate();
	EXPECT_EQ(xAnim.GetFlagsForAllAnimsLastFrame(), 0u) << "an inactive root reports nothing";
	xAnim.m_xRootControllerGroup.Activate();
	// The sounds of a frame (the rig's sound 1 at 0.5) play once, also with a second update; under the
	// no-sounds flag the frame is stamped and nothing plays in it.
	Kelvo_Animation xSounding("rig");
	Play(xSounding, 1, "turn", kuLooping);
	NextFrame();
	// The step from 0 to 0.6 passes the sound at 0.5, but the flag keeps it silent. The frame is
	// stamped all the same, so the second update, without the flag, does not make up for it.
	xSounding.Update(Kelvo_Vector_3(0, 0, 0), kxIdentity, 0.6f, Kelvo_Animation::kuRenderFlagNoSounds);
	xSounding.Update(Kelvo_Vector_3(0, 0, 0), kxIdentity, 0.0f, 0);
	EXPECT_TRUE(xSounds.m_axPlayed.empty());
	NextFrame();
	// 0.6 + 0.95 = 1.55, which loops to 0.55: the clip passes its end and then the sound at 0.5
	// once.
	xSounding.Update(Kelvo_Vector_3(0, 0, 0), kxIdentity, 0.95f, 0); // 0.6 round to 0.55
	xSounding.Update(Kelvo_Vector_3(0, 0, 0), kxIdentity, 0.0f, 0);
	ASSERT_EQ(xSounds.m_axPlayed.size(), 1u);
	// The recorded id of a one-shot is the hash of its name plus 1.
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, AnimationInstanceHash("rig-one") + 1);
	EXPECT_EQ(xSounding.m_uSoundFrameStamp, Kelvo_Timers::s_uFrameNumber);
}

// One update of half a second is drawn with the timers moved either before or after the pose is
// made. The pose shows which time was used.
TEST_F(Kelvo_Animation_InstanceTest, TimersBeforeOrAfterTheRender)
{
	for (bool bBefore : {false, true})
	{
		NextFrame();
		Kelvo_Animation xAnim("rig");
		xAnim.TimersUpdatedBeforeRender = bBefore;
		Play(xAnim, 1, "turn");
		xAnim.Update(Kelvo_Vector_3(0, 0, 0), kxIdentity, 0.5f, kuSeenOrNot);
		// For a turn about Y the quaternion holds the sine of half the angle in y and the cosine
		// in w, so the arc tangent is doubled. At 0.5 the bone has turned 45 degrees, from y =
		// 0.383 and w = 0.924; with the timers after the render the pose is still that of time 0.
		const f32 fDegrees = 2.0f * std::atan2(xAnim.GetTweenStore()->m_pxPosition[1].Quat.y,
											   xAnim.GetTweenStore()->m_pxPosition[1].Quat.w) * 180.0f / 3.14159265f;
		EXPECT_NEAR(fDegrees, bBefore ? 45.0f : 0.0f, 0.01f) << bBefore;
	}
}

TEST_F(Kelvo_Animation_InstanceTest, TheRenderKeepsThePoseAndFlags)
{
	Kelvo_Animation xAnim("rig");
	Recorder xAttachment(nullptr, "");
	// A bit of the attachment's own, which comes back as the lowest bit of the flags it is drawn
	// with.
	xAttachment.m_uRenderFlagsToAdd = 0x1;
	xAttachment.m_iMarkerPointIndex = 0; // drawn at "m1"
	xAnim.AddAttachment(&xAttachment);
	xAnim.m_usAllBitFlags = Kelvo_Animation::kusNeverHasShadow | Kelvo_Animation::kusNeverUseFrustumTest |
							Kelvo_Animation::kusHeightAboveGroundValid;
	const Kelvo_Matrix_3x3 xTurned(0, 0, 1, 0, 1, 0, -1, 0, 0); // a quarter turn about Y
	xAnim.Render(Kelvo_Vector_3(0.009f, 0, 0), xTurned, Kelvo_Animation::kuRenderFlagBonesInWorldspace);
	EXPECT_TRUE(xAnim.m_usAllBitFlags & Kelvo_Animation::kusHeightAboveGroundValid) << "moved less than 0.01";
	// A quarter turn has a half angle of 45 degrees, whose sine and cosine are both the root of
	// 0.5.
	EXPECT_NEAR(xAnim.m_xOrient.y, std::sqrt(0.5f), 1e-6f);
	EXPECT_NEAR(xAnim.m_xOrient.w, std::sqrt(0.5f), 1e-6f);
	EXPECT_EQ(xAttachment.m_uRenderedFlags, 0x50000001u) << "the model's flags added, world bones taken off";
	// The model's own pose is in world space even though the flag for it was kept from the
	// attachment.
	EXPECT_TRUE(xAnim.GetTweenStore()->HasFlag(Kelvo_Hierarchy_Tween::kuPositionDataInWorldspace));
	// The distance is taken from the position of the render before, 0.009, and not from the start.
	xAnim.Render(Kelvo_Vector_3(0.02f, 0, 0), xTurned, 0);
	EXPECT_FALSE(xAnim.m_usAllBitFlags & Kelvo_Animation::kusHeightAboveGroundValid) << "moved 0.011";
	// The recorder is on the stack and is destroyed before the model.
	xAnim.UnlinkAllAnimations(false);
}

TEST_F(Kelvo_Animation_InstanceTest, AttachmentsUpdateAndGoWhenTheyNeedDeleting)
{
	std::vector<std::string> axLog;
	Kelvo_Animation xAnim("rig");
	auto* pxLast = new Recorder(&axLog, "c");
	auto* pxGoing = new Recorder(&axLog, "b");
	auto* pxFirst = new Recorder(&axLog, "a");
	// Each goes in at the head, so adding c, b and a gives a list that runs a, b, c.
	for (Recorder* px : {pxLast, pxGoing, pxFirst})
		xAnim.AddAttachment(px);
	pxGoing->m_bNeedsDeleting = true;
	xAnim.m_xRootControllerGroup.Deactivate(); // attachments are updated all the same
	// An attachment that is to go still gets its update, and is then unlinked and deleted during
	// the walk. The update of c after that shows that the walk gets past the deleted one.
	xAnim.UpdateTimers(0.25f, false);
	EXPECT_EQ(axLog, (std::vector<std::string>{"a update", "b update", "b unlink", "b deleted", "c update"}));
	EXPECT_EQ(xAnim.m_pxFirstAttachment, pxFirst);
	EXPECT_EQ(pxFirst->m_pxNextAttachment, pxLast);
	EXPECT_EQ(pxLast->m_fUpdated, 0.25f);
	// With true the attachments are deleted too; a and c came from new and are not deleted
	// elsewhere in the test.
	xAnim.UnlinkAllAnimations(true);
}

TEST_F(Kelvo_Animation_InstanceTest, TheSphereFromTheBoxOrTheBonesGrownByAttachments)
{
	Kelvo_Animation xAnim("rig");
	Play(xAnim, 1, "still");
	const Kelvo_Vector_3 xAt(10, 0, 0);
	// The skin's box is the blended box: the rig's.
	xAnim.UpdateBoundingBox(xAt, kxIdentity);
	const Kelvo_Bounding_Box& rxBox = xAnim.GetTweenStore()->m_xBoundingBox;
	const Kelvo_Vector_3 xDiagonal(rxBox.MaxX - rxBox.MinX, rxBox.MaxY - rxBox.MinY, rxBox.MaxZ - rxBox.MinZ);
	// The sphere goes round the box: its radius is half the diagonal, and its centre is the middle
	// of the box moved by the model's position.
	EXPECT_FLOAT_EQ(xAnim.m_fBSRadius, 0.5f * xDiagonal.Magnitude());
	EXPECT_FLOAT_EQ(xAnim.m_xBSCentre.x, 10.0f + 0.5f * (rxBox.MinX + rxBox.MaxX));
	// From the bones: boxes of half-size 0.25 at bone 0 (y = -1) and bone 2 (y = -2).
	xAnim.m_usAllBitFlags = Kelvo_Animation::kusCalculateBSUsingBones;
	xAnim.UpdateBoundingBox(xAt, kxIdentity);
	EXPECT_NEAR(xAnim.m_xBSCentre.x, 10.0f, 1e-5f);
	EXPECT_NEAR(xAnim.m_xBSCentre.y, -1.5f, 1e-5f);
	// Together the boxes reach from -2.25 to -0.75 in y, which is 1.5, and 0.5 in x and z, whose
	// square is the 0.25 used here. Half the root of 2.75 gives a radius of about 0.829.
	EXPECT_NEAR(xAnim.m_fBSRadius, 0.5f * std::sqrt(0.25f + 1.5f * 1.5f + 0.25f), 1e-5f);
	// An attachment reaching past it moves the centre half way and takes the mean reach.
	Recorder xFar(nullptr, "");
	xFar.m_xCentre = Kelvo_Vector_3(10, 2.5f, 0);
	xFar.m_fRadius = 1.0f;
	xAnim.AddAttachment(&xFar);
	// Kept before the next call overwrites it. Each call starts again from the bones, so this is
	// also the radius that the attachment then widens.
	const f32 fRadius = xAnim.m_fBSRadius;
	xAnim.UpdateBoundingBox(xAt, kxIdentity);
	// The attachment's centre lies 4 above -1.5, and half way is 0.5. Its far side is 4 + 1 = 5
	// from the old centre, so the mean with 0.829 is about 2.915.
	EXPECT_NEAR(xAnim.m_xBSCentre.y, 0.5f, 1e-5f);
	EXPECT_NEAR(xAnim.m_fBSRadius, 0.5f * (fRadius + 4.0f + 1.0f), 1e-5f);
	// Without valid section boxes the box gives the sphere, and the attachment still widens it.
	for (s32 i = 0; i < 5; ++i)
		xAnim.GetSkin()->m_pxSectionBoundingBoxData[i].m_uFlags = 0;
	xAnim.UpdateBoundingBox(xAt, kxIdentity);
	// The flag still asks for the bones, but with no usable box the sphere falls back on the whole
	// box, and the attachment makes it larger than that.
	EXPECT_GT(xAnim.m_fBSRadius, 0.5f * xDiagonal.Magnitude());
	xAnim.UnlinkAllAnimations(false);
}

// Checks one bone, first in model space and then in world space, at a pose worked out by hand, and
// then finds the same world position in the shared workspace.
TEST_F(Kelvo_Animation_InstanceTest, BoneLocationsAndTheWorkspace)
{
	Kelvo_Animation xAnim("rig");
	Kelvo_Vector_3 xPosition(7, 7, 7);
	EXPECT_FALSE(xAnim.GetBoneLocation(2, &xPosition, nullptr, false)) << "no pose before the first render";
	Play(xAnim, 1, "turn");
	// The pose must be that of the end of the clip after a single update, so the timers have to
	// move before the render.
	xAnim.TimersUpdatedBeforeRender = true;
	const Kelvo_Matrix_3x3 xTurned(0, 0, 1, 0, 1, 0, -1, 0, 0);
	xAnim.Update(Kelvo_Vector_3(5, 0, 0), xTurned, 1.0f, kuSeenOrNot);
	// Bone 3 hangs 0.5 along x from bone 1, which turns 90 degrees about Y over the clip: in model space
	// it lies at (0, -1.5, -0.5); the model is turned a quarter about Y and placed at x = 5.
	Kelvo_Matrix_3x3 xMatrix;
	ASSERT_TRUE(xAnim.GetBoneLocation(3, &xPosition, &xMatrix, false));
	EXPECT_NEAR(xPosition.x, 0.0f, 1e-5f);
	EXPECT_NEAR(xPosition.y, -1.5f, 1e-5f);
	EXPECT_NEAR(xPosition.z, -0.5f, 1e-5f);
	// The last argument asks for world space. The model's turn takes the bone's -0.5 along z to
	// -0.5 along x, and adding the position 5 gives 4.5.
	ASSERT_TRUE(xAnim.GetBoneLocation(3, &xPosition, nullptr, true));
	EXPECT_NEAR(xPosition.x, 4.5f, 1e-5f);
	EXPECT_NEAR(xPosition.z, 0.0f, 1e-5f);
	// Either output may be null, so the call can be used just to ask whether a bone is there. The
	// rig's bones run from 0 to 4, and 5 is refused.
	EXPECT_TRUE(xAnim.GetBoneLocation(0, nullptr, nullptr, true));
	EXPECT_FALSE(xAnim.GetBoneLocation(5, nullptr, nullptr, true));
	xAnim.UpdateBoneWorkspace(*xAnim.GetTweenStore(), Kelvo_Vector_3(5, 0, 0), xTurned);
	EXPECT_NEAR(g_xBonePositionWorkspace[3].x, 4.5f, 1e-5f);
	EXPECT_NEAR(g_xBonePositionWorkspace[3].y, -1.5f, 1e-5f);
	EXPECT_NEAR(g_xBonePositionWorkspace[3].z, 0.0f, 1e-5f);
}

// The sounds an update passed: each row sets the played fractions, the direction and the window, and
// lists which of the sounds at 0.05, 0.3, 0.42, 0.5, 0.72, 0.95 and 1.0 play.
TEST_F(Kelvo_Animation_InstanceTest, SoundsOfTheLastFrame)
{
	struct Case
	{
		// The played fraction before and after the step, then the part of the clip that the
		// controller plays.
		f32 m_fOld, m_fNow, m_fStart, m_fEnd;
		u32 m_uFlags;
		std::vector<f32> m_afPlayed;
	};
	// Sounds are listed in the clip's order and not in the order passed, so the wrapped row has
	// 0.05 ahead of 0.95. In reverse the fraction falls, and a rise means a wrap. In the last row
	// it falls from 0.45 to 0.4, the lower end, and goes on from 0.75 to 0.7, which passes 0.42
	// and 0.72. Those ends are 1 - 0.6 and 1 - 0.25.
	const Case axCases[] = {
		{0.4f, 0.5f, 0, 1, 0, {0.42f}},				  // half-open: 0.5 waits
		{0.5f, 0.6f, 0, 1, 0, {0.5f}},
		{0.9f, 1.0f, 0, 1, 0, {0.95f, 1.0f}},		  // stopping at the end plays it
		{0.9f, 1.0f, 0, 1, kuLooping, {0.95f}},
		{0.9f, 0.1f, 0, 1, kuLooping, {0.05f, 0.95f, 1.0f}}, // wrapped
		{0.6f, 0.4f, 0, 1, kuReversed, {0.42f, 0.5f}},
		{0.5f, 0.5f, 0, 1, 0, {}},					  // paused
		// Reversed and wrapped in the window 0.25 to 0.6: the played fraction runs over [0.4, 0.75].
		{0.45f, 0.7f, 0.25f, 0.6f, kuReversed | kuLooping, {0.42f, 0.72f}},
	};
	const f32 afTimes[] = {0.05f, 0.3f, 0.42f, 0.5f, 0.72f, 0.95f, 1.0f};
	Kelvo_Hierarchy_Anim* pxTurn = Test_HierarchyLoad::Anim("turn");
	// The id carries the time in hundredths plus 100, so 0.42 becomes 142. Rounding is needed
	// because a time such as 0.42 is not exact as a float.
	std::vector<Kelvo_Animation_Sound> axSounds;
	for (f32 t : afTimes)
		axSounds.push_back({t, 100 + s32(std::lround(t * 100))});
	// The loaded clip is made to point at local arrays for the length of the test. The old pointer
	// and count are put back at the end, as the store must not be left with memory that goes with
	// this function.
	Kelvo_Animation_Sound* pxSaved = pxTurn->m_pxAnimationSounds;
	const s32 iSaved = pxTurn->m_iNumberOfAnimationSounds;
	pxTurn->m_pxAnimationSounds = axSounds.data();
	pxTurn->m_iNumberOfAnimationSounds = s32(axSounds.size());
	// Every id has a definition in the rig (sound 1's, borrowed).
	Kelvo_Hierarchy_Skin* pxRig = Test_HierarchyLoad::Skin("rig");
	std::vector<Kelvo_Hierarchy_Sound> axDefinitions;
	for (const Kelvo_Animation_Sound& rxSound : axSounds)
	{
		Kelvo_Hierarchy_Sound xDefinition;
		xDefinition.m_iAnimSoundID = rxSound.m_iAnimSoundID;
		// The id serves as the hash too, so that a played sound can be traced back to its time.
		xDefinition.m_uSoundHash = u32(rxSound.m_iAnimSoundID);
		axDefinitions.push_back(xDefinition);
	}
	Kelvo_Hierarchy_Sound* pxSavedDefinitions = pxRig->m_pxSoundDefns;
	const s32 iSavedDefinitions = pxRig->m_iNumberOfSoundDefns;
	pxRig->m_pxSoundDefns = axDefinitions.data();
	pxRig->m_iNumberOfSoundDefns = s32(axDefinitions.size());
	for (const Case& rxCase : axCases)
	{
		Test_SoundRequests xSounds;
		for (const Kelvo_Animation_Sound& rxSound : axSounds)
			xSounds.m_auKnownSounds.push_back(u32(rxSound.m_iAnimSoundID));
		Kelvo_Animation xAnim("rig");
		xAnim.m_xPosition = Kelvo_Vector_3(3, 4, 5);
		Controller* pxController = Play(xAnim, 1, "turn", rxCase.m_uFlags);
		pxController->m_fParametricStartTime = rxCase.m_fStart;
		pxController->m_fParametricEndTime = rxCase.m_fEnd;
		// Set directly and not through an update, so that each row has exactly the fractions it
		// names.
		pxController->m_fOldAnimPlayed = rxCase.m_fOld;
		pxController->m_fAnimPlayed = rxCase.m_fNow;
		xAnim.PlaySoundsForLastFrame();
		std::vector<f32> afPlayed;
		for (const Test_SoundRequests::Played& rxPlayed : xSounds.m_axPlayed)
		{
			// Undoes both steps: sound 142 is recorded as 143, and taking off 1 and 100 leaves 42
			// hundredths.
			afPlayed.push_back(f32(rxPlayed.m_uID - 1 - 100) / 100.0f);
			EXPECT_EQ(rxPlayed.m_xPosition.y, 4.0f) << "never rendered: at the model's position";
		}
		ASSERT_EQ(afPlayed.size(), rxCase.m_afPlayed.size()) << rxCase.m_fOld << " to " << rxCase.m_fNow;
		for (size_t i = 0; i < afPlayed.size(); ++i)
			EXPECT_NEAR(afPlayed[i], rxCase.m_afPlayed[i], 1e-4f) << rxCase.m_fOld << " to " << rxCase.m_fNow;
	}
	pxRig->m_pxSoundDefns = pxSavedDefinitions;
	pxRig->m_iNumberOfSoundDefns = iSavedDefinitions;
	pxTurn->m_pxAnimationSounds = pxSaved;
	pxTurn->m_iNumberOfAnimationSounds = iSaved;
}

// Four ids are asked for in turn, each of which the search finds at a different stage or not at
// all.
TEST_F(Kelvo_Animation_InstanceTest, PlaySoundSearchesSkinAttachmentsThenTheClip)
{
	Test_SoundRequests xSounds;
	xSounds.m_auKnownSounds = {AnimationInstanceHash("rig-one"), AnimationInstanceHash("prop-two"), AnimationInstanceHash("turn-three")};
	// Pairs of an event and whether it is endless; an endless one is not started from here.
	xSounds.m_xEvents = {{77, false}, {78, true}};
	static u32 s_uCameraMovedTo = 1;
	// Plays the part of a sound that moves the current camera while it is being started. The
	// static is needed because the lambda cannot capture.
	xSounds.m_pfnOnOneShot = [] { Kelvo_Camera::SetCameraIndex(s_uCameraMovedTo); };
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Animation xAnim("rig");
	auto* pxProp = new Kelvo_Animation("prop");
	ASSERT_TRUE((new Kelvo_AnimationAttachment_Animation(pxProp, true))->LinkAttachment(&xAnim, "m1", true));
	const Kelvo_Hierarchy_Anim& rxTurn = *Test_HierarchyLoad::Anim("turn");
	const Kelvo_Vector_3 xAt(1, 2, 3);
	for (s32 iID : {1, 2, 3, 4})
		xAnim.PlaySound(iID, rxTurn, xAt);
	// 1: the rig's, with its event (not endless); 2: the prop's, its endless event not started; 3: the
	// clip's; 4: none.
	ASSERT_EQ(xSounds.m_axPlayed.size(), 4u);
	EXPECT_TRUE(xSounds.m_axPlayed[0].m_bEvent);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_uID, 77u);
	EXPECT_EQ(xSounds.m_axPlayed[0].m_afArgs[0], 1.0f);
	EXPECT_EQ(xSounds.m_axPlayed[1].m_uID, AnimationInstanceHash("rig-one") + 1);
	const f32 afArgs[] = {20.0f, 2.0f, 0.5f, 1.5f};
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(xSounds.m_axPlayed[1].m_afArgs[i], afArgs[i]) << "outer, inner, volume, pitch";
	EXPECT_EQ(xSounds.m_axPlayed[1].m_xPosition.z, 3.0f);
	EXPECT_EQ(xSounds.m_axPlayed[2].m_uID, AnimationInstanceHash("prop-two") + 1);
	EXPECT_EQ(xSounds.m_axPlayed[3].m_uID, AnimationInstanceHash("turn-three") + 1);
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 0u) << "the camera a sound moved is put back";
	EXPECT_EQ(xAnim.GetSoundPropertiesFromAnimSoundID(3), nullptr) << "the clip's own are not looked at";
}

// Prints a model with one carried model and one plain attachment, and reads back the text blocks
// with their places.
TEST_F(Kelvo_Animation_InstanceTest, DebugTreeOfTheModel)
{
	Kelvo_DebugText::Reset();
	Kelvo_Animation xAnim("rig");
	auto* pxProp = new Kelvo_Animation("prop");
	Recorder xEffect(nullptr, "");
	xAnim.AddAttachment(&xEffect);
	// Linked after the recorder and so at the head of the list, which is why "prop" is printed
	// before the line for the attachment without a skin.
	ASSERT_TRUE((new Kelvo_AnimationAttachment_Animation(pxProp, true))->LinkAttachment(&xAnim, "m1", true));
	u32 uCol = 2, uRow = 3;
	xAnim.PrintDebugInfo(uCol, uRow);
	// The column is back where it was, though the children were printed one to the right of it.
	// The row has moved on by one for each of the three lines, from 3 to 6, so that the next model
	// goes below.
	EXPECT_EQ(uCol, 2u);
	EXPECT_EQ(uRow, 6u);
	ASSERT_EQ(Kelvo_DebugText::GetNumberOfBlocks(), 3u);
	const char* aszLines[] = {"rig", "prop", "<not a skin>"};
	const u32 auCols[] = {2, 3, 3};
	for (u32 i = 0; i < 3; ++i)
	{
		EXPECT_STREQ(Kelvo_DebugText::GetBlock(i).szText, aszLines[i]);
		EXPECT_EQ(Kelvo_DebugText::GetBlock(i).uX, auCols[i]);
		EXPECT_EQ(Kelvo_DebugText::GetBlock(i).uY, 3 + i);
	}
	Kelvo_Animation xMissing(0u);
	xMissing.PrintDebugInfo(uCol, uRow);
	EXPECT_STREQ(Kelvo_DebugText::GetBlock(3).szText, "<missing skin>");
	// The text blocks are shared by the whole program, so they are emptied again for whatever runs
	// next.
	Kelvo_DebugText::Reset();
	// The recorder is on the stack and dies before the model, so it leaves the list first; the
	// prop stays for the model to delete.
	xEffect.UnlinkAttachment();
}
} // namespace
