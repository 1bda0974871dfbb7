// The volume triggers: the part of their chunk data in both layouts with its clearings, pinned to
// hand-checked bytes; the boxes' point test; the firing rules with trigger-once and
// trigger-on-not-occupied; the save, which the factory makes again; and the client volume trigger with
// its server twin: the cameras' occupancy, blocks fired on the client, activation passed on.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_VolumeTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_ClientVolumeTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ClientVolumeTrigger.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"

namespace
{
typedef Kelvo_VolumeTest::V V_VolumeTriggers;
typedef Kelvo_VolumeTest::V3 V3;
typedef Kelvo_AdvancedVolumeTrigger_Volumes Part;
typedef Kelvo_ServerEntity_ClientVolumeTrigger ServerTwin;
typedef Kelvo_ClientEntity_ClientVolumeTrigger ClientTwin_VolumeTriggers;

constexpr u32 kuVolumeTriggersGuid = 600, kuTwins = 610;
const f32 kfHalfPi = 1.5707964f;

// The box from -1 to 1 on every axis, and a flat one turned a quarter turn about Y.
const Kelvo_Bounding_Box kxCube(-1, 1, -1, 1, -1, 1);

V_VolumeTriggers::VolumeTrigger Part4(u32 uFlags, V_VolumeTriggers::Volumes axVolumes = {V_VolumeTriggers::Box(kxCube)})
{
	V_VolumeTriggers::VolumeTrigger x;
	x.m_uFlags = uFlags;
	x.m_axVolumes = std::move(axVolumes);
	return x;
}

class Kelvo_VolumeTriggers : public Kelvo_VolumeTest
{
protected:
	// The two twins of classification 40 over boxes at x 0 to 2 and x 10 to 12.
	void MakeTwins(u32 uFlags, bool bActive = true, s32 iVersion = 4)
	{
		V_VolumeTriggers::VolumeTrigger xPart =
			Part4(uFlags, {V_VolumeTriggers::Box(Kelvo_Bounding_Box(0, 2, -1, 1, -1, 1)), V_VolumeTriggers::Box(Kelvo_Bounding_Box(10, 12, -1, 1, -1, 1))});
		xPart.m_iVersion = iVersion;
		xPart.m_bClientWord = true;
		MakeChunk(kuTwins, 40, W::Join({W::ActivatableHead(3, bActive), W::TriggerPart(4, {0, 1, 2, 3, 4}), V_VolumeTriggers::VolumeTriggerPart(xPart)}));
		m_pxServer = Server<ServerTwin>(kuTwins);
		m_pxClient = Client<ClientTwin_VolumeTriggers>(kuTwins);
		ASSERT_TRUE(m_pxServer && m_pxClient);
	}
	static W::Bytes Streamed(const Kelvo_Entity_Server& rxEntity)
	{
		Kelvo_Chunk_Memory_Stream xOut(64);
		xOut.WriteChunk_Start(0x41424344, 0, 0);
		xOut << u32(rxEntity.GetGuid()) << u16(20) << u16(0);
		rxEntity.WriteToChunkStream(xOut);
		xOut.WriteChunk_End();
		return W::Bytes(xOut.GetBuffer() + 24, xOut.GetBuffer() + xOut.GetPosition());
	}

	ServerTwin* m_pxServer = nullptr;
	ClientTwin_VolumeTriggers* m_pxClient = nullptr;
};
} // namespace

