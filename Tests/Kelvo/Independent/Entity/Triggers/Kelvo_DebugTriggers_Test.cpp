// The debug message and debug waypoint triggers, made by the factory from records of the fixture
// writer: their records in every version, the screen lines they take, their timers and the texts they
// queue, the first player's radius, the waypoint's client entity and its shape.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_TriggerTest.h"

#include <cstring>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_DebugWaypointTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_DebugWaypointTrigger_Messages.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugMessageTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugWaypointTrigger.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tools/Lib/Tool_DebugEntityWriter.h"

namespace
{
typedef Tool_DebugEntityWriter D;
typedef Kelvo_ServerEntity_DebugMessageTrigger MessageTrigger;
typedef Kelvo_ServerEntity_DebugWaypointTrigger Waypoint;
typedef Kelvo_DebugMessageTrigger_Messages Queue;
typedef Kelvo_DebugWaypointTrigger_Messages WaypointQueue;
typedef Kelvo_TriggerTest::W DebugTriggersW;

// The first player, where the test puts it.
class FirstPlayer : public Kelvo_ServerEntity_PhysicalObject
{
public:
	// Kelvo_Entity_Server is a virtual base, so the most derived class initialises it: the GUID is
	// the 1000 given here, whatever the physical object's constructor would pass on from its 0.
	explicit FirstPlayer(const Kelvo_Vector_3& xAt) : Kelvo_Entity_Server(1000), Kelvo_ServerEntity_PhysicalObject(0), m_xAt(xAt)
	{
		Classification = 0x8009;
	}
	const Kelvo_Vector_3& GetPosition() const override { return m_xAt; }
	// GetPosition hands out a reference to this, so a test moves the player between frames just by
	// writing to it.
	Kelvo_Vector_3 m_xAt;
};

class Kelvo_DebugTriggers : public Kelvo_TriggerTest
{
protected:
	void SetUp() override
	{
		Kelvo_TriggerTest::SetUp();
		Kelvo_CommandConsole::EarlyInitialise();
		MessageTrigger::m_uStringDisplayCount = 0;
		Waypoint::s_uStringDisplayCount = 0;
		Queue::Clear();
		WaypointQueue::Clear();
		// A known view, at the origin and unturned, so that the place of a waypoint's text on the
		// screen can be worked out in the radius test.
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(0, 0, 0));
		Kelvo_Camera::SetOrientation(Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	}
	void TearDown() override
	{
		Kelvo_TriggerTest::TearDown();
		Kelvo_CommandConsole::Shutdown();
		Kelvo_Physics_System::Reset();
		// Both switches are static and are turned off through console commands by tests here; left
		// off, they would silence the triggers of whichever test runs next.
		MessageTrigger::s_bEnableMessages = true;
		Waypoint::s_bEnableMessages = true;
		Queue::Clear();
		WaypointQueue::Clear();
	}
	// Blocks 1 to 5 for activation, deactivation, trigger, destruction and untrigger, in stream form.
	static DebugTriggersW::Bytes Head(bool bActive = true)
	{
		return DebugTriggersW::Join({DebugTriggersW::ActivatableHead(3, bActive), DebugTriggersW::TriggerPart(4, {1, 2, 3, 4, 5})});
	}
	static MessageTrigger* Message(u32 uGuid, const D::DebugMessage& rxMessage, bool bActive = true)
	{
		return Make<MessageTrigger>(uGuid, 47, DebugTriggersW::Join({Head(bActive), D::DebugMessagePart(rxMessage)}));
	}
	static Waypoint* MakeWaypoint(u32 uGuid, const D::Waypoint& rxWaypoint)
	{
		return Make<Waypoint>(uGuid, 70, DebugTriggersW::Join({Head(), D::WaypointPart(rxWaypoint)}));
	}
	// The texts queued this frame, as "y:text", then the queue emptied.
	static std::vector<std::string> Queued()
	{
		std::vector<std::string> axOut;
		for (s32 i = 0; i < Queue::s_iNumDebugMessages; ++i)
			axOut.push_back(std::to_string(int(Queue::s_axDebugMessages[i].y)) + ":" + Queue::s_axDebugMessages[i].szText);
		// Frames leaves the queue filled, so without this the texts already returned would be
		// counted again by the next call.
		Queue::Clear();
		return axOut;
	}
	// The waypoint texts queued this frame, as "line:text", then the queue emptied.
	static std::vector<std::string> WaypointQueued()
	{
		std::vector<std::string> axOut;
		// fYOffset counts lines, not pixels: the title comes out as "-2:" and the first line of
		// text as "0:". Empty lines are listed too.
		for (s32 i = 0; i < WaypointQueue::s_iNumDebugMessages; ++i)
			axOut.push_back(std::to_string(int(WaypointQueue::s_axDebugMessages[i].fYOffset)) + ":" +
							WaypointQueue::s_axDebugMessages[i].szString);
		WaypointQueue::Clear();
		return axOut;
	}
	static void Frame()
	{
		Frames(1);
	}
};

// Builds the expected result of a run of equal frames, or of one text queued once per frame.
std::vector<std::string> Times(int iCount, const std::string& xEntry) { return std::vector<std::string>(size_t(iCount), xEntry); }
} // namespace

