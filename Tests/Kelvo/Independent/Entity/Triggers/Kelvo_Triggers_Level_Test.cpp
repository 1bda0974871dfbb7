// The triggers end to end, in process over the real loader: a level file written with the fixture
// writers holds a floor, a static-message chunk and the entity chunks of a repeating time trigger, a
// counted trigger, a splitter, a logic trigger, a timeline, a template, a proxy, a clock and the
// clock's two hands (static physics objects made through a test row of the game's table, their twins
// through a test row of the game's client-creation table). Frames of virtual time run the in-game
// frame's steps; every block's first message tells a recorder the block's number, so the test sees
// which block fired, from which entity and in which frame.
//
// Frames are 1/16 s long so that every time in the records is a whole number of frames and the sums
// of game time are exact.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectLevelTest.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_Time_System.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CountedTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ProxyTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_SplitterBlock.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimeTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimelineTrigger.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Support/Test_StaticWorld.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
typedef Tool_TriggerWriter TriggerWriter;
typedef Tool_StaticMessageChunkWriter::Message Message;
typedef Kelvo_ServerEntity_PhysicalObject PO;

constexpr u32 kuTriggersLevelShape = Kelvo_PhysicalObjectLevelTest::kuShape;
constexpr u32 kuRecorder_TriggersLevel = 900, kuMarker = 901;
constexpr u16 kusLog_TriggersLevel = 200;
constexpr u32 kuTime = 401, kuCounted = 402, kuSplitter = 403, kuLogic = 404, kuTimeline = 405, kuTemplate = 406,
			  kuProxy = 407, kuClock = 408, kuHourHand = 409, kuMinuteHand = 410;
constexpr u32 kuInputA = 0xA1, kuInputB = 0xB1, kuSignalIn = 0x51, kuSignalOut = 0x52;
// The delayed message of the time trigger's block tells the recorder this number.
constexpr u32 kuDelayedLog = 13;
constexpr u16 NONE = 0xFFFF;
constexpr int kiSaveFrame = 38, kiLastFrame = 300;

Message Log(u32 uNumber, f32 fDelay = 0.0f)
{
	Message x;
	x.m_usMsgID = kusLog_TriggersLevel;
	x.m_uSendTo = kuRecorder_TriggersLevel;
	x.m_fDelay = fDelay;
	x.m_aucData = {u8(uNumber >> 24), u8(uNumber >> 16), u8(uNumber >> 8), u8(uNumber)};
	return x;
}
Message To_TriggersLevel(u32 uGuid, u16 usID, std::vector<u8> aucData = {})
{
	Message x;
	x.m_usMsgID = usID;
	x.m_uSendTo = uGuid;
	x.m_aucData = std::move(aucData);
	return x;
}
std::vector<u8> Word_TriggersLevel(u32 u) { return {u8(u >> 24), u8(u >> 16), u8(u >> 8), u8(u)}; }

std::vector<u8> Hand(f32 fX)
{
	Tool_PhysicalObjectWriter::PhysicsBlock xBlock;
	xBlock.m_uType = KELVO_PHYSICS_OBJECT_STATIC;
	Tool_PhysicalObjectWriter::Record xRecord;
	xRecord.m_afPosition[0] = fX;
	xRecord.m_afPosition[1] = -0.5f;
	xRecord.m_uFileID = kuTriggersLevelShape;
	xRecord.m_uPhysicalObjectFlags = 0x2203;
	return Tool_PhysicalObjectWriter::WritePhysicsObject(xBlock, 16, xRecord);
}

