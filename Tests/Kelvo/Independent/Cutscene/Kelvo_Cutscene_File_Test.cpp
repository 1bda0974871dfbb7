// Cutscene files: the five chunks read through the chunk loader at every version the fixture writer
// makes, the reader state that ties them together, the newest-layout writers held to the fixture writer
// byte for byte, and the refusals of chunks that do not fit their cutscene or their own size.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Cutscene.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Actor.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Corona.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AnimationChange.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AttachmentControl.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_LoopBack.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Subtitle.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Trigger.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Tests/Support/Test_Disc.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_CutsceneChunkWriter.h"

namespace
{
// Short names for the fixture writer and its payload fields. A field is one typed value (F32, S32,
// U32, U16 or a string), and a list of them spells out the kind-dependent tail of an event record.
typedef Tool_CutsceneChunkWriter W;
typedef W::Field F;

// Holds the disc that files are loaded from and the helpers shared by the tests. Loaded cutscenes
// do not live in the fixture: they go into the static store of Kelvo_Cutscene_System, so what one
// load leaves there is visible to the next until a Reset.
class Kelvo_Cutscene_FileTest : public ::testing::Test
{
protected:
	// The store is static and outlives the fixture, so it is emptied here even when an ASSERT
	// leaves a test early. Otherwise a "Scene" left behind would make the next test's "Scene" a
	// duplicate.
	~Kelvo_Cutscene_FileTest() override { Kelvo_Cutscene_System::Reset(); }

	// Closes the file with its terminator before loading, which is why the writer is taken by
	// non-const reference and why the tests hand each finished writer over once. The result is
	// false when a chunk is refused; the reason is then in the load log.
	bool Load(Tool_ChunkWriter& rxFile) { return m_xDisc.LoadChunkFile("Envs/cuts.wii", rxFile.Terminator().Data()); }
	// Looks the name up by its hash, as the store does, and gives null when no such cutscene is
	// held. Tests that load a file with refused chunks or cutscenes depend on that null.
	static Kelvo_Cutscene* Find(const char* szName)
	{
		return Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(Kelvo_GetHashID(szName));
	}
	// A cutscene of the counts, loaded alone.
	static W::Cutscene Scene(s32 iActors, s32 iEvents, const char* szName = "Scene")
	{
		W::Cutscene xScene;
		xScene.m_xName = std::string(szName);
		xScene.m_iNumberOfActors = iActors;
		xScene.m_iNumberOfEvents = iEvents;
		return xScene;
	}
	// Three points one unit apart on the x axis, so the path is 2 units long. Times and holds have
	// three entries too, one per point; tests that need a mismatch change the hold array
	// afterwards.
	static W::Track Line(s32 iVersion, u32 uFlags = 0)
	{
		W::Track xTrack;
		xTrack.m_iVersion = iVersion;
		xTrack.m_uFlags = uFlags;
		xTrack.m_axPoints = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
		xTrack.m_afTimes = {0.0f, 1.0f, 2.0f};
		xTrack.m_afDurations = {0.5f, 0.25f, 0.0f};
		return xTrack;
	}
	std::string LastLine() const { return m_xDisc.LoadLog(); }

	Test_Disc m_xDisc;
};

// The bytes of a record written by the product's two writers, which must agree.
template <class T> std::vector<u8> SavedRecord(T& rxObject, u32 uHeaderBytes)
{
	// Sizing has to come before either writer runs, because GetChunkSize also turns unset strings
	// into empty ones and so changes what is written. Cutscenes and events count their chunk
	// header in the size (36 and 24 bytes), while actors and attachments do not and pass 0.
	const u32 uSize = rxObject.GetChunkSize() - uHeaderBytes;
	// The 16 spare bytes give a writer that runs slightly past its size somewhere to land, so that
	// it shows up as a wrong cursor in the check below and not as a write outside the buffer.
	std::vector<u8> aucRaw(uSize + 16, 0xCD);
	char* pcCursor = reinterpret_cast<char*>(aucRaw.data());
	// The cursor is moved on by the writer, so its distance from the start of the buffer
	// afterwards is the number of bytes written.
	rxObject.SaveToChunk(pcCursor);
	EXPECT_EQ(pcCursor - reinterpret_cast<char*>(aucRaw.data()), ptrdiff_t(uSize)) << "the size counts what is written";
	aucRaw.resize(uSize);
	Kelvo_Chunk_Memory_Stream xStream(64u);
	rxObject.WriteToChunkStream(xStream);
	// The stream may hold more room than was used, so only the bytes up to its position are
	// compared.
	std::vector<u8> aucStreamed(xStream.GetBuffer(), xStream.GetBuffer() + xStream.GetPosition());
	EXPECT_EQ(aucStreamed, aucRaw) << "both writers give the same bytes";
	return aucRaw;
}

// The record of the one chunk a fixture writer wrote (the file header and the chunk header left out).
std::vector<u8> FixtureRecord(const Tool_ChunkWriter& rxFile, u32 uHeaderBytes)
{
	// Kept in a local so that both iterators below belong to the same vector.
	const std::vector<u8> aucBody = rxFile.Body();
	return std::vector<u8>(aucBody.begin() + uHeaderBytes, aucBody.end());
}
} // namespace

TEST_F(Kelvo_Cutscene_FileTest, TheCutsceneRecordIsReadAtEveryVersion)
{
	// Versions 12 and 15 stand on both sides of the one difference checked here, the start time,
	// which is read from version 15 on. The remaining fields must come out the same from 4 to 16.
	for (s32 iVersion : {4, 5, 6, 12, 15, 16})
	{
		SCOPED_TRACE(iVersion);
		W::Cutscene xScene = Scene(0, 0);
		xScene.m_iVersion = iVersion;
		xScene.m_xDirectory = std::string("cutscenes\\intro");
		xScene.m_xSoundTrack = std::string("m");
		xScene.m_fEndTime = 6.5f;
		// Index 8 is the first one outside the 8 entries a list starts with, so this pair forces
		// the list to grow. Entries 1 to 7 are simply left without a name.
		xScene.m_axLists[0].m_axPairs = {{0, "Skin"}, {8, "Last"}};
		// The doubled slash and the forward slashes are both deliberate: the reader must turn this
		// into "chars\walker\skin.klv", with single backslashes.
		xScene.m_axLists[1].m_axPairs = {{1, "chars//walker/skin.klv"}};
		xScene.m_iFlags = 0x205;
		// The upper half is filled so that a reader keeping more than 16 bits would be caught:
		// 0x12340007 must come out as 0x0007.
		xScene.m_uEndMessageBlock = 0x12340007;
		// This word and the extra words below lie before the volume in the record. Skipping too
		// few or too many bytes would give the volume some other value, so 0.75 coming back proves
		// the skip.
		xScene.m_uOldWord = 0xDEADBEEF;
		xScene.m_auExtraWords = {1, 2, 3};
		xScene.m_fVolume = 0.75f;
		xScene.m_fStartTime = 1.5f;
		Tool_ChunkWriter xFile;
		W::WriteCutscene(xFile, xScene);
		ASSERT_TRUE(Load(xFile)) << LastLine();
		const Kelvo_Cutscene* pxScene = Find("Scene");
		ASSERT_NE(pxScene, nullptr);
		EXPECT_STREQ(pxScene->CutsceneDirectory.Buffer, "cutscenes\\intro");
		EXPECT_TRUE(pxScene->UseSoundTrack) << "a one-character name is a sound track";
		EXPECT_EQ(pxScene->CutsceneEndTime, 6.5f);
		EXPECT_EQ(pxScene->SkinNames.NumEntriesAllocated, 9) << "highest 8 grows the list to 9";
		EXPECT_STREQ(pxScene->SkinNames.List[8].Buffer, "Last");
		EXPECT_STREQ(pxScene->SkinFileNames.List[1].Buffer, "chars\\walker\\skin.klv") << "file names are tidied";
		EXPECT_EQ(pxScene->AnimationNames.NumEntriesAllocated, 8) << "count 0, highest -1 keeps the 8 entries";
		EXPECT_EQ(pxScene->m_iCutsceneFlags, 0x205);
		EXPECT_EQ(pxScene->m_usEndCutsceneMessageBlock, 0x0007) << "the low half of the block word";
		EXPECT_EQ(pxScene->m_fSoundTrackVolume, 0.75f) << "the old word and the extra words are skipped";
		EXPECT_EQ(pxScene->m_fCutsceneStartTime, iVersion >= 15 ? 1.5f : 0.0f);
		// The next version uses the same name. Without the reset its cutscene would be skipped as
		// a duplicate and the checks would look at the record of the version before.
		Kelvo_Cutscene_System::Reset();
	}
}

