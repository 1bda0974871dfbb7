// A cutscene started by its controller end to end, in process over the world level, through the
// in-game frame's steps (messages, the cutscene system, the entity update) and the render pass on
// virtual time. The level adds, through the writers: an auto-start cutscene controller, static-message
// blocks (one adds 1 to a counted trigger, the end block adds 10 s to a stopped time trigger), the text
// page "cutscene" and the demo disc's character demo_walker and shape demo_crate. After the load the
// test registers the cutscene: a camera looking at a target at the character's chest, the character
// walking 4 m in 2 s and then holding, the crate crossing the room behind it, two subtitles, a message
// event at 2 s, a loop replaying the two seconds before 3 s on every pass, and the end block at 7 s.
// Checked: the controller's 99 makes the client half in the same send; the character's place frame by
// frame and its clip's pace; the count, one more each pass; golden frames mid-walk with a subtitle and
// at the hold; a save through the level state at 2.5 s, loaded again, resumes at 2.5 s plus the frame's
// slice without sending again what was sent before; the end block once; and 97 plays it again with
// profiling, printing the summary line once. Its twin reads the same cutscene from the level file
// (written by the fixture writer) through the real loader and gives the same frames.
//
// A second run gives the walk attachments and the camera, time and screen events (the loop kept out):
// the wave from 1 s, a layer of 2 s, the crate's shape in the hand and a second walker on the head,
// the crate actor carried for a second, a particle effect at the hand, a cut to a close camera that
// narrows from 75 to 40 degrees and turns to the chest, a half time scale, depth of field on the
// walker, a beam and a fade; traced frame by frame and drawn at two golden frames. Its twin reads the
// cutscene with all of these from the level file and gives the same trace and frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Anim.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Camera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_ClientCutscene_Actor_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_CameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Actor.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Hierarchy.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_PFX.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment_Shape.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AnimationChange.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Attachment.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_AttachmentControl.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Beam.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCamera.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_ChangeCameraTarget.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_DepthOfField.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Fade.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_FieldOfView.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_LoopBack.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Subtitle.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_SecondaryAnimation.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_TimeScale.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Trigger.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Track.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ClientEntity_CutsceneController.h"
#include "Kelvo/Independent/Entity/Cutscene/Kelvo_ServerEntity_CutsceneController.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CountedTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimeTrigger.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_DepthOfField_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_FullScreenSFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Font.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_PrimaryController.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/DiscBuilder/Tool_DiscBuilder.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_CutsceneChunkWriter.h"
#include "Tools/Lib/Tool_CutsceneEntityWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Tool_TriggerWriter T;
typedef Kelvo_ServerEntity_CutsceneController Server;
typedef Kelvo_ClientEntity_CutsceneController Client;

constexpr u32 kuController = 3100, kuTime_CutsceneControllerFrames = 3101, kuCounted_CutsceneControllerFrames = 3102;
constexpr u16 kusCountBlock = 0, kusEndBlock = 1;
constexpr u32 kuLineWalk = 0x5201, kuLineHold = 0x5202;
constexpr f32 kfSlice = 0.125f; // a game time slice that sums exactly
constexpr f32 kfEnd = 7.0f, kfSave = 2.5f, kfEndTime = 10.0f, kfTimeTrigger = 1.0f;
const char* const kszCutscene = "walkabout";

// The walk: 4 m along +x at z 7 in 2 s, then a hold to the end.
const V kxWalkFrom(3.0f, 0.0f, 7.0f), kxWalkTo(7.0f, 0.0f, 7.0f);
constexpr f32 kfWalkTime = 2.0f, kfWalkSpeed = 2.0f;
// The pace the idle clip is timed for (the demo's clips carry none of their own).
constexpr f32 kfIdlePace = 1.0f;

T::Bytes Word_CutsceneControllerFrames(u32 u) { return {u8(u >> 24), u8(u >> 16), u8(u >> 8), u8(u)}; }
T::Bytes Float(f32 f)
{
	u32 u;
	std::memcpy(&u, &f, 4);
	return Word_CutsceneControllerFrames(u);
}

void WriteLevel_CutsceneControllerFrames(Tool_ChunkWriter& rxOut)
{
	Tool_TextChunkWriter::WriteHashedText(rxOut, 1, Kelvo_GetHashID("cutscene"),
										  {{kuLineWalk, u"OFF HE GOES"}, {kuLineHold, u"AND THERE HE STAYS"}});
	std::string xError;
	EXPECT_TRUE(Tool_DiscBuilder::WriteEntries(std::string(Test_SourceDir()) + "/Disc", "Envs/Demo.json",
											   {"demo_crate", "demo_walker", "demo_spark", "demo_spark_rate", "demo_fountain"}, rxOut, xError))
		<< xError;

	Tool_StaticMessageChunkWriter::Message xCount;
	xCount.m_usMsgID = Kelvo_ServerEntity_CountedTrigger::MSG_ADD_TO_COUNT;
	xCount.m_uSendTo = kuCounted_CutsceneControllerFrames;
	xCount.m_aucData = Word_CutsceneControllerFrames(1);
	Tool_StaticMessageChunkWriter::Message xAddTime;
	xAddTime.m_usMsgID = Kelvo_ServerEntity_TimeTrigger::MSG_ADD_TIME;
	xAddTime.m_uSendTo = kuTime_CutsceneControllerFrames;
	xAddTime.m_aucData = Float(kfEndTime);
	Tool_StaticMessageChunkWriter::Write(rxOut, 6, true, false, 0, {{xCount}, {xAddTime}});

	const u16 NONE = 0xFFFF;
	const T::Bytes aucNoBlocks = T::TriggerPart(4, {NONE, NONE, NONE, NONE, NONE});
	T::Time xTime;
	xTime.m_fTime = xTime.m_fRemaining = kfTimeTrigger;
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	// The time trigger stands stopped: only the end block moves its time.
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuTime_CutsceneControllerFrames, Kelvo_ServerEntity_TimeTrigger::CLASSIFICATION, uNoClient,
										T::Join({T::ActivatableHead(3, false), aucNoBlocks, T::TimePart(xTime)}));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuCounted_CutsceneControllerFrames, Kelvo_ServerEntity_CountedTrigger::CLASSIFICATION, uNoClient,
										T::Join({T::ActivatableHead(3, true), aucNoBlocks, T::CountedPart(T::Counted{})}));
	Tool_CutsceneEntityWriter::Controller xController;
	xController.m_szName = kszCutscene;
	xController.m_uStateFlags = Server::m_uCheckStartActiveFlag;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuController, Server::CLASSIFICATION, uNoClient,
										Tool_CutsceneEntityWriter::ControllerRecord(xController));
}

// Where the cutscene comes from: built in code after the load, or read from the level file (the
// walkabout alone, or with the second run's attachments, close camera and events).
enum class Source
{
	CODE,
	FILE,
	FILE_WITH_ATTACHMENTS
};