// Block n's first message logs n. The time trigger's block 0 triggers the proxy (whose member is the
// counted trigger) and the splitter, and logs 13 a quarter of a second later; the counted trigger's
// thresholds 2 and 4 fire blocks 1 (hide the hour hand, logic input A on) and 2 (input B on); the
// logic trigger's AND fires block 5 (the template's input signal), whose block 6 sends the template's
// output signal (block 7); the splitter's outputs are blocks 3 and 4, the timeline's entries 8 and 9,
// the clock's quarter past, hour and dong 10, 11 and 12.
std::vector<u8> Level_TriggersLevel()
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-10, 10, -10, 10, 0.0f);
	Tool_ChunkWriter xFile;
	xWorld.WriteMaterials(xFile);
	xWorld.Write(xFile);
	std::vector<Tool_StaticMessageChunkWriter::Block> axBlocks(13);
	for (u32 b = 0; b < axBlocks.size(); ++b)
		axBlocks[b].push_back(Log(b));
	axBlocks[0].insert(axBlocks[0].end(), {To_TriggersLevel(kuProxy, 5), To_TriggersLevel(kuSplitter, 5), Log(kuDelayedLog, 0.25f)});
	axBlocks[1].insert(axBlocks[1].end(), {To_TriggersLevel(kuHourHand, 27), To_TriggersLevel(kuLogic, 20, Word_TriggersLevel(kuInputA))});
	axBlocks[2].push_back(To_TriggersLevel(kuLogic, 20, Word_TriggersLevel(kuInputB)));
	axBlocks[5].push_back(To_TriggersLevel(kuTemplate, 17, Word_TriggersLevel(kuSignalIn)));
	axBlocks[6].push_back(To_TriggersLevel(kuTemplate, 18, Word_TriggersLevel(kuSignalOut)));
	Tool_StaticMessageChunkWriter::Write(xFile, 6, true, false, 0, axBlocks);

	const TriggerWriter::Bytes aucHead = TriggerWriter::ActivatableHead(3, true);
	const TriggerWriter::Bytes aucNoBlocks = TriggerWriter::TriggerPart(4, {NONE, NONE, NONE, NONE, NONE});
	TriggerWriter::Time xTime;
	xTime.m_fTime = xTime.m_fRemaining = 0.75f;
	xTime.m_uFlags = 1;
	TriggerWriter::Counted xCounted;
	xCounted.m_axBlocks = {{0xC2, 2, 1, 0x8000}, {0xC4, 4, 2, 0x8000}};
	TriggerWriter::Splitter xSplitter;
	xSplitter.m_uFlags = 0x8 | 0x4;
	xSplitter.m_axOutputs = {{3, 0x8000, 1}, {4, 0x8000, 1}};
	xSplitter.m_fMinDelay = xSplitter.m_fMaxDelay = 0.5f;
	TriggerWriter::Logic xLogic;
	xLogic.m_usOn = 5;
	xLogic.m_axInputs = {{kuInputA, 0}, {kuInputB, 0}};
	TriggerWriter::Timeline xTimeline;
	xTimeline.m_axEntries = {{0x81, 1.0f, 8, 0x8000}, {0x82, 2.5f, 9, 0x8000}};
	xTimeline.m_uFlags = 1;
	TriggerWriter::Template xTemplate;
	xTemplate.m_axInputs = {{kuSignalIn, 6}};
	xTemplate.m_axOutputs = {{kuSignalOut, 7}};
	TriggerWriter::Proxy xProxy;
	xProxy.m_iTargetClass = Kelvo_ServerEntity_CountedTrigger::CLASSIFICATION;
	xProxy.m_auMembers = {kuCounted};
	TriggerWriter::Clock xClock;
	xClock.m_iTriggerType = 0x1 | 0x8;
	xClock.m_bIncludeHourCount = true;
	xClock.m_fRepeatDelay = 0.5f;
	xClock.m_fTimeBetweenRepeats = 0.25f;
	xClock.m_uHourHand = kuHourHand;
	xClock.m_uMinuteHand = kuMinuteHand;
	xClock.m_ausBlocks[0] = 10;
	xClock.m_ausBlocks[3] = 11;
	xClock.m_ausBlocks[4] = 12;

	// The hands come before the clock, which turns them as it is made.
	Tool_EntityChunkWriter::WriteEntity(xFile, kuHourHand, 7, 0, Hand(-2.0f));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuMinuteHand, 7, 0, Hand(2.0f));
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	Tool_EntityChunkWriter::WriteEntity(xFile, kuTime, 1, uNoClient,
										TriggerWriter::Join({aucHead, TriggerWriter::TriggerPart(4, {NONE, NONE, 0, NONE, NONE}), TriggerWriter::TimePart(xTime)}));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuCounted, 13, uNoClient, TriggerWriter::Join({aucHead, aucNoBlocks, TriggerWriter::CountedPart(xCounted)}));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuSplitter, 11, uNoClient, TriggerWriter::Join({aucHead, TriggerWriter::SplitterPart(xSplitter)}));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuLogic, 38, uNoClient, TriggerWriter::LogicRecord(xLogic, true));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuTimeline, 42, uNoClient, TriggerWriter::Join({aucHead, TriggerWriter::TimelinePart(xTimeline)}));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuTemplate, 34, uNoClient, TriggerWriter::TemplateRecord(xTemplate));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuProxy, 52, uNoClient, TriggerWriter::ProxyRecord(xProxy));
	Tool_EntityChunkWriter::WriteEntity(xFile, kuClock, 36, uNoClient, TriggerWriter::Join({aucHead, aucNoBlocks, TriggerWriter::ClockPart(xClock)}));
	return xFile.EndID().Data();
}