// Eleven triggers fired in a row take lines 1 to 10 and then 0, each firing its trigger block.
TEST_F(Kelvo_DebugTriggers, ElevenMessageTriggersTakeLinesOneToTenThenZero)
{
	// SetUp put the shared count at 0, so the lines depend on the order of firing and not on the
	// GUIDs. The eleventh trigger, GUID 310, is the one that gets 0.
	std::vector<u32> auLines;
	for (u32 i = 0; i < 11; ++i)
	{
		MessageTrigger* pxTrigger = Message(300 + i, D::DebugMessage());
		ASSERT_NE(pxTrigger, nullptr);
		EXPECT_TRUE(Deliver(*pxTrigger, 5));
		auLines.push_back(pxTrigger->m_uDisplayOffset);
	}
	EXPECT_EQ(auLines, std::vector<u32>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
	EXPECT_EQ(Fired().size(), 11u);
}

// Shown after the pre-display time, for the display time (the frame that runs it out included); a
// negative time until 14 or an untrigger; a deactivated trigger queues nothing; the switch stops
// texts being queued, not the blocks.
TEST_F(Kelvo_DebugTriggers, TheMessageTimersAndWhatStopsTheText)
{
	D::DebugMessage xTimed;
	xTimed.m_szText = "Timed";
	xTimed.m_fPreDisplayTime = 2.0f;
	xTimed.m_fTimeToDisplay = 1.0f;
	MessageTrigger* pxTimed = Message(300, xTimed);
	ASSERT_NE(pxTimed, nullptr);
	Deliver(*pxTimed, 5);
	std::vector<std::string> axSeen;
	// Sixteen frames cover the whole course: the wait, the text and a stretch after it, to show
	// that it does not come back. The queue is emptied every frame, and a frame without text is
	// noted as "-".
	for (int i = 0; i < 16; ++i)
	{
		Frame();
		const std::vector<std::string> axFrame = Queued();
		axSeen.push_back(axFrame.empty() ? "-" : axFrame[0]);
	}
	// The numbers come from a frame of a quarter of a second: 2.0 s of waiting is 8 silent frames,
	// 1.0 s of display is 4 frames with text, and the last 4 are silent again. Another frame time
	// in the fixture would change these counts.
	std::vector<std::string> axExpected = Times(8, "-");
	for (const std::string& x : Times(4, "120:Timed"))
		axExpected.push_back(x);
	for (const std::string& x : Times(4, "-"))
		axExpected.push_back(x);
	EXPECT_EQ(axSeen, axExpected);
	EXPECT_FALSE(pxTimed->IsTriggered());

	D::DebugMessage xEndless;
	xEndless.m_szText = "Endless";
	xEndless.m_fTimeToDisplay = -1.0f;
	MessageTrigger* pxEndless = Message(301, xEndless);
	ASSERT_NE(pxEndless, nullptr);
	Deliver(*pxEndless, 5);
	// Drops the trigger blocks fired so far, those of both triggers, so that the later check sees
	// just what follows.
	Fired();
	// Nothing empties the queue during these frames, so the 20 texts pile up in it. The number has
	// to stay within the queue's 32 entries.
	Frames(20);
	EXPECT_EQ(Queued(), Times(20, "140:Endless")) << "line 2";
	// Message 14 ends the text without firing a block: the list checked after the untrigger holds
	// a 3 from the second firing and a 5 from the untrigger, and nothing for this.
	Deliver(*pxEndless, 14);
	Frame();
	EXPECT_TRUE(Queued().empty()) << "stopped by 14";
	Deliver(*pxEndless, 5);
	Frame();
	// Firing again takes a new line: 100 + 20 x 3 = 160.
	EXPECT_EQ(Queued(), Times(1, "160:Endless"));
	Deliver(*pxEndless, 10);
	Frame();
	EXPECT_TRUE(Queued().empty()) << "stopped by the untrigger";
	EXPECT_EQ(Fired(), From(301, {3, 5}));

	Deliver(*pxEndless, 5);
	Deliver(*pxEndless, 4);
	Frame();
	EXPECT_TRUE(Queued().empty()) << "deactivated";
	Deliver(*pxEndless, 3);
	Frame();
	EXPECT_EQ(Queued(), Times(1, "180:Endless")) << "active again";
	// Throws away the blocks of the firing, the deactivation and the activation, so the next check
	// is left with the one fired while the switch is off.
	Fired();

	EXPECT_TRUE(MessageTrigger::ConsoleCmd_DebugMessageTriggerEnable(false, false, false));
	Deliver(*pxEndless, 5);
	Frames(3);
	EXPECT_TRUE(Queued().empty());
	EXPECT_EQ(Fired(), From(301, {3}));
}

// The queue: 32 entries at (100, 100 + 20 x line) in the rounded colour word, a full queue dropping
// texts, each entry its own copy of the text; Render empties it.
TEST_F(Kelvo_DebugTriggers, TheMessageQueueCopiesTextsAndHoldsThirtyTwo)
{
	D::DebugMessage xColoured;
	xColoured.m_szText = "100% sure";
	// Chosen around the rounding: 254.5 becomes 255 (FF), 127.49 becomes 127 (7F) and 0.5 becomes
	// 1 (01). With FF in the top byte that makes 0xFFFF7F01.
	xColoured.m_afColour[0] = 254.5f;
	xColoured.m_afColour[1] = 127.49f;
	xColoured.m_afColour[2] = 0.5f;
	MessageTrigger* pxColoured = Message(300, xColoured);
	ASSERT_NE(pxColoured, nullptr);
	Deliver(*pxColoured, 5);
	Frame();
	ASSERT_EQ(Queue::s_iNumDebugMessages, 1);
	EXPECT_EQ(Queue::s_axDebugMessages[0].x, 100.0f);
	EXPECT_EQ(Queue::s_axDebugMessages[0].y, 120.0f);
	EXPECT_EQ(Queue::s_axDebugMessages[0].uColour, 0xFFFF7F01u);
	// Message 2 marks the trigger for destruction and the flush carries it out. A queue that held
	// a pointer to the trigger's text would now be left with a dangling one.
	SendTo(2, 300);
	Kelvo_Entity_System::FlushDestroyList();
	EXPECT_STREQ(Queue::s_axDebugMessages[0].szText, "100% sure") << "kept after its trigger has gone";
	Queue::Render(0);
	EXPECT_EQ(Queue::s_iNumDebugMessages, 0);

	// Render has just emptied the queue, so entries 0 to 31 are accepted and the last 8 calls
	// return false.
	for (u32 i = 0; i < 40; ++i)
		EXPECT_EQ(Queue::Add(0, 0, 0, "x"), i < 32) << i;
}

// Version 2 adds the pre-display time, 3 the colour and 4 the draw-in-world word. A field that a
// version lacks keeps its default: 0, 255 and 0.
TEST_F(Kelvo_DebugTriggers, MessageRecordVersionsOneToFourAndTheSave)
{
	D::DebugMessage xRecord;
	xRecord.m_fTimeToDisplay = 3.0f;
	xRecord.m_szText = "Hello";
	xRecord.m_fPreDisplayTime = 0.5f;
	xRecord.m_afColour[0] = 10.0f;
	xRecord.m_iDrawInWorld = 1;
	for (s32 iVersion = 1; iVersion <= 4; ++iVersion)
	{
		SCOPED_TRACE(iVersion);
		xRecord.m_iVersion = iVersion;
		// Version 2 is made inactive, to show that the active flag comes from the head, whatever
		// the record's version.
		MessageTrigger* pxTrigger = Message(300 + u32(iVersion), xRecord, iVersion != 2);
		ASSERT_NE(pxTrigger, nullptr);
		EXPECT_EQ(pxTrigger->IsActive(), iVersion != 2);
		EXPECT_EQ(pxTrigger->MessageBlock[Kelvo_ServerEntity_Trigger::BLOCK_UNTRIGGER], 5);
		EXPECT_EQ(pxTrigger->m_fTimeToDisplayString, 3.0f);
		EXPECT_STREQ(pxTrigger->m_xStringToDisplay.Buffer, "Hello");
		EXPECT_EQ(pxTrigger->m_fPreDisplayTime, iVersion >= 2 ? 0.5f : 0.0f);
		EXPECT_EQ(pxTrigger->m_fR, iVersion >= 3 ? 10.0f : 255.0f);
		EXPECT_EQ(pxTrigger->m_iDrawInWorld, iVersion >= 4 ? 1 : 0);
	}
	// The save is the stream record of version 4.
	std::vector<u8> aucSaved(256);
	char* pcCursor = reinterpret_cast<char*>(aucSaved.data());
	Kelvo_Chunk_ChunkBuffer_Stream xStream(pcCursor, u32(aucSaved.size()));
	// GUID 304 is the trigger of version 4, and xRecord still carries that version after the loop,
	// so the two sides describe the same record.
	Kelvo_Entity_Server::s_xList.Find(304)->WriteToChunkStream(xStream);
	aucSaved.resize(xStream.GetPosition());
	EXPECT_EQ(aucSaved, DebugTriggersW::Join({Head(), D::DebugMessagePart(xRecord)}));
}

TEST_F(Kelvo_DebugTriggers, WaypointRecordsInBothOrders)
{
	// The values differ from the defaults expected for absent fields, such as radius 9 against 5
	// and line of sight 0 against 1, so a field skipped or read out of place shows up.
	D::Waypoint xRecord;
	xRecord.m_fTimeToDisplay = 2.0f;
	xRecord.m_afColour[2] = 7.0f;
	xRecord.m_iAlwaysShowTitle = 1;
	xRecord.m_iUseRadiusTriggering = 0;
	xRecord.m_xPosition = Kelvo_Vector_3(1, 2, 3);
	xRecord.m_xOrientation = Kelvo_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0);
	xRecord.m_xTitle = "Title";
	xRecord.m_axLines[0] = "L0";
	xRecord.m_axLines[7] = "L7";
	xRecord.m_uShape = 0x55;
	xRecord.m_fTriggerRadius = 9.0f;
	xRecord.m_iUseLoS = 0;
	const struct
	{
		s32 m_iVersion;
		bool m_bColour, m_bPosition, m_bTitle, m_bShape, m_bRadius, m_bRadiusWord, m_bLoS;
	} axCases[] = {
		{1, false, false, false, false, false, false, false}, {3, true, false, false, false, false, false, false},
		{5, true, true, false, false, false, false, false},	  {6, true, true, true, false, false, false, false},
		{7, true, true, true, true, false, false, false},	  {8, true, true, true, true, true, false, false},
		{9, true, true, true, true, true, true, false},		  {10, true, true, true, true, true, true, false},
		{11, true, true, true, true, true, true, true},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_iVersion);
		xRecord.m_iVersion = rxCase.m_iVersion;
		Waypoint* pxWaypoint = MakeWaypoint(400 + u32(rxCase.m_iVersion), xRecord);
		ASSERT_NE(pxWaypoint, nullptr);
		EXPECT_EQ(pxWaypoint->m_fTimeToDisplayString, 2.0f);
		EXPECT_STREQ(pxWaypoint->m_xStringToDisplay[0].Buffer, "L0");
		EXPECT_EQ(pxWaypoint->m_fB, rxCase.m_bColour ? 7.0f : 255.0f);
		EXPECT_EQ(pxWaypoint->m_xPosition.z, rxCase.m_bPosition ? 3.0f : 0.0f);
		EXPECT_STREQ(pxWaypoint->m_xTitleString.Buffer, rxCase.m_bTitle ? "Title" : "");
		EXPECT_STREQ(pxWaypoint->m_xStringToDisplay[7].Buffer, rxCase.m_bTitle ? "L7" : "");
		EXPECT_EQ(pxWaypoint->m_iAlwaysShowTitle, rxCase.m_bTitle ? 1 : 0);
		EXPECT_EQ(pxWaypoint->m_xOrientation.e13, rxCase.m_bTitle ? 1.0f : 0.0f);
		EXPECT_EQ(pxWaypoint->m_uShape, rxCase.m_bShape ? 0x55u : 0u);
		EXPECT_EQ(pxWaypoint->m_fTriggerRadius, rxCase.m_bRadius ? 9.0f : 5.0f);
		EXPECT_EQ(pxWaypoint->m_iUseRadiusTriggering, rxCase.m_bRadiusWord ? 0 : 1);
		EXPECT_EQ(pxWaypoint->m_iUseLoS, rxCase.m_bLoS ? 0 : 1);
	}
	std::vector<u8> aucSaved(512);
	char* pcCursor = reinterpret_cast<char*>(aucSaved.data());
	Kelvo_Chunk_ChunkBuffer_Stream xStream(pcCursor, u32(aucSaved.size()));
	// 411 is the last case, version 11, whose number xRecord still holds.
	Kelvo_Entity_Server::s_xList.Find(411)->WriteToChunkStream(xStream);
	aucSaved.resize(xStream.GetPosition());
	EXPECT_EQ(aucSaved, DebugTriggersW::Join({Head(), D::WaypointPart(xRecord)}));
}