// A version-4 part with two boxes and a version-1 old-layout part, word by word as laid out; read by
// the factory and, for version 4, written back the same.
TEST_F(Kelvo_VolumeTriggers, PartsPinnedToHandCheckedBytes)
{
	V_VolumeTriggers::VolumeTrigger xNew = Part4(0xC0000005u, {V_VolumeTriggers::Box(kxCube), V_VolumeTriggers::Box(Kelvo_Bounding_Box(0, 2, 0, 0.5f, 0, 1))});
	xNew.m_axVolumes[1].m_xOrient = Kelvo_Quat(0, 1, 0, 0);
	xNew.m_iListFlags = 3;
	xNew.m_uSpecificGuid = 1000;
	const W::Bytes aucNew = Words({4, 3, 0xC0000005u, 1000, 2,
								   0xBF800000u, 0x3F800000u, 0xBF800000u, 0x3F800000u, 0xBF800000u, 0x3F800000u, 0, 0, 0, 0x3F800000u,
								   0, 0x40000000u, 0, 0x3F000000u, 0, 0x3F800000u, 0, 0x3F800000u, 0, 0});
	EXPECT_EQ(V_VolumeTriggers::VolumeTriggerPart(xNew), aucNew);
	V_VolumeTriggers::VolumeTrigger xOld = Part4(0xA0000000u, {V_VolumeTriggers::Box(Kelvo_Bounding_Box(-1, 1, 0, 2, -1, 1))});
	xOld.m_iVersion = 1;
	xOld.m_iListFlags = 7;
	xOld.m_uSpecificGuid = 1111;
	const W::Bytes aucOld = Words({1, 0xBF800000u, 0x3F800000u, 0, 0x40000000u, 0xBF800000u, 0x3F800000u, 7, 0xA0000000u, 1111});
	EXPECT_EQ(V_VolumeTriggers::VolumeTriggerPart(xOld), aucOld);

	const W::Bytes aucHead = W::Join({W::ActivatableHead(3, true), W::TriggerPart(4, {0, 1, 2, 3, 4})});
	Kelvo_VolumeTest_Trigger* pxNew = Make<Kelvo_VolumeTest_Trigger>(kuVolumeTriggersGuid, 20, W::Join({aucHead, aucNew}));
	ASSERT_NE(pxNew, nullptr);
	EXPECT_EQ(pxNew->GetClassification(), 20);
	EXPECT_EQ(pxNew->m_iListFlags, 3);
	EXPECT_EQ(pxNew->m_uSpecificGuid, 1000u);
	ASSERT_EQ(pxNew->m_iNumberOfVolumes, 2);
	EXPECT_EQ(pxNew->m_pxVolumes[1].m_xBox.MaxY, 0.5f);
	EXPECT_EQ(pxNew->m_pxVolumes[1].m_xOrient.y, 1.0f);
	EXPECT_EQ(pxNew->GetChunkBufferSize(), aucHead.size() + 20 + 40 * 2);
	EXPECT_EQ(Filled(*pxNew), W::Join({aucHead, aucNew}));

	Kelvo_VolumeTest_Trigger* pxOld = Make<Kelvo_VolumeTest_Trigger>(kuVolumeTriggersGuid + 1, 20, W::Join({aucHead, aucOld}));
	ASSERT_NE(pxOld, nullptr);
	EXPECT_EQ(pxOld->m_iListFlags, 7);
	EXPECT_EQ(pxOld->m_uSpecificGuid, 1111u);
	EXPECT_EQ(pxOld->m_uFlags, 0x80000000u) << "trigger-on-not-occupied cleared for version 1";
	ASSERT_EQ(pxOld->m_iNumberOfVolumes, 1);
	EXPECT_EQ(pxOld->m_pxVolumes[0].m_xBox.MaxY, 2.0f);
	EXPECT_EQ(pxOld->m_pxVolumes[0].m_xOrient.w, 1.0f);
}

// Every version's flags after reading: the spare bits carried; version 2 loses trigger-once, every
// version up to 3 trigger-on-not-occupied; the old layout takes the specific GUID in version 1 only.
// The client twin reads only the current layout and clears only trigger-on-not-occupied.
TEST_F(Kelvo_VolumeTriggers, VersionsAndTheirClearings)
{
	const u32 uAll = 0xE0001234u;
	const struct
	{
		s32 m_iVersion;
		u32 m_uServerFlags;
		u32 m_uSpecificGuid;
	} axCases[] = {
		{4, uAll, 1234}, {3, 0xC0001234u, 1234}, {2, 0x80001234u, 1234}, {1, 0xC0001234u, 1234}, {0, 0xC0001234u, 999},
		{-3, 0xC0001234u, 999}, {7, uAll, 999},
	};
	u32 uGuid = kuVolumeTriggersGuid;
	for (const auto& rxCase : axCases)
	{
		V_VolumeTriggers::VolumeTrigger xPart = Part4(uAll);
		xPart.m_iVersion = rxCase.m_iVersion;
		xPart.m_uSpecificGuid = 1234;
		Kelvo_VolumeTest_Trigger* pxTrigger = MakeTrigger(++uGuid, xPart);
		ASSERT_NE(pxTrigger, nullptr) << rxCase.m_iVersion;
		EXPECT_EQ(pxTrigger->m_uFlags, rxCase.m_uServerFlags) << rxCase.m_iVersion;
		EXPECT_EQ(pxTrigger->m_uSpecificGuid, rxCase.m_uSpecificGuid) << rxCase.m_iVersion;
		EXPECT_EQ(pxTrigger->m_iNumberOfVolumes, 1) << rxCase.m_iVersion;
	}
	for (s32 iVersion : {2, 3, 4})
	{
		MakeTwins(uAll, true, iVersion);
		EXPECT_EQ(m_pxClient->m_uFlags, iVersion == 4 ? uAll : 0xC0001234u) << "client, version " << iVersion;
		EXPECT_EQ(m_pxServer->m_uFlags, iVersion == 2 ? 0x80001234u : m_pxClient->m_uFlags) << "server, version " << iVersion;
		Kelvo_Entity_System::Reset();
		MakeRecorder();
	}
}