TEST_F(Kelvo_Cutscene_FileTest, ActorRecordsAreReadAtEveryVersionByKind)
{
	// The versions stand next to the steps where a field joins the record: 5 the guid, 10 the
	// shape flags, 11 the texture hash, 12 the actor flags and the camera's target name, 13 the
	// field of view, 14 the guid to replace and 15 the hand-held words. Below its step a field
	// must keep its default.
	for (s32 iVersion : {4, 5, 9, 10, 11, 12, 13, 14, 15})
	{
		SCOPED_TRACE(iVersion);
		Tool_ChunkWriter xFile;
		W::WriteCutscene(xFile, Scene(4, 0));
		W::Actor xTarget;
		xTarget.m_iVersion = iVersion;
		xTarget.m_xName = std::string("Aim");
		// Written before the camera on purpose. A camera record older than version 12 has no
		// target name of its own and takes the name of the camera target read before it, here
		// "Aim".
		W::WriteActor(xFile, xTarget);
		W::Actor xCamera = xTarget;
		xCamera.m_iType = 0;
		xCamera.m_xName = std::string("Cam");
		xCamera.m_uGuid = 1000;
		xCamera.m_uGuidToReplace = 1001;
		xCamera.m_uActorFlags = 3;
		// Differs from "Aim", so the check can tell a name read from the record from one taken
		// over from the earlier actor.
		xCamera.m_xTarget = std::string("Other");
		xCamera.m_fFOV = 0.5f;
		xCamera.m_uHandheld = 2;
		xCamera.m_afHandheld[2] = 0.07f;
		W::WriteActor(xFile, xCamera);
		W::Actor xWalker = xTarget;
		xWalker.m_iType = 2;
		xWalker.m_xName = std::string("Walker");
		xWalker.m_iSkin = 1;
		xWalker.m_iAnimation = 2;
		xWalker.m_fAnimationDelay = 0.25f;
		// Two attachments are announced but none follows. The file still loads, since announced
		// counts are an upper limit and not a promise.
		xWalker.m_iAttachments = 2;
		xWalker.m_uHierarchyFlags = 0;
		xWalker.m_uTextureHash = 77;
		W::WriteActor(xFile, xWalker);
		W::Actor xShape = xTarget;
		xShape.m_iType = 3;
		xShape.m_xName = std::string("Box");
		xShape.m_uShape = 0xABCD;
		// Zero is chosen because the default is 1: from version 10 on the check sees the value
		// that was read, and at lower versions the default.
		xShape.m_uShapeFlags = 0;
		W::WriteActor(xFile, xShape);
		ASSERT_TRUE(Load(xFile)) << LastLine();
		const Kelvo_Cutscene* pxScene = Find("Scene");
		ASSERT_NE(pxScene, nullptr);
		ASSERT_EQ(pxScene->NumberOfActors, 4);
		// Actors keep the order of their chunks in the file, so index 1 is the camera, 2 the
		// walker and 3 the box. The casts below rely on that order.
		auto* pxCamera = static_cast<Kelvo_Cutscene_Actor_Camera*>(pxScene->Actors[1]);
		ASSERT_TRUE(pxCamera->IsCamera());
		// 999 is the value an actor's guid fields hold when the record does not carry them, so the
		// guids written above are picked to differ from it.
		EXPECT_EQ(pxCamera->m_uGuid, iVersion >= 5 ? 1000u : 999u);
		EXPECT_EQ(pxCamera->m_uGuidToReplace, iVersion >= 14 ? 1001u : 999u);
		EXPECT_EQ(pxCamera->m_uActorFlags, iVersion >= 12 ? 3u : 0u);
		EXPECT_STREQ(pxCamera->m_xTargetName.Buffer, iVersion >= 12 ? "Other" : "Aim")
			<< "old records aim at the camera target read before";
		EXPECT_FLOAT_EQ(pxCamera->m_fInitialFOV, iVersion >= 13 ? 0.5f : 1.3089969f);
		EXPECT_EQ(pxCamera->m_bHandheldCamera, iVersion >= 15) << "hand-held word 2 is true";
		EXPECT_EQ(pxCamera->m_fHandheldRoll, iVersion >= 15 ? 0.07f : 0.05f);
		auto* pxWalker = static_cast<Kelvo_Cutscene_Actor_Hierarchy*>(pxScene->Actors[2]);
		EXPECT_EQ(pxWalker->SkinID, 1);
		EXPECT_EQ(pxWalker->AnimID, 2);
		EXPECT_EQ(pxWalker->m_fAnimationDelay, 0.25f);
		EXPECT_EQ(pxWalker->m_uHierarchyFlags, 0u);
		EXPECT_EQ(pxWalker->m_uTextureHash, iVersion >= 11 ? 77u : 0u);
		EXPECT_EQ(pxWalker->NumberOfTracks, 0);
		EXPECT_EQ(pxWalker->Tracks, nullptr) << "no tracks, no track array";
		auto* pxShape = static_cast<Kelvo_Cutscene_Actor_Shape*>(pxScene->Actors[3]);
		EXPECT_EQ(pxShape->m_uShapeID, 0xABCDu);
		EXPECT_EQ(pxShape->m_uShapeFlags, iVersion >= 10 ? 0u : 1u) << "version 9 keeps shape flags 1";
		Kelvo_Cutscene_System::Reset();
	}
}

// With no camera target in the cutscene there is no name to take over, so a camera of version 11,
// the last without its own target name, falls back to a fixed one.
TEST_F(Kelvo_Cutscene_FileTest, OldCameraRecordsWithoutACameraTargetAimAtCameraTarget)
{
	Tool_ChunkWriter xFile;
	W::WriteCutscene(xFile, Scene(1, 0));
	W::Actor xCamera;
	xCamera.m_iType = 0;
	xCamera.m_iVersion = 11;
	W::WriteActor(xFile, xCamera);
	ASSERT_TRUE(Load(xFile));
	EXPECT_STREQ(static_cast<Kelvo_Cutscene_Actor_Camera*>(Find("Scene")->Actors[0])->m_xTargetName.Buffer, "Camera Target");
}