// A client entity that marks in the log where the client entities update.
class Kelvo_TriggerLevel_Marker : public Kelvo_Entity_Client
{
public:
	explicit Kelvo_TriggerLevel_Marker(std::function<void()> fnOnUpdate)
		: Kelvo_Entity_Client(kuMarker), m_fnOnUpdate(std::move(fnOnUpdate))
	{
		Classification = 0x8030;
		AddToUpdateableList();
	}
	void Update() override { m_fnOnUpdate(); }

private:
	std::function<void()> m_fnOnUpdate;
};

Kelvo_Time At(u8 ucHour, u8 ucMinute)
{
	Kelvo_Time xTime{};
	xTime.m_usYear = 2026;
	xTime.m_ucMonth = 12;
	xTime.m_ucDayOfMonth = 13;
	xTime.m_ucHour = ucHour;
	xTime.m_ucMinute = ucMinute;
	return xTime;
}

f32 HandAngle(u32 uGuid)
{
	Kelvo_Euler_3 xAngles;
	xAngles.FromMatrix(PO::FindEntity(uGuid)->GetOrientation());
	return xAngles.z;
}

class Kelvo_TriggerLevel : public Kelvo_PhysicalObjectLevelTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectLevelTest::SetUp();
		m_xOldTime = Kelvo_Time_System::s_xTime;
		Kelvo_Time_System::s_xTime = At(14, 14);
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
	}
	void TearDown() override
	{
		Kelvo_PhysicalObjectLevelTest::TearDown();
		Kelvo_Time_System::s_xTime = m_xOldTime;
	}

	// The recorder and the client marker, made again after a load has emptied the level.
	void MakeWatchers()
	{
		auto* pxRecorder = new Kelvo_EntityTest_Server(kuRecorder_TriggersLevel, 0x8036);
		pxRecorder->m_fnOnMessage = [this](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
			if (pxMsg->GetMsgID() == kusLog_TriggersLevel && pxMsg->GetDataSize() == 4)
				m_axLog.push_back(Entry(Kelvo_Endian::Load<u32>(pxMsg->GetData()), pxMsg->From));
		};
		new Kelvo_TriggerLevel_Marker([this] { m_axLog.push_back(std::to_string(m_iFrame) + ":client"); });
	}
	std::string Entry(u32 uBlock, u32 uSender) const
	{
		return std::to_string(m_iFrame) + ":" + std::to_string(uBlock) + "<" + std::to_string(uSender);
	}

	// One in-game frame of 1/16 s.
	void Frame()
	{
		++m_iFrame;
		RunFrame(HOST_TICKS_PER_FRAME * 60 / 16);
		ASSERT_EQ(Kelvo_Timers::s_fGameTime, 0.0625f);
	}
	static int RenderWalk()
	{
		Kelvo_Entity_System::BeginRender();
		Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
		return Kelvo_Entity_System::GetNumRenderableEntities();
	}
	// The log's entries after the frame, with the client marker's taken out once the test has seen
	// that each comes after its frame's blocks.
	std::vector<std::string> BlocksAfter(int iFrame) const
	{
		std::vector<std::string> axOut;
		for (size_t i = 0; i < m_axLog.size(); ++i)
		{
			const std::string& rxEntry = m_axLog[i];
			const int iEntryFrame = std::stoi(rxEntry);
			if (iEntryFrame <= iFrame)
				continue;
			if (rxEntry.find(":client") != std::string::npos)
			{
				EXPECT_TRUE(i + 1 == m_axLog.size() || std::stoi(m_axLog[i + 1]) > iEntryFrame)
					<< "a block fired after the client update of frame " << iEntryFrame << ": " << m_axLog[i + 1];
				continue;
			}
			axOut.push_back(rxEntry);
		}
		return axOut;
	}

	// The blocks the records call for, frame by frame, in the order of the frame: the static-message
	// queue, then the server entities in ascending classification (time 1, splitter 11, counted 13
	// and what its blocks set off, clock 36, timeline 42).
	std::vector<std::string> Schedule(int iAfter, int iLast)
	{
		std::map<int, std::vector<std::string>> axFrames;
		for (m_iFrame = 1; m_iFrame <= iLast; ++m_iFrame)
		{
			std::vector<std::string>& rxFrame = axFrames[m_iFrame];
			const int n = m_iFrame;
			// The time trigger: 0.75 s repeating, 12 frames; its block's delayed log 4 frames on.
			if (n > 12 && (n - 4) % 12 == 0)
				rxFrame.push_back(Entry(kuDelayedLog, kuTime));
			if (n % 12 == 0)
			{
				rxFrame.push_back(Entry(0, kuTime));
				// The proxy passes the trigger on to the counted trigger: thresholds 2 and 4, once each.
				if (n / 12 == 2)
					rxFrame.push_back(Entry(1, kuCounted));
				if (n / 12 == 4)
				{
					rxFrame.push_back(Entry(2, kuCounted));
					rxFrame.push_back(Entry(5, kuLogic));
					rxFrame.push_back(Entry(6, kuTemplate));
					rxFrame.push_back(Entry(7, kuTemplate));
				}
			}
			// The splitter: started in the time trigger's frame, it counts 0.5 s (8 frames) from that
			// same frame, as it updates after the time trigger; outputs 3 and 4 in turn.
			if (n > 12 && (n - 7) % 12 == 0)
				rxFrame.push_back(Entry((n - 7) / 12 % 2 ? 3 : 4, kuSplitter));
			// The clock: the test moves the date to 15:15 after frame 1; readings in frames 1, 16, 32 ...;
			// the dongs of 3 o'clock 0.5 s (8 frames) after the reading, then 0.25 s (4 frames) apart.
			if (n == 16)
			{
				rxFrame.push_back(Entry(10, kuClock));
				rxFrame.push_back(Entry(11, kuClock));
			}
			if (n == 23 || n == 27 || n == 31)
				rxFrame.push_back(Entry(12, kuClock));
			// The timeline: the entry at 1.0 s in the step from 16/16 to 17/16, the entry at 2.5 s in
			// the step to 41/16, where it wraps to 1/16: a period of 40 frames.
			if (n % 40 == 17)
				rxFrame.push_back(Entry(8, kuTimeline));
			if (n % 40 == 1 && n > 1)
				rxFrame.push_back(Entry(9, kuTimeline));
		}
		m_iFrame = 0;
		std::vector<std::string> axOut;
		for (const auto& [iFrame, axEntries] : axFrames)
			if (iFrame > iAfter)
				axOut.insert(axOut.end(), axEntries.begin(), axEntries.end());
		return axOut;
	}

	// The twins show the orientations the hands had when they sent their client updates.
	static void ExpectTwinsFollowTheHands()
	{
		for (u32 uGuid : {kuHourHand, kuMinuteHand})
		{
			const Kelvo_Matrix_3x3& rxServer = PO::FindEntity(uGuid)->GetOrientation();
			const Kelvo_Matrix_3x3& rxTwin = Kelvo_ClientEntity_PhysicalObject::FindEntity(uGuid)->GetCurrentOrientation();
			for (int r = 0; r < 3; ++r)
				for (int c = 0; c < 3; ++c)
					EXPECT_NEAR(rxTwin.Element[r][c], rxServer.Element[r][c], 1e-4f) << uGuid;
		}
	}

	Test_StaticWorld m_xWorld;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xServerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 7, &Kelvo_PhysicalObjectTest_PhysicsObject::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, 7, &Kelvo_PhysicalObjectTest_ClientPhysicsObject::Create};
	Kelvo_Time m_xOldTime{};
	int m_iFrame = 0;
	std::vector<std::string> m_axLog;
};
} // namespace