// The first box that holds the point answers; none without boxes. A point on a face of an unturned
// box is inside; for a turned box it is taken into the box's frame first.
TEST_F(Kelvo_VolumeTriggers, ContainsTriesTheBoxesInTheirFrames)
{
	const Kelvo_Bounding_Box xFlat(-1, 1, -1, 1, -0.5f, 0.5f);
	const struct
	{
		const char* m_szCase;
		V_VolumeTriggers::Volumes m_axVolumes;
		V3 m_xPoint;
		bool m_bInside;
	} axCases[] = {
		{"no boxes", {}, V3(0, 0, 0), false},
		{"face, unturned", {V_VolumeTriggers::Box(kxCube)}, V3(1, 0, 0), true},
		{"face of the flat box, unturned", {V_VolumeTriggers::Box(xFlat)}, V3(1, 0, 0), true},
		{"the same point, the flat box turned a quarter about Y", {V_VolumeTriggers::TurnedBox(xFlat, kfHalfPi, V3(0, 1, 0))}, V3(1, 0, 0), false},
		{"beyond the unturned faces, inside the turned box", {V_VolumeTriggers::TurnedBox(xFlat, kfHalfPi, V3(0, 1, 0))}, V3(0.4f, 0, 0.9f), true},
		{"second box", {V_VolumeTriggers::Box(Kelvo_Bounding_Box(5, 6, 5, 6, 5, 6)), V_VolumeTriggers::Box(kxCube)}, V3(0, 0, 0), true},
		{"outside both", {V_VolumeTriggers::Box(Kelvo_Bounding_Box(5, 6, 5, 6, 5, 6)), V_VolumeTriggers::Box(kxCube)}, V3(2, 0, 0), false},
	};
	u32 uGuid = kuVolumeTriggersGuid;
	for (const auto& rxCase : axCases)
	{
		Kelvo_VolumeTest_Trigger* pxTrigger = MakeTrigger(++uGuid, Part4(0, rxCase.m_axVolumes));
		ASSERT_NE(pxTrigger, nullptr) << rxCase.m_szCase;
		EXPECT_EQ(pxTrigger->Contains(rxCase.m_xPoint), rxCase.m_bInside) << rxCase.m_szCase;
	}
}

// Occupancy that holds fires the trigger block once and its end the untrigger block once; a
// trigger-once trigger then switches itself off (deactivation block) and fires again only after 3.
// Activation resets nothing: deactivated while triggered, it is still triggered when switched on.
TEST_F(Kelvo_VolumeTriggers, FiringRulesAndTriggerOnce)
{
	Kelvo_VolumeTest_Trigger* pxTrigger = MakeTrigger(kuVolumeTriggersGuid, Part4(Part::kuTriggerOnce));
	ASSERT_NE(pxTrigger, nullptr);
	Frames(2);
	EXPECT_TRUE(Fired().empty());
	pxTrigger->m_bOccupied = true;
	Frames(3);
	EXPECT_EQ(Fired(), From(kuVolumeTriggersGuid, {2}));
	EXPECT_TRUE(pxTrigger->HasAlreadyTriggered());
	pxTrigger->m_bOccupied = false;
	Frames(3);
	EXPECT_EQ(Fired(), From(kuVolumeTriggersGuid, {4, 1}));
	EXPECT_FALSE(pxTrigger->IsActive());
	EXPECT_FALSE(Updates(*pxTrigger));
	pxTrigger->m_bOccupied = true;
	Frames(2);
	EXPECT_TRUE(Fired().empty()) << "off until 3";
	SendTo(3, kuVolumeTriggersGuid);
	Frames(1);
	EXPECT_EQ(Fired(), From(kuVolumeTriggersGuid, {0, 2}));

	// Deactivated while triggered: still triggered on reactivation, so it untriggers, not fires.
	SendTo(4, kuVolumeTriggersGuid);
	SendTo(3, kuVolumeTriggersGuid);
	EXPECT_EQ(Fired(), From(kuVolumeTriggersGuid, {1, 0}));
	Frames(2);
	EXPECT_TRUE(Fired().empty());
	pxTrigger->m_bOccupied = false;
	Frames(1);
	EXPECT_EQ(Fired(), From(kuVolumeTriggersGuid, {4, 1}));

	// The occupancy is asked only when the state needs it: a triggered trigger asks only to untrigger.
	Kelvo_VolumeTest_Trigger* pxPlain = MakeTrigger(kuVolumeTriggersGuid + 1, Part4(0));
	pxPlain->m_bOccupied = true;
	Frames(1);
	EXPECT_EQ(pxPlain->m_iAsked, 1);
	Frames(1);
	EXPECT_EQ(pxPlain->m_iAsked, 2) << "IsTriggered answers false without asking; IsUnTriggered asks";
}