TEST_F(Kelvo_Cutscene_FileTest, TrackRecordsAreReadAtEveryVersion)
{
	// Whether holds are read depends on the version in the track's body and, for body version 6,
	// on bit 0 of the flags. A body of version 7 has them even with flags 0, while a header of
	// version 7 around a body of version 6 still goes by the flag. Version 5 has none.
	const struct
	{
		const char* m_szCase;
		s32 m_iVersion;
		u32 m_uFlags;
		u32 m_uBodyVersion;
		u32 m_uActorType;
		size_t m_uHolds;
		// The track flags expected after loading. The records are written with 0x40, and version 5
		// under a camera additionally gets bit 0x8, giving 0x48; the same record under a hierarchy
		// stays at 0x40.
		u32 m_uTrackFlags;
	} axCases[] = {
		{"version 5 under a camera", 5, 0, 0, 0, 0, 0x8 | 0x40},
		{"version 5 under a hierarchy", 5, 0, 0, 2, 0, 0x40},
		{"version 6 without holds", 6, 0, 0, 0, 0, 0x40},
		{"version 6 with holds", 6, 1, 0, 0, 3, 0x40},
		{"version 7", 7, 0, 7, 0, 3, 0x40},
		{"header 7, body 6 with holds", 7, 1, 6, 0, 3, 0x40},
		{"header 7, body 6 without holds", 7, 0, 6, 0, 0, 0x40},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		Tool_ChunkWriter xFile;
		W::WriteCutscene(xFile, Scene(1, 0));
		W::Actor xActor;
		xActor.m_iType = s32(rxCase.m_uActorType);
		// The track needs a slot announced by its actor, or its chunk is refused.
		xActor.m_iNumberOfTracks = 1;
		W::WriteActor(xFile, xActor);
		W::Track xTrack = Line(rxCase.m_iVersion, rxCase.m_uFlags);
		xTrack.m_uBodyVersion = rxCase.m_uBodyVersion;
		xTrack.m_uTrackFlags = 0x40;
		xTrack.m_aiPointFlags = {0, 1, 0};
		W::WriteTrack(xFile, xTrack);
		ASSERT_TRUE(Load(xFile)) << LastLine();
		const Kelvo_Cutscene_Actor* pxActor = Find("Scene")->Actors[0];
		ASSERT_EQ(pxActor->NumberOfTracks, 1);
		const Kelvo_Cutscene_Track& rxTrack = *pxActor->Tracks[0];
		EXPECT_STREQ(rxTrack.TrackName.Buffer, "Track");
		EXPECT_EQ(rxTrack.NumberOfPoints(), 3);
		EXPECT_EQ(rxTrack.PointArrivalTimes, (std::vector<float>{0.0f, 1.0f, 2.0f}));
		EXPECT_EQ(rxTrack.PointFlags, (std::vector<s32>{0, 1, 0}));
		EXPECT_EQ(rxTrack.PointDurations.size(), rxCase.m_uHolds);
		// Without holds the array stays empty, so entry 1 may be looked at only when holds were
		// written.
		if (rxCase.m_uHolds)
		{
			EXPECT_EQ(rxTrack.PointDurations[1], 0.25f);
		}
		EXPECT_EQ(rxTrack.m_uTrackFlags, rxCase.m_uTrackFlags);
		// The record holds no length. The points lie at x 0, 1 and 2, so a calculated length
		// should be about 2; the limit of 1.9 leaves it some tolerance, while a length left at 0
		// fails.
		EXPECT_GT(rxTrack.TrackLength, 1.9f) << "the lengths are calculated";
		Kelvo_Cutscene_System::Reset();
	}
}

TEST_F(Kelvo_Cutscene_FileTest, AHoldArrayOfAnotherLengthIsCutOrPaddedToOnePerPoint)
{
	// One hold for three points is padded with zeros to 0.5, 0, 0. Five holds for three points
	// lose the last two. Afterwards one index serves for points and holds alike.
	for (size_t uHolds : {1u, 5u})
	{
		Tool_ChunkWriter xFile;
		W::WriteCutscene(xFile, Scene(1, 0));
		W::Actor xActor;
		xActor.m_iNumberOfTracks = 1;
		W::WriteActor(xFile, xActor);
		W::Track xTrack = Line(7);
		xTrack.m_afDurations.assign(uHolds, 0.5f);
		W::WriteTrack(xFile, xTrack);
		ASSERT_TRUE(Load(xFile)) << LastLine();
		const Kelvo_Cutscene_Track& rxTrack = *Find("Scene")->Actors[0]->Tracks[0];
		EXPECT_EQ(rxTrack.PointDurations, uHolds == 1 ? (std::vector<float>{0.5f, 0.0f, 0.0f}) : (std::vector<float>{0.5f, 0.5f, 0.5f}));
		Kelvo_Cutscene_System::Reset();
	}
}

TEST_F(Kelvo_Cutscene_FileTest, AttachmentRecordsOfVersionZeroAndOne)
{
	for (s32 iVersion : {0, 1})
	{
		SCOPED_TRACE(iVersion);
		Tool_ChunkWriter xFile;
		W::WriteCutscene(xFile, Scene(2, 0));
		W::Actor xCarrier;
		xCarrier.m_iType = 2;
		xCarrier.m_xName = std::string("Carrier");
		// One slot for each of the three attachments below. They belong to this actor because it
		// is the last one read before them.
		xCarrier.m_iAttachments = 3;
		W::WriteActor(xFile, xCarrier);
		W::Attachment xModel;
		xModel.m_iVersion = iVersion;
		xModel.m_xMarker = std::string("hand");
		xModel.m_xName = std::string("Sword");
		xModel.m_uID = 7;
		// Version 0 leaves the flags at 1, so writing 0 lets the check tell a value that was read
		// from the default.
		xModel.m_uFlags = 0;
		xModel.m_iSkin = 2;
		xModel.m_iAnimation = 3;
		W::WriteAttachment(xFile, xModel);
		// Copied from the model, so marker, name, id and version are the same and only what
		// belongs to the kind changes.
		W::Attachment xCorona = xModel;
		xCorona.m_iType = 4;
		xCorona.m_iTexture = -1;
		W::WriteAttachment(xFile, xCorona);
		W::Attachment xRider = xModel;
		xRider.m_iType = 2;
		xRider.m_xAttachedActor = std::string("Rider");
		W::WriteAttachment(xFile, xRider);
		ASSERT_TRUE(Load(xFile)) << LastLine();
		auto* pxCarrier = static_cast<Kelvo_Cutscene_Actor_Hierarchy*>(Find("Scene")->Actors[0]);
		ASSERT_EQ(pxCarrier->m_iNumberOfAttachments, 3);
		auto* pxModel = static_cast<Kelvo_Cutscene_Attachment_Hierarchy*>(pxCarrier->m_ppxAttachments[0]);
		EXPECT_STREQ(pxModel->m_xMarkerName.Buffer, "hand");
		EXPECT_EQ(pxModel->m_xName.Buffer ? std::string(pxModel->m_xName.Buffer) : "(none)", iVersion ? "Sword" : "(none)");
		EXPECT_EQ(pxModel->m_uID, iVersion ? 7u : 0u);
		EXPECT_EQ(pxModel->m_uFlags, iVersion ? 0u : 1u);
		EXPECT_EQ(pxModel->m_iSkinID, 2) << "version 0: the skin follows the marker";
		EXPECT_EQ(pxModel->m_iAnimID, 3);
		EXPECT_EQ(static_cast<Kelvo_Cutscene_Attachment_Corona*>(pxCarrier->m_ppxAttachments[1])->m_iTextureID, -1);
		EXPECT_STREQ(static_cast<Kelvo_Cutscene_Attachment_Actor*>(pxCarrier->m_ppxAttachments[2])->m_xAttachedActorName.Buffer,
					 "Rider");
		Kelvo_Cutscene_System::Reset();
	}
}