constexpr u32 kuWalkerGuid = 3200;
constexpr s32 kiNeverEnabled = 33; // an enable id whose group is never on

// The cutscene BuildCutscene makes, as the fixture writer writes it into the level file; with the
// attachments, also what the second run adds to it in code, in the same order.
void WriteCutscene(Tool_ChunkWriter& rxOut, bool bAttachments)
{
	typedef Tool_CutsceneChunkWriter W;
	typedef W::Field F;
	W::Cutscene xScene;
	xScene.m_xName = kszCutscene;
	xScene.m_iNumberOfActors = bAttachments ? 5 : 4;
	xScene.m_iNumberOfEvents = bAttachments ? 19 : 4;
	xScene.m_iFlags = KELVO_CUTSCENE_FLAG_AUTO_START | KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS;
	xScene.m_fEndTime = kfEnd;
	xScene.m_uEndMessageBlock = kusEndBlock;
	xScene.m_axLists[0].m_axPairs = {{0, "demo_walker"}};
	xScene.m_axLists[2].m_axPairs = {{0, "demo_walker_idle"}};
	if (bAttachments)
		xScene.m_axLists[2].m_axPairs.push_back({1, "demo_walker_wave"});
	W::WriteCutscene(rxOut, xScene);
	const auto Point = [](const V& x) { return std::vector<f32>{x.x, x.y, x.z}; };
	const auto WriteActor = [&rxOut](W::Actor xActor, std::vector<std::vector<f32>> axPoints, std::vector<f32> afTimes,
									 std::vector<f32> afHolds) {
		xActor.m_iNumberOfTracks = 1;
		W::WriteActor(rxOut, xActor);
		W::Track xTrack;
		xTrack.m_axPoints = std::move(axPoints);
		xTrack.m_afTimes = std::move(afTimes);
		xTrack.m_afDurations = std::move(afHolds);
		xTrack.m_uTrackFlags = KELVO_TRACK_FLAG_CONSTANT_SPEED;
		W::WriteTrack(rxOut, xTrack);
	};
	W::Actor xChest;
	xChest.m_iType = 1;
	xChest.m_xName = "chest";
	WriteActor(xChest, {Point(kxWalkFrom + V(0, -1.2f, 0)), Point(kxWalkTo + V(0, -1.2f, 0))}, {0.0f, kfWalkTime}, {0.0f, kfEnd});
	W::Actor xCamera;
	xCamera.m_iType = 0;
	xCamera.m_xName = "camera";
	xCamera.m_xTarget = "chest";
	// With the attachments the camera stands further back and higher, to see the rider on the head.
	if (bAttachments)
		WriteActor(xCamera, {{4.0f, -2.4f, 1.2f}, {5.0f, -2.4f, 1.2f}}, {0.0f, kfEnd}, {});
	else
		WriteActor(xCamera, {{4.0f, -1.7f, 3.5f}, {5.0f, -1.7f, 3.5f}}, {0.0f, kfEnd}, {});
	W::Actor xWalker;
	xWalker.m_iType = 2;
	xWalker.m_xName = "walker";
	xWalker.m_iSkin = xWalker.m_iAnimation = 0;
	xWalker.m_iAnimationFlags = 0x1; // looping
	if (bAttachments)
	{
		xWalker.m_uGuid = kuWalkerGuid;
		xWalker.m_iAttachments = 4;
	}
	WriteActor(xWalker, {Point(kxWalkFrom), Point(kxWalkTo)}, {0.0f, kfWalkTime}, {0.0f, kfEnd});
	if (bAttachments)
	{
		// The crate's shape in the hand, a second walker on the head, the crate actor and an effect.
		W::Attachment xBox;
		xBox.m_iType = 1;
		xBox.m_xMarker = "hand";
		xBox.m_uID = 1;
		xBox.m_uWord = Kelvo_GetHashID("demo_crate");
		W::Attachment xRider;
		xRider.m_iType = 0;
		xRider.m_xMarker = "head_top";
		xRider.m_uID = 2;
		xRider.m_iSkin = xRider.m_iAnimation = 0;
		W::Attachment xCarry;
		xCarry.m_iType = 2;
		xCarry.m_xMarker = "hand";
		xCarry.m_uID = 3;
		xCarry.m_uFlags = 0;
		xCarry.m_xAttachedActor = "CRATE";
		W::Attachment xFountain;
		xFountain.m_iType = 5;
		xFountain.m_xMarker = "hand";
		xFountain.m_uID = 4;
		xFountain.m_uFlags = 0;
		xFountain.m_uWord = Kelvo_GetHashID("demo_fountain");
		for (const W::Attachment* pxAttachment : {&xBox, &xRider, &xCarry, &xFountain})
			W::WriteAttachment(rxOut, *pxAttachment);
	}
	W::Actor xCrate;
	xCrate.m_iType = 3;
	xCrate.m_xName = "crate";
	xCrate.m_uShape = Kelvo_GetHashID("demo_crate");
	WriteActor(xCrate, {{8.0f, 0.0f, 8.5f}, {4.0f, 0.0f, 8.5f}}, {0.0f, kfEnd}, {});
	if (bAttachments)
	{
		W::Actor xClose;
		xClose.m_iType = 0;
		xClose.m_xName = "close";
		xClose.m_xTarget = "crate";
		WriteActor(xClose, {{7.5f, -1.6f, 4.0f}, {7.6f, -1.6f, 4.0f}}, {0.0f, kfEnd}, {});
	}
	const auto WriteEvent = [&rxOut](s32 iType, f32 fTime, std::vector<F> axPayload, const char* szTarget = "",
									 s32 iEnableID = 0) {
		W::Event xEvent;
		xEvent.m_iType = iType;
		xEvent.m_fTriggerTime = fTime;
		xEvent.m_xTarget = szTarget;
		xEvent.m_iEnableID = iEnableID;
		xEvent.m_axPayload = std::move(axPayload);
		W::WriteEvent(rxOut, xEvent);
	};
	WriteEvent(15, 0.5f, {F::U32(kuLineWalk), F::F32(0.0f)});	 // subtitle
	WriteEvent(15, 1.5f, {F::U32(kuLineHold), F::F32(1.0f)});	 // subtitle
	WriteEvent(4, 2.0f, {F::U16(kusCountBlock), F::U16(0)});	 // message block
	// Loop back; with the attachments it would replay the new events, so its group is never on.
	WriteEvent(5, 3.0f, {F::F32(2.0f), F::S32(-1)}, "", bAttachments ? kiNeverEnabled : 0);
	if (!bAttachments)
		return;
	const auto AnimationChange = [](s32 iFlags, f32 fTween, s32 iIndex, f32 fStart, f32 fEnd) {
		return W::AnimationChange(11, iFlags, fTween, iIndex, fStart, fEnd);
	};
	WriteEvent(0, 1.0f, AnimationChange(1, 0.2f, 1, 0.0f, 0.0f), "walker");				 // the wave
	WriteEvent(0, 5.5f, AnimationChange(int(0x80000000u), 0.2f, 0, 0.5f, 1.5f), "walker"); // back to idle
	std::vector<F> axLayer = AnimationChange(1, 0.0f, 0, 0.0f, 0.0f);
	axLayer.insert(axLayer.end(), {F::F32(0.5f), F::F32(2.0f)});
	WriteEvent(3, 2.5f, axLayer, "walker");					// secondary animation
	WriteEvent(1, 1.5f, {F::F32(0.5f)});					// time scale
	WriteEvent(1, 2.5f, {F::F32(1.0f)});					// time scale
	WriteEvent(12, 1.0f, {F::F32(1.0f), F::F32(2.0f)}, "walker"); // depth of field
	WriteEvent(17, 2.0f, {}, "close");						// change camera
	WriteEvent(2, 2.0f, {F::F32(1.0f), F::F32(40.0f)}, "close"); // field of view
	WriteEvent(18, 2.5f, {F::String(std::string("chest"))}, "close"); // change camera target
	WriteEvent(6, 3.0f, {F::U32(4)}, "walker");				// attachment on
	WriteEvent(7, 5.0f, {F::U32(4)}, "walker");				// attachment off
	WriteEvent(19, 4.0f, {F::U32(2), F::U32(1), F::U32(2), F::U32(3), F::U32(1)}, "walker"); // control
	WriteEvent(19, 5.0f, {F::U32(2), F::U32(3), F::U32(2), F::U32(1), F::U32(1)}, "walker"); // control
	// The beam: its two ends, the tile, the template's radii and speeds, 2 s, the template's colours.
	const Kelvo_Beam_Template xTemplate;
	std::vector<F> axBeam = {F::F32(8.0f), F::F32(-2.5f), F::F32(9.0f), F::F32(4.0f), F::F32(-0.2f), F::F32(7.0f),
							 F::U32(Kelvo_GetHashID("cutscene_beam")), F::F32(xTemplate.fInitialRadius),
							 F::F32(xTemplate.fEndRadius), F::F32(xTemplate.fNearSpeed), F::F32(xTemplate.fFarSpeed),
							 F::F32(2.0f)};
	for (const Kelvo_Beam_Colour* pxColour : {&xTemplate.xInitialNearColour, &xTemplate.xInitialFarColour,
											  &xTemplate.xEndNearColour, &xTemplate.xEndFarColour})
		for (f32 fChannel : pxColour->m_afChannels)
			axBeam.push_back(F::F32(fChannel));
	WriteEvent(9, 3.0f, axBeam);
	WriteEvent(10, 6.0f, {F::F32(0.0f), F::F32(0.0f), F::F32(0.0f), F::F32(1.0f),
						  F::U32(Kelvo_Cutscene_Event_Fade::kuFlagToColour)}); // fade
}