// The engine's class alone is never occupied: with trigger-on-not-occupied it fires on its first
// active frame and never untriggers; without, it never fires.
TEST_F(Kelvo_VolumeTriggers, TheEngineClassAloneIsNeverOccupied)
{
	const W::Bytes aucHead = W::Join({W::ActivatableHead(3, true), W::TriggerPart(4, {0, 1, 2, 3, 4})});
	Kelvo_EntityTest_ScopedCreator xRow(Kelvo_Chunk_Entity::s_xProjectServerCreators, 20,
										+[](Kelvo_Entity_ChunkData& rxData) -> Kelvo_Entity_Server* {
											return new Kelvo_ServerEntity_AdvancedVolumeTrigger(rxData.GetGuid(), rxData.Cursor());
										});
	ASSERT_NE(Make<Kelvo_ServerEntity_AdvancedVolumeTrigger>(kuVolumeTriggersGuid, 20, W::Join({aucHead, V_VolumeTriggers::VolumeTriggerPart(Part4(Part::kuTriggerOnNotOccupied))})),
			  nullptr);
	ASSERT_NE(Make<Kelvo_ServerEntity_AdvancedVolumeTrigger>(kuVolumeTriggersGuid + 1, 20, W::Join({aucHead, V_VolumeTriggers::VolumeTriggerPart(Part4(0))})),
			  nullptr);
	Frames(1);
	EXPECT_EQ(Fired(), From(kuVolumeTriggersGuid, {2}));
	Frames(5);
	EXPECT_TRUE(Fired().empty());
}

// The save: the trigger's chunk buffer, the same bytes as its save stream, from which the factory
// makes it again with its flags and boxes; a stream of another box count replaces the array.
TEST_F(Kelvo_VolumeTriggers, SavedAndMadeAgain)
{
	V_VolumeTriggers::VolumeTrigger xPart = Part4(Part::kuTriggerOnce | 0x55u, {V_VolumeTriggers::Box(kxCube), V_VolumeTriggers::TurnedBox(kxCube, 0.5f, V3(0, 1, 0))});
	Kelvo_VolumeTest_Trigger* pxTrigger = MakeTrigger(kuVolumeTriggersGuid, xPart);
	ASSERT_NE(pxTrigger, nullptr);
	pxTrigger->m_bOccupied = true;
	Frames(1);
	ASSERT_TRUE(pxTrigger->HasAlreadyTriggered());
	const W::Bytes aucFilled = Filled(*pxTrigger);
	EXPECT_EQ(Streamed(*pxTrigger), aucFilled);

	Kelvo_StaticSaveBlock xSave(4096);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	auto* pxAgain = Server<Kelvo_VolumeTest_Trigger>(kuVolumeTriggersGuid);
	ASSERT_NE(pxAgain, nullptr);
	EXPECT_EQ(pxAgain->m_uFlags, Part::kuHasAlreadyTriggered | Part::kuTriggerOnce | 0x55u);
	EXPECT_EQ(Filled(*pxAgain), aucFilled);

	// Restored from a stream of one box: the array is replaced.
	MakeRecorder();
	Kelvo_VolumeTest_Trigger* pxOne = MakeTrigger(kuVolumeTriggersGuid + 1, Part4(0, {V_VolumeTriggers::Box(Kelvo_Bounding_Box(4, 5, 4, 5, 4, 5))}));
	ASSERT_NE(pxOne, nullptr);
	Kelvo_BE_Cursor xCursor(aucFilled.data(), aucFilled.size());
	Kelvo_Chunk_ChunkBuffer_Stream xIn(xCursor);
	pxOne->ReadFromChunkStream(xIn);
	EXPECT_FALSE(xIn.HasReadFailed());
	EXPECT_TRUE(xCursor.AtEnd());
	EXPECT_EQ(pxOne->m_iNumberOfVolumes, 2);
	EXPECT_EQ(pxOne->m_uFlags, pxAgain->m_uFlags);
	EXPECT_TRUE(pxOne->Contains(V3(0, 0, 0)));
	EXPECT_FALSE(pxOne->Contains(V3(4.5f, 4.5f, 4.5f)));
}