TEST_F(Kelvo_Cutscene_FileTest, EventRecordsAreReadAtEveryVersion)
{
	// Covers both sides of the steps at 4 (parent index), 5 (animation index in place of names), 6
	// (the event a loop goes back to), 7 (end timer), 8 (animation flag and its actor), 10 (event
	// flags) and 11 (enable id). Step 6 is crossed between 5 and 7.
	for (s32 iVersion : {3, 4, 5, 7, 8, 9, 10, 11})
	{
		SCOPED_TRACE(iVersion);
		Tool_ChunkWriter xFile;
		W::WriteCutscene(xFile, Scene(1, 2));
		W::Actor xActor;
		xActor.m_xName = std::string("Walker");
		W::WriteActor(xFile, xActor);
		W::Event xChange;
		xChange.m_iVersion = iVersion;
		xChange.m_iType = 0;
		xChange.m_fTriggerTime = 2.0f;
		xChange.m_xTarget = std::string("wALKER");
		// Index 1 is the loop event, which is read after this one. The parent is kept as a plain
		// index, so it may point forward in the file.
		xChange.m_iParent = 1;
		xChange.m_xFlagActor = std::string("walker");
		xChange.m_iAnimationFlag = 5;
		xChange.m_uEventFlags = 0x80000000u;
		xChange.m_iEnableID = 3;
		// The payload depends on the version too: below 5 it carries the animation's name and
		// file, from 5 on the index 4. The builder is given both and the version decides which are
		// written.
		xChange.m_axPayload = W::AnimationChange(iVersion, 9, 0.5f, 4, 0.25f, 1.25f, "wave", "anims/wave.klv");
		W::WriteEvent(xFile, xChange);
		W::Event xLoop;
		xLoop.m_iVersion = iVersion;
		xLoop.m_iType = 5;
		xLoop.m_axPayload = {F::F32(1.5f)};
		// From version 6 on the loop event also names the event to go back to. An older record
		// must end without that word, and the reader then leaves the index at -1.
		if (iVersion >= 6)
			xLoop.m_axPayload.push_back(F::S32(0));
		W::WriteEvent(xFile, xLoop);
		ASSERT_TRUE(Load(xFile)) << LastLine();
		const Kelvo_Cutscene* pxScene = Find("Scene");
		ASSERT_EQ(pxScene->NumberOfEvents, 2);
		auto* pxChange = static_cast<Kelvo_Cutscene_Event_AnimationChange*>(pxScene->Events[0]);
		EXPECT_EQ(pxChange->m_fTriggerTime, 2.0f) << "the header's trigger time";
		EXPECT_EQ(pxChange->m_pxTargetActor, pxScene->Actors[0]) << "names resolve ignoring case";
		EXPECT_EQ(pxChange->m_iParentEventIndex, iVersion >= 4 ? 1 : -1);
		EXPECT_EQ(pxChange->m_pxAnimationFlagActor, iVersion >= 8 ? pxScene->Actors[0] : nullptr);
		EXPECT_EQ(pxChange->m_iAnimationFlag, iVersion >= 8 ? 5 : 1);
		EXPECT_EQ(pxChange->m_uEventFlags, iVersion >= 10 ? 0x80000000u : 0u);
		EXPECT_EQ(pxChange->m_iEnableID, iVersion >= 11 ? 3 : 0);
		EXPECT_EQ(pxChange->m_iAnimationFlags, 9);
		EXPECT_EQ(pxChange->m_fTweenDuration, 0.5f);
		// Below version 5 the name goes into the first free entry of the cutscene's animation
		// list. That list is empty here, so the index becomes 0 and the index 4 given to the
		// builder plays no part.
		EXPECT_EQ(pxChange->m_iAnimationIndex, iVersion >= 5 ? 4 : 0) << "old records list their animation";
		EXPECT_EQ(pxChange->m_fEndTimer, iVersion >= 7 ? 1.25f : 0.0f);
		if (iVersion < 5)
		{
			EXPECT_STREQ(pxScene->AnimationNames.List[0].Buffer, "wave");
			// The file name keeps its forward slash here, unlike the file names in the cutscene
			// record, which are rewritten with backslashes.
			EXPECT_STREQ(pxScene->AnimationFileNames.List[0].Buffer, iVersion >= 3 ? "anims/wave.klv" : "");
		}
		auto* pxLoop = static_cast<Kelvo_Cutscene_Event_LoopBack*>(pxScene->Events[1]);
		EXPECT_EQ(pxLoop->m_fNumSecondsToLoopBack, 1.5f);
		EXPECT_EQ(pxLoop->m_iEventToLoopBackTo, iVersion >= 6 ? 0 : -1);
		Kelvo_Cutscene_System::Reset();
	}
}

TEST_F(Kelvo_Cutscene_FileTest, ExtraBytesAreSkippedAndThePayloadReadUnaligned)
{
	Tool_ChunkWriter xFile;
	W::WriteCutscene(xFile, Scene(0, 2));
	W::Event xSubtitle;
	xSubtitle.m_iType = 15;
	// Five bytes are not a multiple of four, so the words after them start at an odd address. The
	// payload has to be read bytewise or copied out, not through an aligned word pointer.
	xSubtitle.m_aucExtra = {1, 2, 3, 4, 5};
	xSubtitle.m_axPayload = {F::U32(0x11223344), F::F32(2.5f)};
	W::WriteEvent(xFile, xSubtitle);
	W::Event xTrigger;
	xTrigger.m_iType = 4;
	// The second half word only fills up the payload. 0xFFFF also checks the sign: held in a
	// signed 16-bit field it would compare as -1 and fail.
	xTrigger.m_axPayload = {F::U16(0xFFFF), F::U16(0x1234)};
	W::WriteEvent(xFile, xTrigger);
	ASSERT_TRUE(Load(xFile)) << LastLine();
	auto* pxSubtitle = static_cast<Kelvo_Cutscene_Event_Subtitle*>(Find("Scene")->Events[0]);
	EXPECT_EQ(pxSubtitle->m_uTextHash, 0x11223344u);
	EXPECT_EQ(pxSubtitle->m_fDuration, 2.5f);
	EXPECT_EQ(static_cast<Kelvo_Cutscene_Event_Trigger*>(Find("Scene")->Events[1])->m_sMessageBlock, 0xFFFF) << "the pad is ignored";
}

TEST_F(Kelvo_Cutscene_FileTest, OldAnimationChangesTakeTheFirstEmptyEntryAndDoubleAFullList)
{
	Tool_ChunkWriter xFile;
	W::Cutscene xScene = Scene(0, 2);
	// Fills entries 0 to 7 and puts "wave" at index 3, so that the name both changes below bring
	// is already in the list.
	for (u32 i = 0; i < 8; ++i)
		xScene.m_axLists[2].m_axPairs.push_back({i, i == 3 ? std::string("wave") : "a" + std::to_string(i)});
	// Taking out the pair at position 5 leaves a hole at entry 5 while 6 and 7 stay named. The
	// number of pairs, 7, is therefore not the first free index.
	xScene.m_axLists[2].m_axPairs.erase(xScene.m_axLists[2].m_axPairs.begin() + 5);
	xScene.m_axLists[2].m_iCount = 7;
	W::WriteCutscene(xFile, xScene);
	// The first change fills the hole at 5, which makes the list full with 8 names. The second
	// finds no empty entry, the room doubles from 8 to 16, and the name goes to entry 8. That
	// leaves 9 names in use.
	for (int i = 0; i < 2; ++i)
	{
		W::Event xChange;
		xChange.m_iVersion = 4;
		xChange.m_iType = 0;
		xChange.m_axPayload = W::AnimationChange(4, 1, 0.2f, 0, 0.0f, 0.0f, "wave", "w.klv");
		W::WriteEvent(xFile, xChange);
	}
	ASSERT_TRUE(Load(xFile)) << LastLine();
	const Kelvo_Cutscene* pxScene = Find("Scene");
	EXPECT_EQ(static_cast<Kelvo_Cutscene_Event_AnimationChange*>(pxScene->Events[0])->m_iAnimationIndex, 5)
		<< "the first empty entry, though the name is listed";
	EXPECT_EQ(static_cast<Kelvo_Cutscene_Event_AnimationChange*>(pxScene->Events[1])->m_iAnimationIndex, 8);
	EXPECT_EQ(pxScene->AnimationNames.NumEntriesAllocated, 16);
	EXPECT_EQ(pxScene->AnimationNames.NumEntries, 9);
	// The name that was listed before stays where it was: a change adds an entry and does not
	// reuse or move one of the same name.
	EXPECT_STREQ(pxScene->AnimationNames.List[3].Buffer, "wave");
}

// A count read from the file above the list's room (20 pairs naming two entries again and again): the
// name still lands inside the grown list.
TEST_F(Kelvo_Cutscene_FileTest, AnOldAnimationChangeAfterACountAboveTheRoomStaysInsideTheList)
{
	Tool_ChunkWriter xFile;
	W::Cutscene xScene = Scene(0, 1);
	// The indices alternate between 0 and 1, so 20 pairs name just two entries. The count is 20
	// all the same, while the highest index set below asks for no more room than the list has.
	for (u32 i = 0; i < 20; ++i)
		xScene.m_axLists[2].m_axPairs.push_back({i % 2, i % 2 ? "run" : "walk"});
	xScene.m_axLists[2].m_iHighest = 1;
	W::WriteCutscene(xFile, xScene);
	W::Event xChange;
	xChange.m_iVersion = 4;
	xChange.m_iType = 0;
	xChange.m_axPayload = W::AnimationChange(4, 1, 0.2f, 0, 0.0f, 0.0f, "wave", "w.klv");
	W::WriteEvent(xFile, xChange);
	ASSERT_TRUE(Load(xFile)) << LastLine();
	const Kelvo_Cutscene* pxScene = Find("Scene");
	// The count serves as the next index, so the name goes to entry 20. Doubling 8 entries once
	// gives 16, which would not reach it; the list has to grow further.
	EXPECT_EQ(static_cast<Kelvo_Cutscene_Event_AnimationChange*>(pxScene->Events[0])->m_iAnimationIndex, 20);
	// An ASSERT, because the next line reads entry 20 and must not do so in a shorter list.
	ASSERT_GT(pxScene->AnimationNames.NumEntriesAllocated, 20);
	EXPECT_STREQ(pxScene->AnimationNames.List[20].Buffer, "wave");
}