TEST_F(Kelvo_TriggerLevel, TriggersFireTheirScheduleAndAnInGameSaveResumesIt)
{
	ASSERT_TRUE(m_xWorld.LoadBytes(Level_TriggersLevel())) << m_xWorld.LoadLog();
	for (u32 uGuid : {kuTime, kuCounted, kuSplitter, kuLogic, kuTimeline, kuTemplate, kuProxy, kuClock})
		ASSERT_NE(Kelvo_Entity_Server::s_xList.Find(uGuid), nullptr) << uGuid << m_xWorld.LoadLog();
	ASSERT_NE(PO::FindEntity(kuHourHand), nullptr);
	ASSERT_NE(PO::FindEntity(kuMinuteHand), nullptr);
	const f32 kfPi = 3.14159265f;
	EXPECT_NEAR(HandAngle(kuHourHand), 2 * kfPi / 6, 1e-5f) << "the clock shows the time from the start";
	EXPECT_NEAR(HandAngle(kuMinuteHand), 14 * kfPi / 30, 1e-5f);
	MakeWatchers();
	Kelvo_Timers::Initialise();

	Kelvo_StaticSaveBlock xSave(65536);
	int iDrawn = 0;
	while (m_iFrame < kiLastFrame)
	{
		Frame();
		if (m_iFrame == 1)
		{
			iDrawn = RenderWalk();
			EXPECT_EQ(iDrawn, 2) << "the hands' twins, made by their first client updates";
			ExpectTwinsFollowTheHands();
			Kelvo_Time_System::s_xTime = At(15, 15);
		}
		if (m_iFrame == 15)
		{
			EXPECT_NEAR(HandAngle(kuMinuteHand), 14 * kfPi / 30, 1e-5f) << "no reading since frame 1";
		}
		if (m_iFrame == 16)
		{
			EXPECT_NEAR(HandAngle(kuHourHand), 3 * kfPi / 6, 1e-5f);
			EXPECT_NEAR(HandAngle(kuMinuteHand), 15 * kfPi / 30, 1e-5f);
		}
		if (m_iFrame == 23)
		{
			EXPECT_EQ(RenderWalk(), iDrawn);
		}
		if (m_iFrame == 24)
		{
			EXPECT_EQ(RenderWalk(), iDrawn - 1) << "threshold 2 hides the hour hand, and its twin with it";
		}
		if (m_iFrame == kiSaveFrame)
		{
			auto* pxCounted = static_cast<Kelvo_ServerEntity_CountedTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuCounted));
			EXPECT_EQ(pxCounted->m_iCounter, 3) << "three triggers forwarded by the proxy";
			ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
		}
	}
	const std::vector<std::string> axRun = BlocksAfter(0);
	EXPECT_EQ(axRun, Schedule(0, kiLastFrame));

	// Loaded from the save made in frame 38 (counted trigger at 3, the splitter's second countdown
	// running, the delayed log pending, the time trigger 10 frames on, the timeline at 38/16), the
	// triggers carry on as the run without the save did. None of them changes its active state on the
	// restore, so no activation or deactivation block fires.
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	auto* pxCounted = static_cast<Kelvo_ServerEntity_CountedTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuCounted));
	ASSERT_NE(pxCounted, nullptr);
	EXPECT_EQ(pxCounted->m_iCounter, 3);
	auto* pxSplitter = static_cast<Kelvo_ServerEntity_SplitterBlock*>(Kelvo_Entity_Server::s_xList.Find(kuSplitter));
	ASSERT_NE(pxSplitter, nullptr);
	EXPECT_EQ(pxSplitter->m_uNextOutputToTrigger, 1u);
	EXPECT_EQ(pxSplitter->m_pfOutputTimers[0], 0.5f - 3 * 0.0625f);
	auto* pxTime = static_cast<Kelvo_ServerEntity_TimeTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuTime));
	ASSERT_NE(pxTime, nullptr);
	EXPECT_EQ(pxTime->m_fTimeRemaining, 0.75f - 2 * 0.0625f);
	auto* pxTimeline = static_cast<Kelvo_ServerEntity_TimelineTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuTimeline));
	ASSERT_NE(pxTimeline, nullptr);
	EXPECT_EQ(pxTimeline->m_fTimer, 38 * 0.0625f);
	auto* pxProxy = static_cast<Kelvo_ServerEntity_ProxyTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuProxy));
	ASSERT_NE(pxProxy, nullptr);
	EXPECT_EQ(pxProxy->m_xTargetList.Count(), 1u);
	m_axLog.clear();
	MakeWatchers();
	m_iFrame = kiSaveFrame;
	while (m_iFrame < kiLastFrame)
		Frame();
	std::vector<std::string> axExpected;
	for (const std::string& rxEntry : axRun)
		if (std::stoi(rxEntry) > kiSaveFrame)
			axExpected.push_back(rxEntry);
	EXPECT_EQ(BlocksAfter(kiSaveFrame), axExpected) << "the same blocks in the same frames as without the save";
}