Kelvo_Cutscene_Track* Track(std::vector<V> axPoints, std::vector<float> afTimes, std::vector<float> afHolds = {})
{
	auto* pxTrack = new Kelvo_Cutscene_Track;
	pxTrack->SetPoints(int(axPoints.size()), axPoints.data());
	for (size_t i = 0; i < afTimes.size(); ++i)
		pxTrack->PointArrivalTimes[i] = afTimes[i];
	pxTrack->PointDurations = afHolds;
	pxTrack->m_uTrackFlags = KELVO_TRACK_FLAG_CONSTANT_SPEED;
	pxTrack->CalculateLengths();
	return pxTrack;
}

template <class A> A* Add(Kelvo_Cutscene* pxCutscene, const char* szName, Kelvo_Cutscene_Track* pxTrack)
{
	auto* pxActor = new A(pxCutscene);
	pxActor->ActorName = szName;
	pxActor->SetTracks(1, new Kelvo_Cutscene_Track*[1]{pxTrack});
	pxCutscene->AddActor(pxActor);
	return pxActor;
}

template <class E> E* AddEvent(Kelvo_Cutscene* pxCutscene, f32 fTime)
{
	auto* pxEvent = new E(pxCutscene);
	pxEvent->m_fTriggerTime = fTime;
	pxCutscene->AddEvent(pxEvent);
	return pxEvent;
}

// Where the character stands at cutscene time t.
V WalkerAt(f32 t) { return kxWalkFrom + (kxWalkTo - kxWalkFrom) * (std::min(t, kfWalkTime) / kfWalkTime); }

class CutsceneController_Frames : public Test_WorldFrames
{
protected:
	static void ServerHandler(const Kelvo_Message*) {}
	static void ClientHandler(const Kelvo_Message*) {}