TEST_F(Kelvo_Cutscene_FileTest, ASecondCutsceneOfTheSameNameIsSkippedWithItsChunks)
{
	// Both spellings must hash to the same value as "Scene\Intro": one differs in case and in the
	// direction of the slash, the other in case alone.
	for (const char* szSecond : {"SCENE/intro", "scene\\INTRO"})
	{
		SCOPED_TRACE(szSecond);
		Tool_ChunkWriter xFile;
		W::WriteCutscene(xFile, Scene(1, 1, "Scene\\Intro"));
		W::WriteActor(xFile, W::Actor{});
		W::WriteEvent(xFile, W::Event{});
		W::Cutscene xSecond = Scene(1, 1, szSecond);
		// Marks the second cutscene. If it replaced the first or was read into it, the end time
		// would be 9 and not 0.
		xSecond.m_fEndTime = 9.0f;
		W::WriteCutscene(xFile, xSecond);
		W::WriteActor(xFile, W::Actor{});
		W::WriteEvent(xFile, W::Event{});
		ASSERT_TRUE(Load(xFile)) << "a duplicate is skipped without a line: " << LastLine();
		const Kelvo_Cutscene* pxScene = Find("Scene\\Intro");
		ASSERT_NE(pxScene, nullptr);
		// The first cutscene has its one actor and one event, so its slots are full. Chunks of the
		// duplicate going there would be refused and the load would have failed; they are dropped
		// together with their cutscene.
		EXPECT_EQ(pxScene->CutsceneEndTime, 0.0f);
		EXPECT_EQ(pxScene->NumberOfActors, 1);
		EXPECT_EQ(pxScene->NumberOfEvents, 1);
		Kelvo_Cutscene_System::Reset();
	}
}

TEST_F(Kelvo_Cutscene_FileTest, EmptyCutscenesAndRefusedTypesAreSilent)
{
	Tool_ChunkWriter xFile;
	W::WriteCutscene(xFile, Scene(0, 0, "Empty"));
	W::Cutscene xOther = Scene(1, 0, "Other");
	// A cutscene of this type is not made, and the actor behind it then has no cutscene to go to.
	// Both are passed over without failing the load.
	xOther.m_iType = 1;
	W::WriteCutscene(xFile, xOther);
	W::WriteActor(xFile, W::Actor{});
	ASSERT_TRUE(Load(xFile)) << LastLine();
	const Kelvo_Cutscene* pxEmpty = Find("Empty");
	ASSERT_NE(pxEmpty, nullptr);
	// Counts of zero give no arrays at all, so code walking a cutscene must go by the counts and
	// not expect a valid pointer.
	EXPECT_EQ(pxEmpty->Actors, nullptr);
	EXPECT_EQ(pxEmpty->Events, nullptr);
	EXPECT_EQ(Find("Other"), nullptr);
}

// A cutscene read while the store is walked is not taken: it is deleted (no leak) and its chunks are
// skipped rather than filling an object nothing reaches.
TEST_F(Kelvo_Cutscene_FileTest, ACutsceneTheStoreRefusesIsDeletedAndItsChunksSkipped)
{
	// One cutscene has to be in the store, or the walk below would visit nothing and the load
	// inside it would not run.
	ASSERT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(Kelvo_Cutscene::AllocateCutscene(0, "Held")));
	Tool_ChunkWriter xFile;
	W::WriteCutscene(xFile, Scene(1, 1, "Other"));
	W::WriteActor(xFile, W::Actor{});
	W::WriteEvent(xFile, W::Event{});
	// The bytes are made once outside the walk, since closing the file changes the writer.
	const std::vector<u8> aucFile = xFile.Terminator().Data();
	int iLoads = 0;
	Kelvo_Cutscene_System::s_xHandler.m_xCutsceneStorage.Traverse([&](u32, Kelvo_Cutscene**) {
		EXPECT_TRUE(m_xDisc.LoadChunkFile("Envs/cuts.wii", aucFile)) << "refused without a line";
		++iLoads;
	});
	// Shows that the load inside the walk really took place. Without it the null checks below
	// would also hold if nothing had been read.
	ASSERT_EQ(iLoads, 1);
	EXPECT_EQ(Find("Other"), nullptr);
	// The refused cutscene is deleted, so neither reader pointer may go on naming it or an actor
	// of it. The actor and event chunks that follow it are skipped because these are null.
	EXPECT_EQ(Kelvo_Chunk_Cutscene::CurrentCutscene, nullptr);
	EXPECT_EQ(Kelvo_Chunk_Actor::CurrentActor, nullptr);
	EXPECT_NE(Find("Held"), nullptr);
}

TEST_F(Kelvo_Cutscene_FileTest, StringsTakeWholeWordsAndTheNullMarkerReadsAsNoString)
{
	Tool_ChunkWriter xFile;
	W::Cutscene xScene = Scene(3, 0);
	W::WriteCutscene(xFile, xScene);
	// Three different lengths in the file: "Cam4" with its end zero is 5 bytes and padded to 8,
	// the empty string takes 4, and no string at all is a 4-byte marker.
	const char* aszNames[] = {"Cam4", "", nullptr};
	for (const char* szName : aszNames)
	{
		W::Actor xActor;
		xActor.m_xName = szName ? W::Text(szName) : std::nullopt;
		// The guid comes directly after the name, so a name read with the wrong length shows up as
		// a wrong guid.
		xActor.m_uGuid = 1234;
		W::WriteActor(xFile, xActor);
	}
	// Longer than the reader keeps. 511 characters are stored, yet the full 600, with end zero and
	// padding 604 bytes, must be passed before the end time can be read.
	const std::string xLong(600, 'x');
	W::Cutscene xLongScene = Scene(0, 0, "Long");
	xLongScene.m_xDirectory = xLong;
	xLongScene.m_fEndTime = 4.0f;
	W::WriteCutscene(xFile, xLongScene);
	ASSERT_TRUE(Load(xFile)) << LastLine();
	const Kelvo_Cutscene* pxScene = Find("Scene");
	ASSERT_EQ(pxScene->NumberOfActors, 3);
	EXPECT_STREQ(pxScene->Actors[0]->ActorName.Buffer, "Cam4");
	EXPECT_EQ(pxScene->Actors[0]->m_uGuid, 1234u) << "4 characters take 8 bytes";
	// An empty name and a missing name stay different after loading: the first has a buffer
	// holding "", the second has none.
	ASSERT_NE(pxScene->Actors[1]->ActorName.Buffer, nullptr);
	EXPECT_STREQ(pxScene->Actors[1]->ActorName.Buffer, "");
	EXPECT_EQ(pxScene->Actors[2]->ActorName.Buffer, nullptr);
	EXPECT_EQ(pxScene->Actors[2]->m_uGuid, 1234u);
	const Kelvo_Cutscene* pxLong = Find("Long");
	ASSERT_NE(pxLong, nullptr);
	EXPECT_EQ(pxLong->CutsceneDirectory.LengthInCharacters, 511u) << "the bounded prefix";
	EXPECT_EQ(pxLong->CutsceneEndTime, 4.0f) << "the rest of the string is read past";
}