// The client entity is made at the record's place with GUID 999; each twin's end reaches the other.
TEST_F(Kelvo_DebugTriggers, TheWaypointsClientEntity)
{
	D::Waypoint xRecord;
	xRecord.m_xPosition = Kelvo_Vector_3(4, -1, 2);
	xRecord.m_uShape = 0x77;
	Waypoint* pxWaypoint = MakeWaypoint(400, xRecord);
	ASSERT_NE(pxWaypoint, nullptr);
	Kelvo_ClientEntity_DebugWaypointTrigger* pxClient = pxWaypoint->GetClient();
	ASSERT_NE(pxClient, nullptr);
	EXPECT_EQ(pxClient->GetGuid(), 999u);
	EXPECT_EQ(pxClient->GetClassification(), 70);
	EXPECT_EQ(pxClient->m_xPosition, Kelvo_Vector_3(4, -1, 2));
	ASSERT_NE(Kelvo_CommandConsole_VarRepository::Find("Kelvo.DebugWaypointTriggers.RenderShapes"), nullptr);
	pxClient->Render();
	// The second call checks that rendering again leaves the shape as it was set.
	pxClient->Render();
	EXPECT_TRUE(pxClient->m_bSetShape);
	EXPECT_EQ(pxClient->m_xShapeInstance.m_uShapeHashID, 0x77u);
	EXPECT_EQ(pxClient->m_xShapeInstance.m_uFlags & 2u, 2u);
	EXPECT_EQ(pxClient->m_xShapeInstance.m_xPos, Kelvo_Vector_3(4, -1, 2));

	SendTo(2, 400);
	Kelvo_Entity_System::FlushDestroyList();
	EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(999), nullptr) << "the server's end destroys the client";

	pxWaypoint = MakeWaypoint(401, xRecord);
	ASSERT_NE(pxWaypoint, nullptr);
	// Here the client goes first. The server half must drop its pointer, or GetClient would return
	// a deleted entity.
	delete pxWaypoint->GetClient();
	EXPECT_EQ(pxWaypoint->GetClient(), nullptr) << "the client's end is told to the server";
}