// Both twins from one chunk with the appended word. The server twin tests nothing and fires nothing,
// not even when destroyed; its activation and deactivation reach the client twin as 3 and 4.
TEST_F(Kelvo_VolumeTriggers, TheServerTwinOnlyPassesActivationOn)
{
	MakeTwins(0);
	EXPECT_EQ(m_pxServer->GetChunkBufferSize(), Filled(*m_pxServer).size());
	const W::Bytes aucFilled = Filled(*m_pxServer);
	EXPECT_EQ(W::Bytes(aucFilled.end() - 4, aucFilled.end()), Words({0})) << "the appended word";
	EXPECT_EQ(aucFilled.size(), 8 + 8 + 16 + 20 + 80 + 4u);
	EXPECT_EQ(m_pxClient->GetClassification(), 40);
	EXPECT_EQ(m_pxClient->m_iNumberOfVolumes, 2);

	SendTo(4, kuTwins);
	EXPECT_FALSE(m_pxServer->IsActive());
	EXPECT_FALSE(m_pxClient->IsActive());
	EXPECT_EQ(Fired(), From(kuTwins, {1})) << "the client twin's deactivation block alone";
	SendTo(3, kuTwins);
	EXPECT_TRUE(m_pxClient->IsActive());
	EXPECT_EQ(Fired(), From(kuTwins, {0})) << "the client twin's activation block alone";
	SendTo(5, kuTwins);
	SendTo(10, kuTwins);
	SendTo(2, kuTwins);
	EXPECT_TRUE(Fired().empty());
	EXPECT_FALSE(m_pxServer->IsActive());
}

// The client twin is occupied while an active camera stands in a box, and fires on the client with
// its own GUID; an inactive camera inside does not count. The camera tested last stays current. Found
// inactive while triggered (message 4), it fires its deactivation block at once and its untrigger
// block at its next update.
TEST_F(Kelvo_VolumeTriggers, TheClientTwinFollowsTheActiveCameras)
{
	MakeTwins(0);
	PlaceCamera(0, V3(1, 0, 0), false);
	PlaceCamera(1, V3(50, 0, 0), true);
	Frames(2);
	EXPECT_TRUE(Fired().empty()) << "camera 0 inside but inactive";
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 1u) << "left on the last camera tested";
	PlaceCamera(1, V3(11, 0, 0), true);
	Frames(2);
	EXPECT_EQ(Fired(), From(kuTwins, {2}));
	Kelvo_Camera::SetCameraIndex(0);
	PlaceCamera(0, V3(1, 0, 0), true);
	PlaceCamera(1, V3(50, 0, 0), true);
	Frames(2);
	EXPECT_TRUE(Fired().empty()) << "camera 0 now holds it";
	EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 0u) << "found at the first camera";
	PlaceCamera(0, V3(5, 0, 0), true);
	Frames(2);
	EXPECT_EQ(Fired(), From(kuTwins, {4}));

	PlaceCamera(0, V3(1, 0, 0), true);
	Frames(1);
	EXPECT_EQ(Fired(), From(kuTwins, {2}));
	SendTo(4, kuTwins);
	EXPECT_EQ(Fired(), From(kuTwins, {1}));
	Frames(1);
	EXPECT_EQ(Fired(), From(kuTwins, {4}));
	EXPECT_FALSE(m_pxClient->HasAlreadyTriggered());
	Frames(2);
	EXPECT_TRUE(Fired().empty());
	SendTo(3, kuTwins);
	Frames(1);
	EXPECT_EQ(Fired(), From(kuTwins, {0, 2}));
}

// A client twin with trigger-once switches itself off at its first untrigger while active; with
// trigger-on-not-occupied it fires while no camera is inside.
TEST_F(Kelvo_VolumeTriggers, TheClientTwinsTriggerOnceAndNotOccupied)
{
	MakeTwins(Part::kuTriggerOnce);
	PlaceCamera(0, V3(1, 0, 0), true);
	Frames(1);
	PlaceCamera(0, V3(5, 0, 0), true);
	Frames(1);
	EXPECT_EQ(Fired(), From(kuTwins, {2, 4, 1}));
	EXPECT_FALSE(m_pxClient->IsActive());
	EXPECT_TRUE(m_pxServer->IsActive()) << "the server twin is not told";
	Kelvo_Entity_System::Reset();
	MakeRecorder();

	MakeTwins(Part::kuTriggerOnNotOccupied);
	Frames(1);
	EXPECT_EQ(Fired(), From(kuTwins, {2}));
	PlaceCamera(1, V3(11, 0, 0), true);
	Frames(1);
	EXPECT_EQ(Fired(), From(kuTwins, {4}));
}