TEST_F(Kelvo_Cutscene_FileTest, ACameraTargetChunkIsTheseFortyBytes)
{
	// Declared before the actor, which is given its address, so the actor is destroyed first.
	Kelvo_Cutscene xScene(Kelvo_String("S"));
	std::unique_ptr<Kelvo_Cutscene_Actor> pxActor(Kelvo_Cutscene_Actor::AllocateActor(1, false, &xScene));
	pxActor->ActorName = "Cam";
	pxActor->m_uGuid = 1000;
	const std::vector<u8> aucRecord = SavedRecord(*pxActor, 0);
	Tool_ChunkWriter xFile;
	// The actor's writer gives the record alone. The actor type 1 and the track count 0 come
	// before it in the chunk and are written here by hand.
	xFile.Begin("CTAC", 15).S32(1).S32(0).Bytes(aucRecord.data(), u32(aucRecord.size())).End();
	// The tag is stored with its letters reversed, "CATC". The size 0x28 counts the whole chunk:
	// 16 bytes of header, 8 for type and track count, and 16 of record. The rest is version 15, a
	// zero word, "Cam" with its end zero, guid 1000 as 0x3E8, the guid to replace at its default
	// 999 as 0x3E7, and flags 0.
	const std::vector<u8> aucExpected = {0x43, 0x41, 0x54, 0x43, 0, 0, 0, 0x28, 0, 0, 0, 0x0F, 0, 0, 0, 0,
										 0,	   0,	 0,	   1,	 0, 0, 0, 0,	0x43, 0x61, 0x6D, 0, 0, 0, 0x03, 0xE8,
										 0,	   0,	 0x03, 0xE7, 0, 0, 0, 0};
	EXPECT_EQ(xFile.Body(), aucExpected);
}

// Every kind read from the fixture writer at the newest versions is written back by the product's
// writers to the same bytes, and reading those again and writing gives them once more.
TEST_F(Kelvo_Cutscene_FileTest, TheWritersGiveTheFixtureWritersBytesForEveryKind)
{
	W::Cutscene xScene = Scene(4, 20);
	xScene.m_xDirectory = std::string("cutscenes");
	xScene.m_xSoundTrack = std::string("intro");
	xScene.m_axLists[0].m_axPairs = {{0, "skin"}};
	// Already spelled with a backslash, so tidying on reading cannot alter the bytes that are
	// compared later.
	xScene.m_axLists[3].m_axPairs = {{2, "anims\\wave.klv"}};
	xScene.m_uEndMessageBlock = 3;
	xScene.m_fStartTime = 0.5f;
	Tool_ChunkWriter xCutsceneChunk;
	W::WriteCutscene(xCutsceneChunk, xScene);
	std::vector<W::Actor> axActors(4);
	// Every chunk gets a writer of its own, so its body can be compared alone after all of them
	// have been joined into one file.
	std::vector<Tool_ChunkWriter> axActorChunks(4);
	for (s32 i = 0; i < 4; ++i)
	{
		axActors[i].m_iType = i;
		axActors[i].m_xName = "Actor" + std::to_string(i);
		axActors[i].m_uActorFlags = u32(i);
		axActors[i].m_xTarget = std::string("Actor1");
		axActors[i].m_uHandheld = 1;
		// Only the hierarchy actor carries attachments. Its six slots take one attachment of each
		// kind from 0 to 5.
		axActors[i].m_iAttachments = i == 2 ? 6 : 0;
		axActors[i].m_uShape = 0x5151;
		W::WriteActor(axActorChunks[i], axActors[i]);
	}
	std::vector<Tool_ChunkWriter> axAttachmentChunks(6);
	for (s32 i = 0; i < 6; ++i)
	{
		W::Attachment xAttachment;
		xAttachment.m_iType = i;
		xAttachment.m_xMarker = std::string("hand");
		xAttachment.m_xName = "A" + std::to_string(i);
		xAttachment.m_uID = u32(10 + i);
		xAttachment.m_uWord = 0x77;
		xAttachment.m_xAttachedActor = std::string("Actor3");
		xAttachment.m_iTexture = -1;
		W::WriteAttachment(axAttachmentChunks[i], xAttachment);
	}
	std::vector<Tool_ChunkWriter> axEventChunks(20);
	// The position in the array is the event type. The trigger (4) has a zero second half word
	// because the reader ignores it and could not give back anything else. The control event (19)
	// holds a count of 2 and two pairs of id and type, both types nonzero since entries of type
	// zero are not written.
	const std::vector<F> axPayloads[20] = {
		W::AnimationChange(11, 3, 0.4f, 0, 0.1f, 0.9f),
		{F::F32(0.5f)},
		{F::F32(1.0f), F::F32(60.0f)},
		[] { auto ax = W::AnimationChange(11, 2, 0.0f, 0, 0.0f, 0.0f); ax.push_back(F::F32(0.5f)); ax.push_back(F::F32(1.0f)); return ax; }(),
		{F::U16(5), F::U16(0)},
		{F::F32(2.0f), F::S32(1)},
		{F::U32(10)},
		{F::U32(11)},
		{},
		[] { std::vector<F> ax; for (int i = 0; i < 28; ++i) ax.push_back(i == 6 ? F::U32(0xBEEF) : F::F32(float(i))); return ax; }(),
		{F::F32(0.1f), F::F32(0.2f), F::F32(0.3f), F::F32(1.5f), F::U32(3)},
		{F::U32(12)},
		{F::F32(1.0f), F::F32(9.0f)},
		{},
		{F::S32(2), F::F32(1.5f), F::U32(1)},
		{F::U32(0xCAFE), F::F32(2.0f)},
		{F::String(std::string("boom"))},
		{},
		{F::String(std::string("Actor1"))},
		{F::U32(2), F::U32(10), F::U32(1), F::U32(11), F::U32(2)},
	};
	for (s32 i = 0; i < 20; ++i)
	{
		W::Event xEvent;
		xEvent.m_iType = i;
		xEvent.m_fTriggerTime = 0.25f * float(i);
		xEvent.m_xTarget = std::string("Actor2");
		xEvent.m_xFlagActor = std::string("");
		xEvent.m_iEnableID = i % 3;
		xEvent.m_axPayload = axPayloads[i];
		W::WriteEvent(axEventChunks[i], xEvent);
	}
	Tool_ChunkWriter xFile;
	// Copies a finished chunk without a terminator; the one terminator of the joined file is added
	// by Load.
	const auto Append = [&xFile](const Tool_ChunkWriter& rxChunk) {
		const std::vector<u8> auc = rxChunk.Body();
		xFile.Bytes(auc.data(), u32(auc.size()));
	};
	Append(xCutsceneChunk);
	for (s32 i = 0; i < 4; ++i)
	{
		Append(axActorChunks[i]);
		// Attachments go to the actor read last, so they must stand between actor 2 and actor 3.
		// Further back they would meet an actor without slots.
		for (s32 a = 0; i == 2 && a < 6; ++a)
			Append(axAttachmentChunks[a]);
	}
	for (const Tool_ChunkWriter& rxChunk : axEventChunks)
		Append(rxChunk);
	ASSERT_TRUE(Load(xFile)) << LastLine();
	Kelvo_Cutscene* pxScene = Find("Scene");
	ASSERT_NE(pxScene, nullptr);
	ASSERT_EQ(pxScene->NumberOfActors, 4);
	ASSERT_EQ(pxScene->NumberOfEvents, 20);
	// The cutscene's size includes its 36 header bytes, so they are subtracted on both sides. For
	// actors and attachments below the size covers the record alone, so 0 is passed there and 24
	// or 20 bytes are cut from the fixture's chunk only.
	EXPECT_EQ(SavedRecord(*pxScene, 36), FixtureRecord(xCutsceneChunk, 36)) << "the cutscene";
	for (s32 i = 0; i < 4; ++i)
		EXPECT_EQ(SavedRecord(*pxScene->Actors[i], 0), FixtureRecord(axActorChunks[i], 24)) << "actor kind " << i;
	auto* pxCarrier = static_cast<Kelvo_Cutscene_Actor_Hierarchy*>(pxScene->Actors[2]);
	ASSERT_EQ(pxCarrier->m_iNumberOfAttachments, 6);
	for (s32 i = 0; i < 6; ++i)
		EXPECT_EQ(SavedRecord(*pxCarrier->m_ppxAttachments[i], 0), FixtureRecord(axAttachmentChunks[i], 20)) << "attachment kind " << i;
	for (s32 i = 0; i < 20; ++i)
		EXPECT_EQ(SavedRecord(*pxScene->Events[i], 24), FixtureRecord(axEventChunks[i], 24)) << "event kind " << i;
}