// With a negative display time the lines show exactly while the first player is inside the radius;
// with a positive one the trigger fires once on entry and shows them for that time. The title and
// lines are queued at the projected place, the title two lines up.
TEST_F(Kelvo_DebugTriggers, TheFirstPlayersRadius)
{
	D::Waypoint xRecord;
	xRecord.m_xPosition = Kelvo_Vector_3(0, 0, 10);
	xRecord.m_xTitle = "WP";
	xRecord.m_axLines[1] = "Second";
	Waypoint* pxWhileInside = MakeWaypoint(400, xRecord);
	xRecord.m_fTimeToDisplay = 1.0f;
	xRecord.m_xPosition = Kelvo_Vector_3(0, 0, 30);
	Waypoint* pxTimed = MakeWaypoint(401, xRecord);
	ASSERT_TRUE(pxWhileInside && pxTimed);
	// Run before the player exists: with no one to measure from, neither waypoint may show or
	// fire.
	Frame();
	EXPECT_TRUE(WaypointQueued().empty()) << "no first player: nothing";

	auto* pxPlayer = new FirstPlayer(Kelvo_Vector_3(0, 0, 20));
	const std::vector<std::string> axLines = {"-2:WP", "0:Text", "1:Second", "2:", "3:", "4:", "5:", "6:", "7:"};
	const struct
	{
		f32 m_fZ;
		int m_iFrames;
		bool m_bInsideShows, m_bTimedShows;
		// The waypoints stand at z 10 and z 30. At 20 the player is 10 from both and outside; 12
		// is inside the first, 27 inside the second. The second shows for 1.0 s, 4 quarter-second
		// frames, and then stays silent though the player is still inside. Going out to 40 arms it
		// again, so 29 fires it a second time.
		u32 m_uTimedFired;
	} axSteps[] = {
		{20, 2, false, false, 0}, {12, 2, true, false, 0}, {20, 1, false, false, 0}, {27, 4, false, true, 1},
		{27, 1, false, false, 0}, {40, 1, false, false, 0}, {29, 1, false, true, 1},
	};
	for (size_t i = 0; i < std::size(axSteps); ++i)
	{
		SCOPED_TRACE(i);
		pxPlayer->m_xAt.z = axSteps[i].m_fZ;
		for (int f = 0; f < axSteps[i].m_iFrames; ++f)
		{
			Frame();
			std::vector<std::string> axExpected;
			if (axSteps[i].m_bInsideShows)
				axExpected = axLines;
			if (axSteps[i].m_bTimedShows)
				axExpected.insert(axExpected.end(), axLines.begin(), axLines.end());
			EXPECT_EQ(WaypointQueued(), axExpected) << "frame " << f;
		}
		// Fired covers both triggers, so the 0 at z 12 also shows that the first waypoint displays
		// its lines without firing a block.
		EXPECT_EQ(Fired().size(), axSteps[i].m_uTimedFired);
	}

	// The place: the waypoint's point half a metre up, projected; on the screen's centre line.
	Deliver(*pxTimed, 14);
	// The timed waypoint had display time left from its second firing, hence the 14 before this.
	// With it stopped and the player 1 away from the first waypoint, entry 0 belongs to the first.
	pxPlayer->m_xAt.z = 11;
	Frame();
	ASSERT_GE(WaypointQueue::s_iNumDebugMessages, 1);
	// Up is negative y, so half a metre above (0, 0, 10) is y -0.5. The projection overwrites the
	// vector with screen coordinates, and a y below 240 confirms that the text sits above the
	// centre.
	Kelvo_Vector_3 xExpected(0, -0.5f, 10);
	Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xExpected, true);
	EXPECT_EQ(WaypointQueue::s_axDebugMessages[0].xScreenPos.x, xExpected.x);
	EXPECT_EQ(WaypointQueue::s_axDebugMessages[0].xScreenPos.y, xExpected.y);
	EXPECT_LT(xExpected.y, 240.0f);
	WaypointQueue::Clear();
	// The player is still inside the first radius, so the empty queue is the switch's doing and
	// not the distance's.
	EXPECT_TRUE(Waypoint::ConsoleCmd_DebugWaypointTriggerEnable(false, false, false));
	Frame();
	EXPECT_TRUE(WaypointQueued().empty()) << "switched off";
}