	CutsceneController_Frames() : CutsceneController_Frames(Source::CODE) {}
	// From the file: the level file holds the cutscene and the fixture takes the one the loader read.
	explicit CutsceneController_Frames(Source eSource)
	{
		const bool bFromFile = eSource != Source::CODE;
		const bool bAttachments = eSource == Source::FILE_WITH_ATTACHMENTS;
		m_fGameTime = Kelvo_Timers::s_fGameTime;
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, ServerHandler, ClientHandler, 2, 2, 1, nullptr);
		Kelvo_StaticMessage_System::Reset();
		Kelvo_StaticMessage_System::SetMessageFilterCallback(nullptr);
		Kelvo_PFX_System::Initialise();
		LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals,
				  [bFromFile, bAttachments](Tool_ChunkWriter& rxOut) {
					  WriteLevel_CutsceneControllerFrames(rxOut);
					  if (bFromFile)
						  WriteCutscene(rxOut, bAttachments);
				  });
		Kelvo_Font_System::Shutdown();
		EXPECT_TRUE(Test_LoadFont(m_xDisc, Test_UnitFont(), "unit"));
		Kelvo_Texture_Management::LoadTextures();
		AddTestPlayer();
		if (bFromFile)
			TakeLoadedCutscene(bAttachments ? 5 : 4, bAttachments ? 19 : 4);
		else
			BuildCutscene();
	}
	~CutsceneController_Frames() override
	{
		m_axPlayers.clear();
		Kelvo_Entity_System::Reset();
		Kelvo_Cutscene_System::Reset();
		Kelvo_PFX_System::Shutdown();
		Kelvo_Network::Shutdown();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_ClassifiedList_System::Shutdown();
		Kelvo_AnimTable_System::Reset();
		Kelvo_Animation_System::Reset();
		Kelvo_GX_HierarchyRenderer::Reset();
		Kelvo_GX_SmoothSkinRenderer::Reset();
		Kelvo_ClientCutscene_Actor_Camera::Disable = false;
		Kelvo_HashedLocalisedText::Shutdown();
		Kelvo_Font_System::Shutdown();
		Kelvo_Timers::s_fGameTime = m_fGameTime;
	}

	// The player whose view the cutscene takes over.
	void AddTestPlayer() { AddPlayer(0).m_xEye = V(2.5f, -1.6f, 1.0f); }

	void BuildCutscene()
	{
		Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, kszCutscene);
		m_pxCutscene = pxCutscene;
		pxCutscene->m_iCutsceneFlags = KELVO_CUTSCENE_FLAG_AUTO_START | KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS;
		pxCutscene->CutsceneEndTime = kfEnd;
		pxCutscene->m_usEndCutsceneMessageBlock = kusEndBlock;
		pxCutscene->SkinNames.List[0] = "demo_walker";
		pxCutscene->AnimationNames.List[0] = "demo_walker_idle";

		auto* pxTarget = Add<Kelvo_Cutscene_Actor_CameraTarget>(
			pxCutscene, "chest", Track({kxWalkFrom + V(0, -1.2f, 0), kxWalkTo + V(0, -1.2f, 0)}, {0.0f, kfWalkTime}, {0.0f, kfEnd}));
		(void)pxTarget;
		auto* pxCamera = Add<Kelvo_ClientCutscene_Actor_Camera>(pxCutscene, "camera",
																Track({V(4.0f, -1.7f, 3.5f), V(5.0f, -1.7f, 3.5f)}, {0.0f, kfEnd}));
		pxCamera->m_xTargetName = "chest";
		m_pxWalker = Add<Kelvo_ClientCutscene_Actor_Hierarchy>(pxCutscene, "walker",
															   Track({kxWalkFrom, kxWalkTo}, {0.0f, kfWalkTime}, {0.0f, kfEnd}));
		m_pxWalker->SkinID = 0;
		m_pxWalker->AnimID = 0;
		m_pxWalker->m_iAnimationFlags = 0x1; // looping
		m_pxCrate = Add<Kelvo_ClientCutscene_Actor_Shape>(pxCutscene, "crate",
														  Track({V(8.0f, 0.0f, 8.5f), V(4.0f, 0.0f, 8.5f)}, {0.0f, kfEnd}));
		m_pxCrate->m_uShapeID = Kelvo_GetHashID("demo_crate");

		// The subtitles: the first until the second (in array order), the second for 1 s.
		AddEvent<Kelvo_Cutscene_Event_Subtitle>(pxCutscene, 0.5f)->m_uTextHash = kuLineWalk;
		auto* pxHold = AddEvent<Kelvo_Cutscene_Event_Subtitle>(pxCutscene, 1.5f);
		pxHold->m_uTextHash = kuLineHold;
		pxHold->m_fDuration = 1.0f;
		AddEvent<Kelvo_Cutscene_Event_Trigger>(pxCutscene, 2.0f)->m_sMessageBlock = kusCountBlock;
		AddEvent<Kelvo_Cutscene_Event_LoopBack>(pxCutscene, 3.0f)->m_fNumSecondsToLoopBack = 2.0f;
		ASSERT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxCutscene));
	}

	void TakeLoadedCutscene(int iActors, int iEvents)
	{
		m_pxCutscene = Kelvo_Cutscene_System::s_xHandler.GetCutsceneByHash(Kelvo_GetHashID(kszCutscene));
		ASSERT_NE(m_pxCutscene, nullptr);
		ASSERT_EQ(m_pxCutscene->NumberOfActors, iActors);
		ASSERT_EQ(m_pxCutscene->NumberOfEvents, iEvents);
		m_pxWalker = dynamic_cast<Kelvo_ClientCutscene_Actor_Hierarchy*>(m_pxCutscene->Actors[2]);
		m_pxCrate = dynamic_cast<Kelvo_ClientCutscene_Actor_Shape*>(m_pxCutscene->Actors[3]);
		ASSERT_TRUE(m_pxWalker && m_pxCrate);
	}

	// One in-game frame in the frame's order: the messages, the cutscene system (which settles its
	// current set), the entity update (server halves, then client halves) with the game time slice,
	// then the render pass: drawn and its picture given back when bShown, else its draws left out.
	Test_Picture Step(bool bShown = true)
	{
		Kelvo_Timers::s_fGameTime = kfSlice;
		++Kelvo_Timers::s_uFrameNumber;
		Kelvo_Network::Update();
		Kelvo_Cutscene_System::Update();
		Kelvo_Entity_System::Update();
		Kelvo_Network::EndOfFrameUpdate();
		if (!bShown)
		{
			UnseenFrame();
			return {};
		}
		return Frame();
	}
	// The render pass of one frame, drawn, and the picture it shows.
	static Test_Picture Frame() { return DrawnFrame(); }
	// Steps until the cutscene's clock reads t (or it has stopped); the frames are not drawn, the
	// character's place at each checked.
	void StepTo(f32 t)
	{
		while (m_pxCutscene->Playing && m_pxCutscene->Timer < t)
		{
			Step(false);
			CheckWalker();
		}
	}
	void CheckWalker()
	{
		if (!m_pxCutscene->Playing)
			return;
		const f32 t = m_pxCutscene->Timer;
		EXPECT_TRUE(Test_Near(m_pxWalker->Position, WalkerAt(t), 1e-3f)) << "at " << t;
		++m_uWalkerChecks;
	}
	static Client* ClientHalf()
	{
		Kelvo_Entity_Client* pxClient =
			Kelvo_Entity_Client::s_xList.Find(kuController, [](const Kelvo_Entity_Client& rx) { return !rx.IsReadyToBeDestroyed(); });
		return dynamic_cast<Client*>(pxClient);
	}
	static s32 Count()
	{
		auto* pxCounted = dynamic_cast<Kelvo_ServerEntity_CountedTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuCounted_CutsceneControllerFrames));
		EXPECT_NE(pxCounted, nullptr);
		return pxCounted ? pxCounted->m_iCounter : -1;
	}
	static f32 TimeLeft()
	{
		auto* pxTime = dynamic_cast<Kelvo_ServerEntity_TimeTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuTime_CutsceneControllerFrames));
		EXPECT_NE(pxTime, nullptr);
		return pxTime ? pxTime->m_fTimeRemaining : -1.0f;
	}
	static void SendToController(u16 usID)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, 0, 0, nullptr);
		pxMsg->To = kuController;
		pxMsg->From = Kelvo_Entity::NO_GUID;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	f32 PrimaryDuration() const
	{
		const Kelvo_AnimationController_Animation* pxPrimary = Test_PrimaryController(m_pxWalker->Animation->m_xPrimaryWrapper);
		EXPECT_NE(pxPrimary, nullptr);
		return pxPrimary ? pxPrimary->m_fDuration : 0.0f;
	}

	// What the second run follows: the cameras, the character's four attachments, the layer and the beam.
	struct Rig
	{
		Kelvo_Cutscene_Actor_Camera* m_pxCamera = nullptr;
		Kelvo_ClientCutscene_Actor_Camera* m_pxClose = nullptr;
		Kelvo_Cutscene_Attachment_Shape* m_pxBox = nullptr;
		Kelvo_Cutscene_Attachment_Hierarchy* m_pxRider = nullptr;
		Kelvo_Cutscene_Attachment_Actor* m_pxCarry = nullptr;
		Kelvo_Cutscene_Attachment_PFX* m_pxFountain = nullptr;
		Kelvo_Cutscene_Event_SecondaryAnimation* m_pxLayer = nullptr;
		Kelvo_Cutscene_Event_Beam* m_pxBeam = nullptr;
	};

	// The second run's additions to the code-built cutscene.
	Rig AddAttachmentsAndEvents()
	{
		Rig xRig;
		Kelvo_Cutscene* pxCutscene = m_pxCutscene;
		// The loop would replay the new events: its group is never on.
		for (int i = 0; i < pxCutscene->NumberOfEvents; ++i)
			if (pxCutscene->Events[i]->m_iType == Kelvo_Cutscene_Event::TYPE_LOOP_BACK)
				pxCutscene->Events[i]->m_iEnableID = kiNeverEnabled;
		pxCutscene->AnimationNames.List[1] = "demo_walker_wave";
		m_pxWalker->m_uGuid = kuWalkerGuid;
		auto* pxClose = xRig.m_pxClose = Add<Kelvo_ClientCutscene_Actor_Camera>(
			pxCutscene, "close", Track({V(7.5f, -1.6f, 4.0f), V(7.6f, -1.6f, 4.0f)}, {0.0f, kfEnd}));
		pxClose->m_xTargetName = "crate";
		// The first camera further back and higher, to see the rider on the head.
		auto* pxCamera = xRig.m_pxCamera = static_cast<Kelvo_Cutscene_Actor_Camera*>(pxCutscene->GetActorByName("camera"));
		pxCamera->SetTracks(1, new Kelvo_Cutscene_Track*[1]{Track({V(4.0f, -2.4f, 1.2f), V(5.0f, -2.4f, 1.2f)}, {0.0f, kfEnd})});

		// On the character: the crate's shape in the hand, a second walker on the head, the crate actor
		// (carried from 4 to 5 s, the shape put away meanwhile) and a particle effect from 3 to 5 s.
		auto* pxBox = xRig.m_pxBox = new Kelvo_Cutscene_Attachment_Shape(m_pxWalker);
		pxBox->m_xShapeInstance.m_uShapeHashID = Kelvo_GetHashID("demo_crate");
		pxBox->m_uID = 1;
		auto* pxRider = xRig.m_pxRider = new Kelvo_Cutscene_Attachment_Hierarchy(m_pxWalker);
		pxRider->m_iSkinID = 0;
		pxRider->m_iAnimID = 0;
		pxRider->m_uID = 2;
		auto* pxCarry = xRig.m_pxCarry = new Kelvo_Cutscene_Attachment_Actor(m_pxWalker);
		pxCarry->m_xAttachedActorName = "CRATE";
		pxCarry->m_uID = 3;
		pxCarry->m_uFlags = 0;
		auto* pxFountain = xRig.m_pxFountain = new Kelvo_Cutscene_Attachment_PFX(m_pxWalker);
		pxFountain->m_uEffectTemplateHash = Kelvo_GetHashID("demo_fountain");
		pxFountain->m_uID = 4;
		pxFountain->m_uFlags = 0;
		m_pxWalker->m_iNumberOfAttachments = 4;
		m_pxWalker->m_ppxAttachments = new Kelvo_Cutscene_Attachment*[4]{pxBox, pxRider, pxCarry, pxFountain};
		for (int i = 0; i < 4; ++i)
			m_pxWalker->m_ppxAttachments[i]->m_xMarkerName = i == 1 ? "head_top" : "hand";

		auto Target = [&](Kelvo_Cutscene_Event* pxEvent, Kelvo_Cutscene_Actor* pxActor) {
			pxEvent->m_pxTargetActor = pxActor;
			pxEvent->m_xTargetActorName = pxActor->ActorName;
		};
		auto* pxWave = AddEvent<Kelvo_Cutscene_Event_AnimationChange>(pxCutscene, 1.0f);
		Target(pxWave, m_pxWalker);
		pxWave->m_iAnimationIndex = 1;
		auto* pxBack = AddEvent<Kelvo_Cutscene_Event_AnimationChange>(pxCutscene, 5.5f);
		Target(pxBack, m_pxWalker);
		pxBack->m_iAnimationIndex = 0;
		pxBack->m_iAnimationFlags = int(0x80000000u);
		pxBack->m_fStartTimer = 0.5f;
		pxBack->m_fEndTimer = 1.5f;
		auto* pxLayer = xRig.m_pxLayer = AddEvent<Kelvo_Cutscene_Event_SecondaryAnimation>(pxCutscene, 2.5f);
		Target(pxLayer, m_pxWalker);
		pxLayer->m_iAnimationIndex = 0;
		pxLayer->m_fWeight = 0.5f;
		pxLayer->m_fDuration = 2.0f;
		auto* pxSlow = AddEvent<Kelvo_Cutscene_Event_TimeScale>(pxCutscene, 1.5f);
		pxSlow->m_fTimeScale = 0.5f;
		AddEvent<Kelvo_Cutscene_Event_TimeScale>(pxCutscene, 2.5f)->m_fTimeScale = 1.0f;
		auto* pxFocus = AddEvent<Kelvo_Cutscene_Event_DepthOfField>(pxCutscene, 1.0f);
		Target(pxFocus, m_pxWalker);
		pxFocus->m_fDistInFront = 1.0f;
		pxFocus->m_fDistBehind = 2.0f;
		Target(AddEvent<Kelvo_Cutscene_Event_ChangeCamera>(pxCutscene, 2.0f), pxClose);
		auto* pxNarrow = AddEvent<Kelvo_Cutscene_Event_FieldOfView>(pxCutscene, 2.0f);
		Target(pxNarrow, pxClose);
		pxNarrow->m_fFinalFOV = 40.0f;
		pxNarrow->m_fDuration = 1.0f;
		auto* pxTurn = AddEvent<Kelvo_Cutscene_Event_ChangeCameraTarget>(pxCutscene, 2.5f);
		Target(pxTurn, pxClose);
		pxTurn->m_xCameraTargetName = "chest";
		for (const int iType : {Kelvo_Cutscene_Event::TYPE_ATTACHMENT_ACTIVATE, Kelvo_Cutscene_Event::TYPE_ATTACHMENT_DEACTIVATE})
		{
			auto* pxSpray = new Kelvo_Cutscene_Event_Attachment(pxCutscene, iType);
			pxSpray->m_fTriggerTime = iType == Kelvo_Cutscene_Event::TYPE_ATTACHMENT_ACTIVATE ? 3.0f : 5.0f;
			Target(pxSpray, m_pxWalker);
			pxSpray->m_uAttachmentID = 4;
			pxCutscene->AddEvent(pxSpray);
		}
		auto* pxTake = AddEvent<Kelvo_Cutscene_Event_AttachmentControl>(pxCutscene, 4.0f);
		Target(pxTake, m_pxWalker);
		pxTake->m_pxAttachments = {{1, 2}, {3, 1}};
		auto* pxGive = AddEvent<Kelvo_Cutscene_Event_AttachmentControl>(pxCutscene, 5.0f);
		Target(pxGive, m_pxWalker);
		pxGive->m_pxAttachments = {{3, 2}, {1, 1}};
		auto* pxBeam = xRig.m_pxBeam = AddEvent<Kelvo_Cutscene_Event_Beam>(pxCutscene, 3.0f);
		pxBeam->m_xParam.m_xInitialPosition = V(8.0f, -2.5f, 9.0f);
		pxBeam->m_xParam.m_xEndPosition = V(4.0f, -0.2f, 7.0f);
		pxBeam->m_xParam.m_fDuration = 2.0f;
		pxBeam->m_xParam.m_xTemplate.uTileHashID = Kelvo_GetHashID("cutscene_beam");
		auto* pxFade = AddEvent<Kelvo_Cutscene_Event_Fade>(pxCutscene, 6.0f);
		pxFade->m_fDuration = 1.0f;

		return xRig;
	}

	// The same, as the loader read them from the level file.
	Rig TakeLoadedAttachmentsAndEvents()
	{
		Rig xRig;
		xRig.m_pxCamera = dynamic_cast<Kelvo_Cutscene_Actor_Camera*>(m_pxCutscene->GetActorByName("camera"));
		xRig.m_pxClose = dynamic_cast<Kelvo_ClientCutscene_Actor_Camera*>(m_pxCutscene->GetActorByName("close"));
		if (m_pxWalker->m_iNumberOfAttachments == 4)
		{
			Kelvo_Cutscene_Attachment** ppxAttachments = m_pxWalker->m_ppxAttachments;
			xRig.m_pxBox = dynamic_cast<Kelvo_Cutscene_Attachment_Shape*>(ppxAttachments[0]);
			xRig.m_pxRider = dynamic_cast<Kelvo_Cutscene_Attachment_Hierarchy*>(ppxAttachments[1]);
			xRig.m_pxCarry = dynamic_cast<Kelvo_Cutscene_Attachment_Actor*>(ppxAttachments[2]);
			xRig.m_pxFountain = dynamic_cast<Kelvo_Cutscene_Attachment_PFX*>(ppxAttachments[3]);
		}
		for (int i = 0; i < m_pxCutscene->NumberOfEvents; ++i)
		{
			Kelvo_Cutscene_Event* pxEvent = m_pxCutscene->Events[i];
			if (pxEvent->m_iType == Kelvo_Cutscene_Event::TYPE_SECONDARY_ANIMATION)
				xRig.m_pxLayer = dynamic_cast<Kelvo_Cutscene_Event_SecondaryAnimation*>(pxEvent);
			if (pxEvent->m_iType == Kelvo_Cutscene_Event::TYPE_BEAM)
				xRig.m_pxBeam = dynamic_cast<Kelvo_Cutscene_Event_Beam*>(pxEvent);
		}
		return xRig;
	}

	// The second run, traced frame by frame to the end.
	void FollowTheWalk(const Rig& xRig)
	{
		ASSERT_TRUE(xRig.m_pxCamera && xRig.m_pxClose && xRig.m_pxBox && xRig.m_pxRider && xRig.m_pxCarry &&
					xRig.m_pxFountain && xRig.m_pxLayer && xRig.m_pxBeam);
		Kelvo_Cutscene* pxCutscene = m_pxCutscene;
		auto* pxCamera = xRig.m_pxCamera;
		auto* pxClose = xRig.m_pxClose;
		auto* pxBox = xRig.m_pxBox;
		auto* pxRider = xRig.m_pxRider;
		auto* pxCarry = xRig.m_pxCarry;
		auto* pxFountain = xRig.m_pxFountain;
		auto* pxLayer = xRig.m_pxLayer;
		auto* pxBeam = xRig.m_pxBeam;
		Kelvo_TiledTextureInfo xTile;
		ASSERT_NE(Kelvo_TiledTextureManagement::AddTile(Kelvo_GetHashID("cutscene_beam"), xTile), -1);
		Kelvo_FullScreenSFX_System::CancelFade();
		const f32 fScaleBefore = Kelvo_Timers::s_fGameTimeScale;
		const u32 uFocusBefore = Kelvo_DepthOfField_System::s_uFollowEntity;
		Step();
		ASSERT_TRUE(pxCutscene->Playing);
		ASSERT_NE(pxRider->m_pxAnimation, nullptr);
		EXPECT_TRUE(pxBox->m_bActive);
		EXPECT_EQ(pxCarry->m_pxAttachedActor, m_pxCrate);

		// Frame by frame to 6.5 s.
		u32 uBeamID = 0;
		int iEffectFrames = 0;
		Test_Picture xHeld, xNarrowed;
		while (pxCutscene->Playing && pxCutscene->Timer < 6.5f)
		{
			const Test_Picture xPicture = Step();
			const f32 t = pxCutscene->Timer;
			CheckWalker();
			if (t == 1.5f)
				xHeld = xPicture;
			if (t == 3.0f)
				xNarrowed = xPicture;
			// The game time scale: half from 1.5 to 2.5 s.
			EXPECT_EQ(Kelvo_Timers::s_fGameTimeScale, t >= 1.5f && t < 2.5f ? 0.5f : fScaleBefore) << t;
			// The view: the first camera to 2 s, then the close one narrowing from 75 to 40 degrees over 1 s.
			EXPECT_EQ(pxCutscene->m_pxActiveCamera, t < 2.0f ? pxCamera : pxClose) << t;
			const f32 fDegrees = t < 2.0f ? 75.0f : 75.0f - 35.0f * std::min(t - 2.0f, 1.0f);
			EXPECT_NEAR(pxClose->m_fCurrentFOV * Kelvo_Cutscene_Event_FieldOfView::kfDegreesPerRadian, fDegrees, 1e-3f) << t;
			if (t >= 2.0f)
			{
				EXPECT_NEAR(2.0f * Kelvo_Camera::s_pxCurrentCamera->HalfFieldOfViewX * Kelvo_Cutscene_Event_FieldOfView::kfDegreesPerRadian,
							fDegrees, 1e-2f)
					<< t;
			}
			EXPECT_EQ(pxClose->Target, t < 2.5f ? static_cast<Kelvo_Cutscene_Actor*>(m_pxCrate) : pxCutscene->GetActorByName("chest")) << t;
			// Depth of field on the walker from 1 s; the fade from 6 s.
			EXPECT_EQ(Kelvo_DepthOfField_System::s_uFollowEntity, t >= 1.0f ? 3200u : uFocusBefore) << t;
			EXPECT_EQ(Kelvo_FullScreenSFX_System::s_eFade,
					  t >= 6.0f ? Kelvo_FullScreenSFX_System::FADE_TO_COLOUR : Kelvo_FullScreenSFX_System::FADE_NONE)
				<< t;
			// The primary animation: the wave from 1 s, the idle again from 5.5 s; the layer from 2.5 to 4.5 s.
			const Kelvo_AnimationController_Animation* pxPrimary = Test_PrimaryController(m_pxWalker->Animation->m_xPrimaryWrapper);
			ASSERT_NE(pxPrimary, nullptr);
			EXPECT_EQ(pxPrimary->m_uAnimationHash, Kelvo_GetHashID(t >= 1.0f && t < 5.5f ? "demo_walker_wave" : "demo_walker_idle")) << t;
			EXPECT_EQ(pxLayer->m_iAnimHandle != -1, t >= 2.5f && t < 4.5f) << t;
			// The beam takes the cutscene's time from 3 s until it has had its 2 s.
			// The beam ages by the cutscene's time: its life and the slice still pending add up to the time
			// given since the trigger, at 0.5 a second. It dies as its 2 s run out.
			if (t >= 3.0f && t < 4.9f)
			{
				uBeamID = uBeamID ? uBeamID : pxBeam->m_uBeamID;
				EXPECT_EQ(pxBeam->m_uBeamID, uBeamID);
				const Kelvo_Beam* pxLive = Kelvo_Beam_System::GetBeamByID(uBeamID);
				ASSERT_NE(pxLive, nullptr) << t;
				const f32 fPending = std::max(pxLive->m_fTimesliceOverride, 0.0f);
				EXPECT_NEAR(pxLive->m_fLifeTime - pxLive->m_fDecayRate * fPending, 1.0f - 0.5f * (t - 3.0f), 1e-3f) << t;
			}
			// The hand: the box there except while the crate actor is carried (4 to 5 s), the effect from 3 to 5 s.
			Kelvo_Vector_3 xHand;
			ASSERT_TRUE(m_pxWalker->Animation->GetMarkerLocation("hand", &xHand, nullptr, true));
			const bool bCarried = t >= 4.0f && t < 5.0f;
			EXPECT_EQ(pxBox->m_bActive, !bCarried) << t;
			EXPECT_EQ(m_pxCrate->m_bAttached, bCarried) << t;
			if (bCarried)
				EXPECT_TRUE(Test_Near(m_pxCrate->Position, xHand, 1e-3f)) << t;
			else
				EXPECT_TRUE(Test_Near(pxBox->m_xShapeInstance.m_xPos, xHand, 1e-3f)) << t;
			const Kelvo_PFX_Entity_Effect* pxEffect = Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(pxFountain->m_iEffectID));
			if (t >= 3.0f && t < 5.0f)
			{
				ASSERT_NE(pxEffect, nullptr) << t;
				EXPECT_TRUE(Test_Near(pxEffect->m_xPosition, xHand, 1e-3f)) << t;
				++iEffectFrames;
			}
		}
		EXPECT_EQ(iEffectFrames, 16);
		EXPECT_TRUE(Test_MatchesGolden("cutscene_controller_attachments", xHeld));
		EXPECT_TRUE(Test_MatchesGolden("cutscene_controller_close", xNarrowed));

		// The end: the time scale and depth of field as before, the models and effects given back.
		StepTo(kfEnd);
		for (int i = 0; i < 3; ++i)
			Step();
		EXPECT_FALSE(pxCutscene->Playing);
		EXPECT_EQ(Kelvo_Timers::s_fGameTimeScale, fScaleBefore);
		EXPECT_EQ(Kelvo_DepthOfField_System::s_uFollowEntity, uFocusBefore);
		EXPECT_EQ(pxRider->m_pxAnimation, nullptr);
		EXPECT_EQ(pxBeam->m_uBeamID, 0u);
		EXPECT_EQ(Kelvo_Beam_System::GetNumberOfActiveBeams(), 0u);
		EXPECT_FALSE(m_pxCrate->m_bAttached);
		Kelvo_TiledTextureManagement::Reset();
		Kelvo_FullScreenSFX_System::CancelFade();
	}

	f32 m_fGameTime;
	Kelvo_Cutscene* m_pxCutscene = nullptr;
	Kelvo_ClientCutscene_Actor_Hierarchy* m_pxWalker = nullptr;
	Kelvo_ClientCutscene_Actor_Shape* m_pxCrate = nullptr;
	u32 m_uWalkerChecks = 0;
	// The frames whose pictures nothing looks at leave their draws out.
	Test_LeaveOutDraws m_xLeftOut;
};