TEST_F(Kelvo_Cutscene_FileTest, SizingBlanksUnnamedStringsAndControlEntriesOfTypeZeroAreDropped)
{
	Kelvo_Cutscene xScene(Kelvo_String("S"));
	Kelvo_Cutscene_Actor_Hierarchy xCarrier(&xScene);
	std::unique_ptr<Kelvo_Cutscene_Attachment> pxAttachment(Kelvo_Cutscene_Attachment::AllocateAttachment(&xCarrier, 2));
	std::vector<u8> aucUnsized(32, 0);
	char* pcCursor = reinterpret_cast<char*>(aucUnsized.data());
	// Writing without sizing first is the point here: the marker name was never set and comes out
	// as the null marker 0x00FFFF00 in place of an empty string.
	pxAttachment->SaveToChunk(pcCursor);
	EXPECT_EQ(std::vector<u8>(aucUnsized.begin(), aucUnsized.begin() + 4), (std::vector<u8>{0, 0xFF, 0xFF, 0}))
		<< "before sizing: the null marker";
	EXPECT_EQ(pxAttachment->GetChunkSize(), 20u);
	const std::vector<u8> aucSized = SavedRecord(*pxAttachment, 0);
	// After sizing the strings are empty and take 4 bytes each: marker, name, then id 0, flags at
	// their default 1, and the attached actor's name, 20 bytes together.
	EXPECT_EQ(aucSized, (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));

	Kelvo_Cutscene_Event_AttachmentControl xControl(&xScene);
	// The middle entry has type 0 and is left out, so the count written is 2 and not 3. The
	// payload is the count and two pairs, 4 + 2 * 8 = 20 bytes, taken from the end of the record
	// below.
	xControl.m_pxAttachments = {{1, 1}, {2, 0}, {3, 2}};
	const std::vector<u8> aucControl = SavedRecord(xControl, 24);
	const std::vector<u8> aucPayload(aucControl.end() - 20, aucControl.end());
	EXPECT_EQ(aucPayload, (std::vector<u8>{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 2}));

	xScene.UseSoundTrack = false;
	xScene.SoundTrackName = "unused";
	// Called for its side effect: sizing is what blanks the name. The size itself is not needed.
	xScene.GetChunkSize();
	ASSERT_NE(xScene.SoundTrackName.Buffer, nullptr);
	EXPECT_STREQ(xScene.SoundTrackName.Buffer, "") << "an unused sound track is blanked";
}

TEST_F(Kelvo_Cutscene_FileTest, ACoronaKeepsItsFileIndexForWriting)
{
	Tool_ChunkWriter xFile;
	W::WriteCutscene(xFile, Scene(1, 0));
	W::Actor xCarrier;
	xCarrier.m_iType = 2;
	xCarrier.m_iAttachments = 1;
	W::WriteActor(xFile, xCarrier);
	W::Attachment xCorona;
	xCorona.m_iType = 4;
	// The test of all kinds writes -1; this one makes sure that a real index also comes back in
	// the record as it stood in the file.
	xCorona.m_iTexture = 3;
	Tool_ChunkWriter xCoronaChunk;
	W::WriteAttachment(xCoronaChunk, xCorona);
	const std::vector<u8> auc = xCoronaChunk.Body();
	xFile.Bytes(auc.data(), u32(auc.size()));
	ASSERT_TRUE(Load(xFile)) << LastLine();
	auto* pxCarrier = static_cast<Kelvo_Cutscene_Actor_Hierarchy*>(Find("Scene")->Actors[0]);
	EXPECT_EQ(SavedRecord(*pxCarrier->m_ppxAttachments[0], 0), FixtureRecord(xCoronaChunk, 20));
}