TEST_F(CutsceneController_Frames, TheControllerPlaysItsCutsceneThroughASaveAndAgainProfiled)
{
	ASSERT_EQ(m_xDisc.LoadLog(), "");
	auto* pxServer = dynamic_cast<Server*>(Kelvo_Entity_Server::s_xList.Find(kuController));
	ASSERT_NE(pxServer, nullptr);
	ASSERT_NE(Kelvo_Animation_System::s_xHandler.GetSkin("demo_walker"), nullptr);
	Kelvo_Hierarchy_Anim* pxIdle = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID("demo_walker_idle"));
	ASSERT_NE(pxIdle, nullptr);
	pxIdle->Speed = kfIdlePace;
	EXPECT_EQ(Count(), 0);

	// The first frame: the controller's auto-start sends 99, which makes the client half in the same
	// send; its update moves the cutscene on by the frame's slice.
	EXPECT_EQ(ClientHalf(), nullptr);
	const Test_Picture xFirst = Step();
	Client* pxClient = ClientHalf();
	ASSERT_NE(pxClient, nullptr);
	EXPECT_TRUE(pxServer->HasState(Server::m_uPlaying));
	ASSERT_TRUE(m_pxCutscene->Playing);
	EXPECT_EQ(m_pxCutscene->Timer, kfSlice);
	EXPECT_TRUE(Kelvo_Render::s_bCutsceneHasCameraControl);
	CheckWalker();
	// Walking at 2 m/s, the idle clip paced for 1 m/s plays in half its 2 s.
	ASSERT_NE(m_pxWalker->Animation, nullptr);
	EXPECT_NEAR(PrimaryDuration(), pxIdle->Duration * kfIdlePace / kfWalkSpeed, 1e-4f);

	StepTo(1.0f);
	const Test_Picture xWalking = Frame();
	EXPECT_EQ(m_pxCutscene->Timer, 1.0f);
	EXPECT_TRUE(Test_MatchesGolden("cutscene_controller_walk", xWalking));
	EXPECT_GT(Test_CountBrightPixels(xWalking, 0, 377, 640, 480, 200), 20u) << "the subtitle in the lower bar";
	(void)xFirst;

	// The message event at 2 s: the count goes to 1. Saved at 2.5 s.
	StepTo(kfSave);
	ASSERT_EQ(m_pxCutscene->Timer, kfSave);
	EXPECT_EQ(Count(), 1);
	Kelvo_StaticSaveBlock xSave(65536);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	m_axPlayers.clear();
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	AddTestPlayer();
	EXPECT_FALSE(m_pxCutscene->Playing) << "the client half went with the reset";
	pxServer = dynamic_cast<Server*>(Kelvo_Entity_Server::s_xList.Find(kuController));
	ASSERT_NE(pxServer, nullptr);
	EXPECT_EQ(Count(), 1);

	// The first frame after the load restarts it at the saved time plus the frame's slice (the
	// server's timer runs before its restart check), which the client half's own update of the frame
	// then moves on, without sending the message of 2 s again.
	Step();
	ASSERT_NE(ClientHalf(), nullptr);
	ASSERT_TRUE(m_pxCutscene->Playing);
	EXPECT_EQ(m_pxCutscene->Timer, kfSave + 2.0f * kfSlice);
	EXPECT_EQ(Count(), 1);
	CheckWalker();

	// Each pass of the loop sends the message again: 4 s and 6 s.
	StepTo(3.875f);
	EXPECT_EQ(Count(), 1);
	StepTo(4.0f);
	EXPECT_EQ(Count(), 2);
	StepTo(5.0f);
	const Test_Picture xHolding = Frame();
	EXPECT_TRUE(Test_MatchesGolden("cutscene_controller_hold", xHolding));
	EXPECT_NEAR(PrimaryDuration(), pxIdle->Duration * kfIdlePace / kfWalkSpeed, 1e-4f) << "a hold keeps the last pace";
	StepTo(6.0f);
	EXPECT_EQ(Count(), 3);

	// The end: the end block arrives once; the server learns the end from the client half.
	EXPECT_EQ(TimeLeft(), kfTimeTrigger);
	StepTo(kfEnd);
	for (int i = 0; i < 3; ++i)
		Step();
	EXPECT_FALSE(m_pxCutscene->Playing);
	EXPECT_EQ(TimeLeft(), kfTimeTrigger + kfEndTime);
	EXPECT_EQ(Count(), 3);
	pxServer->UpdatePlayingFlag();
	EXPECT_FALSE(pxServer->HasState(Server::m_uPlaying));
	EXPECT_FALSE(Kelvo_Render::s_bCutsceneHasCameraControl);
	EXPECT_GT(m_uWalkerChecks, 50u);

	// 97: played once more from the start with profiling; the summary line once at its end.
	const size_t uLinesBefore = Test_ConsoleScrollBack().size();
	SendToController(Server::MSG_PROFILED_START);
	ASSERT_TRUE(m_pxCutscene->Playing);
	ASSERT_NE(m_pxCutscene->m_pxProfileData, nullptr);
	EXPECT_TRUE(m_pxCutscene->m_pxProfileData->bProfiling);
	StepTo(kfEnd);
	for (int i = 0; i < 3; ++i)
		Step();
	EXPECT_FALSE(m_pxCutscene->Playing);
	const std::vector<std::string> axLines = Test_ConsoleScrollBack();
	size_t uSummaries = 0;
	for (size_t i = uLinesBefore; i < axLines.size(); ++i)
		if (axLines[i].rfind("Cutscene 'walkabout' finished. Average FPS: ", 0) == 0)
			++uSummaries;
	EXPECT_EQ(uSummaries, 1u);
	EXPECT_EQ(Count(), 6) << "three passes again";
	EXPECT_EQ(TimeLeft(), kfTimeTrigger + 2.0f * kfEndTime);
}
class CutsceneController_FramesFromFile : public CutsceneController_Frames
{
protected:
	CutsceneController_FramesFromFile() : CutsceneController_Frames(Source::FILE) {}
};

// The twin: the same cutscene read from the level file, started by the same controller, gives the same
// walk frame by frame, the same frames mid-walk and at the hold, a message each pass and the end block.
TEST_F(CutsceneController_FramesFromFile, TheCutsceneReadFromTheLevelFileGivesTheSameFrames)
{
	ASSERT_EQ(m_xDisc.LoadLog(), "");
	Kelvo_Hierarchy_Anim* pxIdle = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID("demo_walker_idle"));
	ASSERT_NE(pxIdle, nullptr);
	pxIdle->Speed = kfIdlePace;
	Step();
	ASSERT_NE(ClientHalf(), nullptr);
	ASSERT_TRUE(m_pxCutscene->Playing);
	CheckWalker();
	StepTo(1.0f);
	const Test_Picture xWalking = Frame();
	EXPECT_TRUE(Test_MatchesGolden("cutscene_controller_walk", xWalking));
	EXPECT_GT(Test_CountBrightPixels(xWalking, 0, 377, 640, 480, 200), 20u) << "the subtitle in the lower bar";
	StepTo(4.0f);
	EXPECT_EQ(Count(), 2) << "the message at 2 s and again after the loop";
	StepTo(5.0f);
	EXPECT_TRUE(Test_MatchesGolden("cutscene_controller_hold", Frame()));
	StepTo(kfEnd);
	for (int i = 0; i < 3; ++i)
		Step();
	EXPECT_FALSE(m_pxCutscene->Playing);
	EXPECT_EQ(Count(), 3);
	EXPECT_EQ(TimeLeft(), kfTimeTrigger + kfEndTime) << "the end block once";
	EXPECT_GT(m_uWalkerChecks, 50u);
}