// Chunks that do not fit their cutscene or their own size are refused with a line naming the chunk;
// what came before them stays.
TEST_F(Kelvo_Cutscene_FileTest, ChunksThatDoNotFitAreRefused)
{
	const auto Actor = [](s32 iType, s32 iTracks = 0, s32 iAttachments = 0) {
		W::Actor x;
		x.m_iType = iType;
		x.m_iNumberOfTracks = iTracks;
		x.m_iAttachments = iAttachments;
		return x;
	};
	// Each case writes a file that goes wrong in its last chunk, and names that chunk's tag and a
	// piece of the reason that must appear in the log line. The counts are often chosen so that a
	// check done in 32-bit arithmetic would wrap around and let them pass.
	const struct
	{
		const char* m_szCase;
		std::function<void(Tool_ChunkWriter&)> m_fnWrite;
		const char* m_szChunk;
		const char* m_szLogged;
	} axCases[] = {
		{"more actors than announced",
		 [&](Tool_ChunkWriter& x) { W::WriteCutscene(x, Scene(1, 0)); W::WriteActor(x, Actor(1)); W::WriteActor(x, Actor(1)); },
		 "CTAC", "room for 1 actors"},
		{"more events than announced", [&](Tool_ChunkWriter& x) { W::WriteCutscene(x, Scene(0, 0)); W::WriteEvent(x, W::Event{}); },
		 "CTEV", "room for 0 events"},
		{"more tracks than announced",
		 [&](Tool_ChunkWriter& x) { W::WriteCutscene(x, Scene(1, 0)); W::WriteActor(x, Actor(1)); W::WriteTrack(x, Line(7)); },
		 "CTTR", "room for 0 tracks"},
		{"a track before the cutscene's first actor",
		 [&](Tool_ChunkWriter& x) {
			 // The actor of "First" has a free track slot. The track must still be refused after
			 // the second cutscene has started, so beginning a cutscene has to forget the actor of
			 // the one before.
			 W::WriteCutscene(x, Scene(1, 0, "First"));
			 W::WriteActor(x, Actor(1, 1));
			 W::WriteCutscene(x, Scene(1, 0));
			 W::WriteTrack(x, Line(7));
		 },
		 "CTTR", "no actor of its cutscene"},
		{"an attachment under a camera",
		 [&](Tool_ChunkWriter& x) { W::WriteCutscene(x, Scene(1, 0)); W::WriteActor(x, Actor(0)); W::WriteAttachment(x, W::Attachment{}); },
		 "CTAT", "carries no attachments"},
		{"an attachment with every slot taken",
		 [&](Tool_ChunkWriter& x) {
			 W::WriteCutscene(x, Scene(1, 0));
			 // One slot: the first attachment fills it and the second is the one refused.
			 W::WriteActor(x, Actor(2, 0, 1));
			 W::WriteAttachment(x, W::Attachment{});
			 W::WriteAttachment(x, W::Attachment{});
		 },
		 "CTAT", "every attachment slot"},
		{"an actor kind that is not made", [&](Tool_ChunkWriter& x) { W::WriteCutscene(x, Scene(1, 0)); W::WriteActor(x, Actor(9)); },
		 "CTAC", "actor type 9"},
		{"an event kind that is not made",
		 [&](Tool_ChunkWriter& x) {
			 W::WriteCutscene(x, Scene(0, 1));
			 W::Event xEvent;
			 // Event types run from 0 to 19, so 20 is the first one outside.
			 xEvent.m_iType = 20;
			 W::WriteEvent(x, xEvent);
		 },
		 "CTEV", "event type 20"},
		{"an attachment kind that is not made",
		 [&](Tool_ChunkWriter& x) {
			 W::WriteCutscene(x, Scene(1, 0));
			 W::WriteActor(x, Actor(2, 0, 1));
			 W::Attachment xAttachment;
			 // Attachment types run from 0 to 5, so 6 is the first one outside.
			 xAttachment.m_iType = 6;
			 W::WriteAttachment(x, xAttachment);
		 },
		 "CTAT", "attachment type 6"},
		{"actor counts past the file", [&](Tool_ChunkWriter& x) { W::WriteCutscene(x, Scene(0x10000000, 0)); }, "CUTS", "do not fit the file"},
		{"a negative event count", [&](Tool_ChunkWriter& x) { W::WriteCutscene(x, Scene(0, -1)); }, "CUTS", "do not fit the file"},
		{"extra words past the chunk",
		 [&](Tool_ChunkWriter& x) {
			 W::Cutscene xScene = Scene(0, 0);
			 xScene.m_auExtraWords = {1};
			 W::WriteCutscene(x, xScene);
			 // The count of extra words lies 16 bytes before the end, followed by the one word,
			 // the volume and the start time. At 4 bytes a word, 0x40000001 words wrap to 4 bytes
			 // in 32 bits, exactly what is there, so the check must not multiply in 32 bits.
			 x.PatchU32(x.Position() - 16, 0x40000001);
		 },
		 "CUTS", "counts do not fit"},
		{"a name-list count past the chunk",
		 [&](Tool_ChunkWriter& x) {
			 W::Cutscene xScene = Scene(0, 0);
			 // A pair is at least 8 bytes, an index and the shortest string. 0x20000000 of them
			 // come to 0 in 32 bits.
			 xScene.m_axLists[0].m_iCount = 0x20000000;
			 W::WriteCutscene(x, xScene);
		 },
		 "CUTS", "counts do not fit"},
		{"a name-list index beyond its list",
		 [&](Tool_ChunkWriter& x) {
			 W::Cutscene xScene = Scene(0, 0);
			 xScene.m_axLists[1].m_axPairs = {{9, "far"}};
			 // The highest index says 2 while a pair uses 9, which is outside even the 8 entries a
			 // list starts with. The index has to be checked against the list before the name is
			 // stored.
			 xScene.m_axLists[1].m_iHighest = 2;
			 W::WriteCutscene(x, xScene);
		 },
		 "CUTS", "counts do not fit"},
		{"a highest index past the chunk",
		 [&](Tool_ChunkWriter& x) {
			 W::Cutscene xScene = Scene(0, 0);
			 // A list needs one entry more than its highest index, and adding 1 to this value
			 // overflows a signed 32-bit integer.
			 xScene.m_axLists[1].m_iHighest = 0x7FFFFFFF;
			 W::WriteCutscene(x, xScene);
		 },
		 "CUTS", "counts do not fit"},
		{"track points past the chunk",
		 [&](Tool_ChunkWriter& x) {
			 W::WriteCutscene(x, Scene(1, 0));
			 W::WriteActor(x, Actor(1, 1));
			 W::Track xTrack = Line(7);
			 // At 12 bytes for the three coordinates alone, this many points need about 3.2
			 // billion bytes. The arrays must not be sized from the count before it is compared
			 // with the chunk.
			 xTrack.m_iBodyPoints = 0x0FFFFFFF;
			 W::WriteTrack(x, xTrack);
		 },
		 "CTTR", "counts do not fit"},
		{"a track without points",
		 [&](Tool_ChunkWriter& x) {
			 W::WriteCutscene(x, Scene(1, 0));
			 W::WriteActor(x, Actor(1, 1));
			 W::Track xTrack = Line(7);
			 // A track needs at least one point, so zero is refused in the same way as a count
			 // that is too large.
			 xTrack.m_axPoints.clear();
			 W::WriteTrack(x, xTrack);
		 },
		 "CTTR", "counts do not fit"},
		{"hold counts past the chunk",
		 [&](Tool_ChunkWriter& x) {
			 W::WriteCutscene(x, Scene(1, 0));
			 W::WriteActor(x, Actor(1, 1));
			 W::Track xTrack = Line(7);
			 xTrack.m_afDurations = {1.0f};
			 W::WriteTrack(x, xTrack);
			 // Overwrites the hold count, counted back by hand from the end of the chunk: 48 + 4 +
			 // 4 + 4 = 60 bytes. The offset fits this record as it is built here and has to be
			 // worked out again if Line or the track layout changes.
			 x.PatchU32(x.Position() - 4 * 4 * 3 - 4 - 4 - 4, 0x7FFFFFFF);
		 },
		 "CTTR", "counts do not fit"},
		{"tracks past the file", [&](Tool_ChunkWriter& x) { W::WriteCutscene(x, Scene(1, 0)); W::WriteActor(x, Actor(1, 0x7FFFFFFF)); },
		 "CTAC", "tracks do not fit"},
		{"attachments past the file", [&](Tool_ChunkWriter& x) { W::WriteCutscene(x, Scene(1, 0)); W::WriteActor(x, Actor(2, 0, 1000)); },
		 "CTAC", "counts do not fit"},
		{"control entries past the chunk",
		 [&](Tool_ChunkWriter& x) {
			 W::WriteCutscene(x, Scene(0, 1));
			 W::Event xEvent;
			 xEvent.m_iType = 19;
			 // Only the count is written and no entry follows it. With 8 bytes an entry, the count
			 // asks for 0x80000000 bytes.
			 xEvent.m_axPayload = {F::U32(0x10000000)};
			 W::WriteEvent(x, xEvent);
		 },
		 "CTEV", "counts do not fit"},
		{"extra bytes past the chunk",
		 [&](Tool_ChunkWriter& x) {
			 W::WriteCutscene(x, Scene(0, 1));
			 W::Event xEvent;
			 xEvent.m_aucExtra = {1};
			 W::WriteEvent(x, xEvent);
			 // The length of the extra bytes stands directly before the one extra byte, at the end
			 // minus 5. Added to a 32-bit position, 0xFFFFFFFF would step back by one byte and
			 // look as if it were inside the chunk.
			 x.PatchU32(x.Position() - 5, 0xFFFFFFFF);
		 },
		 "CTEV", "counts do not fit"},
		{"a cut-short actor",
		 [&](Tool_ChunkWriter& x) {
			 W::WriteCutscene(x, Scene(1, 0));
			 // Built by hand so that the chunk's own size is right but the record stops after the
			 // first guid, before the other fields of a version 15 actor.
			 x.Begin("CTAC", 15).S32(2).S32(0).String("Half").U32(999).End();
		 },
		 "CTAC", "cut short"},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szCase);
		Tool_ChunkWriter xFile;
		rxCase.m_fnWrite(xFile);
		EXPECT_FALSE(Load(xFile));
		// The log spells the path with a backslash although the file was asked for with a forward
		// slash.
		EXPECT_TRUE(m_xDisc.LastLogLineHas("Envs\\cuts.wii: chunk ", {rxCase.m_szChunk, "refused", rxCase.m_szLogged}))
			<< m_xDisc.LoadLog();
		// Cutscenes read before the refused chunk stay in the store. Without the reset the next
		// case's "Scene" would be skipped as a duplicate, its bad chunk with it, and the load
		// would succeed.
		Kelvo_Cutscene_System::Reset();
	}
}

TEST_F(Kelvo_Cutscene_FileTest, TheReaderStateIsClearedForEveryFileAndAtReset)
{
	Tool_ChunkWriter xFirst;
	// Two actors are announced and one is written, which leaves a free slot. If the reader still
	// remembered this cutscene when the second file starts, that file's actor would fit and the
	// count would become 2.
	W::WriteCutscene(xFirst, Scene(2, 0));
	W::WriteActor(xFirst, W::Actor{});
	ASSERT_TRUE(Load(xFirst));
	Tool_ChunkWriter xSecond;
	W::WriteActor(xSecond, W::Actor{});
	ASSERT_TRUE(Load(xSecond)) << "an actor with no cutscene of its file is skipped";
	EXPECT_EQ(Find("Scene")->NumberOfActors, 1) << "the first file's cutscene is not reached";
	Kelvo_Cutscene_System::Reset();
	// Reset deletes the cutscenes, so the reader's pointers have to be cleared with them or they
	// would name freed objects.
	EXPECT_EQ(Kelvo_Chunk_Cutscene::CurrentCutscene, nullptr);
	EXPECT_EQ(Kelvo_Chunk_Actor::CurrentActor, nullptr);
}