// The walk with attachments on the character and the camera, time and screen events, traced frame by
// frame; after the finish the time scale and depth of field are as before.
TEST_F(CutsceneController_Frames, AttachmentsAndScreenEventsFollowTheWalk)
{
	ASSERT_EQ(m_xDisc.LoadLog(), "");
	Kelvo_Hierarchy_Anim* pxIdle = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID("demo_walker_idle"));
	ASSERT_NE(pxIdle, nullptr);
	pxIdle->Speed = kfIdlePace;
	FollowTheWalk(AddAttachmentsAndEvents());
}

class CutsceneController_AttachmentsFromFile : public CutsceneController_Frames
{
protected:
	CutsceneController_AttachmentsFromFile() : CutsceneController_Frames(Source::FILE_WITH_ATTACHMENTS) {}
};

// The twin: the same attachments, close camera and events read from the level file (the loop's enable
// id, the second animation name and the character's guid with them) give the same trace and frames.
TEST_F(CutsceneController_AttachmentsFromFile, TheWalkReadFromTheLevelFileGivesTheSameFrames)
{
	ASSERT_EQ(m_xDisc.LoadLog(), "");
	Kelvo_Hierarchy_Anim* pxIdle = Kelvo_Animation_System::s_xHandler.GetAnimationByHash(Kelvo_GetHashID("demo_walker_idle"));
	ASSERT_NE(pxIdle, nullptr);
	pxIdle->Speed = kfIdlePace;
	EXPECT_EQ(m_pxWalker->m_uGuid, kuWalkerGuid);
	FollowTheWalk(TakeLoadedAttachmentsAndEvents());
}
} // namespace
