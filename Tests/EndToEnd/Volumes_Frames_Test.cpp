// The volume entities end to end, in process, over the world level: a level file made with the
// fixture writers holds the world's floor as its static world, static-message blocks that tell a
// recorder which block fired, a client volume trigger of two boxes (one turned), a volume trigger
// through a test row whose class counts a test object's position (trigger-once), two camera volumes
// through test rows (priorities 50 and 60, the inner one owned by player 1001), a look-at trigger on a
// point for the players' cameras (one viewer for 0.5 s), and a conveyor under a dynamic box drawn as
// the demo disc's crate. It is loaded through the real loader and run frame by frame in the in-game
// frame's order on virtual time, the render pass drawing each frame with the cameras the test's
// players place: camera 0 on a scripted path, camera 1 watching the belt. Players 1000 and 1001 and
// the test object move on scripted paths of their own. Mid-run the level is saved, reset and loaded.
// Golden frames: the box on the belt at the start, after it has ridden 1 s, and 1 s after the belt
// was switched off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_ForceField_Conveyor.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Player.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_ClientVolumeTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_ClientVolumeTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_LookAtTrigger.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField_Conveyor.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_VolumeTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"
#include "Tools/Lib/Tool_VolumeWriter.h"

namespace
{
typedef Kelvo_Vector_3 V3;
typedef Tool_TriggerWriter T;
typedef Tool_VolumeWriter V_VolumesFrames;
typedef Kelvo_AdvancedVolumeTrigger_Volumes Part;
typedef Kelvo_ServerEntity_ForceField_Conveyor Conveyor;

constexpr u32 kuRecorder = 900, kuObject = 3001, kuTrigger = 3020, kuLookAt = 3035, kuClientTrigger = 3040, kuOuter = 3050,
			  kuInner = 3060, kuConveyor = 3072, kuCrate = 3080;
constexpr u16 kusLog = 200;
// The blocks of each trigger, in the trigger part's order: activation, deactivation, trigger,
// destruction, untrigger.
const std::vector<u16> kausTriggerBlocks = {0, 1, 2, 3, 4}, kausClientBlocks = {5, 6, 7, 8, 9}, kausLookAtBlocks = {10, 11, 12, 13, 14};
constexpr u32 kuBlocks = 15;

// The demo disc's crate: a 1 m box standing on its origin, in the walls' material, its box its
// dynamics volume.
const Kelvo_Bounding_Box kxCrate(-0.5f, 0.5f, -1.0f, 0.0f, -0.5f, 0.5f);
const u32 kuCrateShape = Kelvo_GetHashID("demo_crate");

// The belt: 5 m along X at z 6 in room A, carrying at 1 m/s along +X; the crate starts 0.5 m onto it.
const V3 kxBeltAt(5.0f, 0.0f, 6.0f), kxCrateStart(3.0f, 0.0f, 6.0f);
const f32 kfBeltSpeed = 1.0f;
// A physics step (0.02 s) of the belt's travel: the steps a frame runs follow the time owed.
const f32 kfStepTravel = 0.021f * kfBeltSpeed;

// The look-at point, on the west wall; camera 1 never looks at it.
const V3 kxLookAtPoint(0.2f, -1.5f, 3.0f);

// The script's frames (60 a second).
constexpr u32 kuObjectIn = 30, kuObjectOut = 45, kuObjectBack = 50, kuTriggerOn = 60, kuObjectOutAgain = 75;
constexpr u32 kuCameraInA = 90, kuCameraOutA = 120, kuCameraNearB = 140, kuCameraInB = 150, kuCameraOutB = 180;
constexpr u32 kuBeltOff = 120, kuBeltOffShot = 180, kuOuterOff = 190, kuSave = 200, kuBeltOn = 240;
constexpr u32 kuTurnToPoint = 210, kuTurnAway = 300, kuFrames_VolumesFrames = 360;

T::Bytes Word(u32 u) { return {u8(u >> 24), u8(u >> 16), u8(u >> 8), u8(u)}; }

// Camera 0's place: scripted keyframes (it jumps from one to the next).
void CameraZero(u32 f, V3& rxEye, f32& rfHeading)
{
	rfHeading = 0.0f;
	if (f >= kuTurnToPoint && f < kuTurnAway)
	{
		rxEye = V3(3.0f, -1.6f, 3.0f);
		rfHeading = -kfTestPi / 2.0f; // looking along -X, at the point
	}
	else if (f >= kuTurnAway && f < kuTurnAway + 30)
		rxEye = V3(3.0f, -1.6f, 3.0f);
	else if (f >= kuCameraOutB)
		rxEye = V3(5.0f, -1.6f, 4.0f);
	else if (f >= kuCameraInB)
		rxEye = V3(8.5f, -1.6f, 8.5f);
	else if (f >= kuCameraNearB)
		rxEye = V3(9.4f, -1.6f, 8.5f); // within the turned box's unturned extent only
	else if (f >= kuCameraOutA)
		rxEye = V3(5.0f, -1.6f, 1.75f);
	else if (f >= kuCameraInA)
		rxEye = V3(8.0f, -1.6f, 1.75f);
	else
		rxEye = V3(2.0f, -1.6f, 1.0f);
}

// Players 1000 and 1001 walk east along z = 6 at 6 m/s, from x = -8.05.
V3 PlayerAt(u32 f) { return V3(-8.05f + 0.1f * f32(f), 0.0f, 6.0f); }

// The test object: outside the trigger's box, in, out, in again, out again.
V3 ObjectAt(u32 f)
{
	const bool bIn = (f >= kuObjectIn && f < kuObjectOut) || (f >= kuObjectBack && f < kuObjectOutAgain);
	return bIn ? V3(1.0f, -0.5f, 8.5f) : V3(1.0f, -0.5f, 5.0f);
}

// A placed object whose position the test moves.
class MovedObject : public Kelvo_ServerEntity_PhysicalObject
{
public:
	explicit MovedObject(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(0) { Classification = 0x8034; }
	const V3& GetPosition() const override { return m_xAt; }
	V3 m_xAt{0, 0, 0};
};

// The volume trigger of the test row: occupied while its specific entity stands in a box.
class ObjectTrigger : public Kelvo_ServerEntity_AdvancedVolumeTrigger
{
public:
	using Kelvo_ServerEntity_AdvancedVolumeTrigger::Kelvo_ServerEntity_AdvancedVolumeTrigger;
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData) { return new ObjectTrigger(rxData.GetGuid(), rxData.Cursor()); }
	bool IsVolumeOccupied() override
	{
		const Kelvo_Entity_Server* pxEntity = Kelvo_Entity_Server::s_xList.Find(m_uSpecificGuid);
		const auto* pxObject = dynamic_cast<const Kelvo_ServerEntity_PhysicalObject*>(pxEntity);
		return pxObject && Contains(pxObject->GetPosition());
	}
};

class TestPlayer : public Kelvo_Entity_Player
{
public:
	explicit TestPlayer(u32 uGuid) : Kelvo_Entity_Player(uGuid, false) {}
	void Render() override {}
	void SetCamera() override {}
	void MakeCommandMessageForServer() override {}
};

std::vector<u8> TriggerData(bool bActive, const std::vector<u16>& ausBlocks, const T::Bytes& aucPart)
{
	return T::Join({T::ActivatableHead(3, bActive), T::TriggerPart(4, ausBlocks), aucPart});
}

void WriteLevel(Tool_ChunkWriter& rxOut)
{
	typedef Tool_ShapeChunkWriter S;
	S::WriteShape(rxOut, S::Shape{kuCrateShape, Tool_ModuleListChunkWriter::BoxMesh(kxCrate)});
	S::WriteShapeData(rxOut, kuCrateShape, 1, &kxCrate);
	S::WriteMesh(rxOut, "demo_crate", S::BoxMesh(kuCrateShape, s32(Test_WorldFrames::kuWall), kxCrate));
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(0, 20, 0, 10, 0.0f);
	xWorld.Write(rxOut);

	std::vector<Tool_StaticMessageChunkWriter::Block> axBlocks(kuBlocks);
	for (u32 b = 0; b < kuBlocks; ++b)
	{
		Tool_StaticMessageChunkWriter::Message xLog;
		xLog.m_usMsgID = kusLog;
		xLog.m_uSendTo = kuRecorder;
		xLog.m_aucData = Word(b);
		axBlocks[b] = {xLog};
	}
	Tool_StaticMessageChunkWriter::Write(rxOut, 6, true, false, 0, axBlocks);

	// The client volume trigger: an unturned box east of the start and, north of it, one turned an
	// eighth of a turn about Y.
	V_VolumesFrames::VolumeTrigger xClient;
	xClient.m_axVolumes = {V_VolumesFrames::Box(Kelvo_Bounding_Box(7, 9, -3, 0.5f, 1, 2.5f)),
						   V_VolumesFrames::TurnedBox(Kelvo_Bounding_Box(7.5f, 9.5f, -3, 0.5f, 8.2f, 8.8f), kfTestPi / 4.0f, V3(0, 1, 0))};
	xClient.m_bClientWord = true;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuClientTrigger, 40, 0, TriggerData(true, kausClientBlocks, V_VolumesFrames::VolumeTriggerPart(xClient)));

	// The volume trigger, trigger-once, for the test object.
	V_VolumesFrames::VolumeTrigger xTrigger;
	xTrigger.m_uFlags = Part::kuTriggerOnce;
	xTrigger.m_uSpecificGuid = kuObject;
	xTrigger.m_axVolumes = {V_VolumesFrames::Box(Kelvo_Bounding_Box(0.5f, 1.5f, -2, 0.5f, 8, 9))};
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuTrigger, 20, Tool_EntityChunkWriter::kuFlagNoClient,
										TriggerData(true, kausTriggerBlocks, V_VolumesFrames::VolumeTriggerPart(xTrigger)));

	// The camera volumes: the outer one of priority 50, the inner one of 60 for player 1001 alone.
	const T::Bytes aucOn = T::ActivatableHead(3, true);
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuOuter, 51, 0,
										T::Join({aucOn, V_VolumesFrames::MultiVolumeBlock(2, {V_VolumesFrames::Box(Kelvo_Bounding_Box(-6, 6, -10, 10, 0, 12))}, 50)}));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuInner, 51, 0,
										T::Join({aucOn, V_VolumesFrames::MultiVolumeBlock(2, {V_VolumesFrames::Box(Kelvo_Bounding_Box(-2, 2, -10, 10, 4, 8))}, 60)}));

	// The look-at trigger: the players' cameras, within about 18 degrees, one viewer for 0.5 s.
	V_VolumesFrames::LookAt xLookAt;
	xLookAt.m_fMaxDistance = 20.0f;
	xLookAt.m_fCosMaxAngle = 0.95f;
	xLookAt.m_fTime = 0.5f;
	xLookAt.m_uTriggeringTypes = 1;
	xLookAt.m_xPosition = kxLookAtPoint;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuLookAt, 35, 0, TriggerData(true, kausLookAtBlocks, V_VolumesFrames::LookAtPart(xLookAt)));

	// The belt and the crate on it.
	V_VolumesFrames::Conveyor xBelt;
	xBelt.m_xPosition = kxBeltAt;
	xBelt.m_xForce = V3(kfBeltSpeed, 0, 0);
	xBelt.m_axVolumes = {V_VolumesFrames::Box(Kelvo_Bounding_Box(-2.5f, 2.5f, -0.2f, 0.2f, -0.6f, 0.6f))};
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuConveyor, 72, Tool_EntityChunkWriter::kuFlagNoClient, V_VolumesFrames::ConveyorRecord(xBelt));
	Tool_PhysicalObjectWriter::PhysicsBlock xBlock;
	xBlock.m_uType = KELVO_PHYSICS_OBJECT_DYNAMIC;
	Tool_PhysicalObjectWriter::Record xCrate;
	xCrate.m_afPosition[0] = kxCrateStart.x;
	xCrate.m_afPosition[1] = kxCrateStart.y;
	xCrate.m_afPosition[2] = kxCrateStart.z;
	xCrate.m_uFileID = kuCrateShape;
	xCrate.m_uPhysicalObjectFlags = 0x1;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuCrate, 7, 0, Tool_PhysicalObjectWriter::WritePhysicsObject(xBlock, 16, xCrate));
}

class Volumes_Frames : public Test_WorldFrames
{
protected:
	static void ServerHandler(const Kelvo_Message*) {}
	static void ClientHandler(const Kelvo_Message*) {}

	void SetUp() override
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, ServerHandler, ClientHandler, 2, 2, 1, nullptr);
		Kelvo_Physics_System::Reset();
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Kelvo_Timers::s_fFrameRate = 60.0f;
		Kelvo_Timers::Initialise();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_StaticMessage_System::SetMessageFilterCallback(nullptr);
		Vand_Settings::s_uNumberOfLocalPlayers = 2;
		m_axLocalPlayers.push_back(std::make_unique<TestPlayer>(1000));
		m_axLocalPlayers.push_back(std::make_unique<TestPlayer>(1001));
	}
	void TearDown() override
	{
		m_axPlayers.clear();
		m_axLocalPlayers.clear();
		Kelvo_Entity_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_ClassifiedList_System::Shutdown();
		Kelvo_Physics_System::Reset();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_Timers::Reset();
		Kelvo_Timers::s_fGameTime = 0.0f;
		Host_TimeSetVirtual(m_bWasVirtual);
	}

	// The recorder of the blocks fired, the test object and the cameras' players: camera 0 in the
	// left half of the screen, camera 1 (watching the belt) in the right.
	void MakeTestEntities()
	{
		auto* pxRecorder = new Kelvo_EntityTest_Server(kuRecorder, 0x8036);
		pxRecorder->m_fnOnMessage = [this](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) {
			if (pxMsg->GetMsgID() == kusLog && pxMsg->GetDataSize() == 4)
				m_axLog.push_back(std::to_string(m_uFrame) + ": " + std::to_string(Kelvo_Endian::Load<u32>(pxMsg->GetData())) +
								  "<" + std::to_string(pxMsg->From));
		};
		m_pxObject = new MovedObject(kuObject);
		Test_WorldPlayer& rxLeft = AddPlayer(0);
		rxLeft.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.0f, 0.0f};
		Test_WorldPlayer& rxRight = AddPlayer(1);
		rxRight.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
		rxRight.m_xEye = V3(5.0f, -1.6f, 1.0f);
		// The inner volume's owner, which the game's class takes from its own data.
		Kelvo_ClientEntity_CameraVolume::FindLive(kuInner)->SetOwnerGuid(1001);
	}

	// Frame f of the script: the paths, then the in-game frame's steps and its render pass, drawn and
	// read back only for a picture that is looked at (bShot): the draws of the others are left out.
	Test_Picture Step(bool bShot = false)
	{
		const u32 f = m_uFrame;
		CameraZero(f, m_axPlayers[0]->m_xEye, m_axPlayers[0]->m_fHeading);
		m_pxObject->m_xAt = ObjectAt(f);
		if (f == kuTriggerOn)
			SendTo(3, kuTrigger);
		if (f == kuBeltOff)
			SendTo(4, kuConveyor);
		if (f == kuBeltOn)
			SendTo(3, kuConveyor);
		if (f == kuOuterOff)
			SendTo(4, kuOuter);
		// The virtual clock is moved on by the retrace that ends each frame's render.
		Kelvo_Timers::HandlePrimaryTimer();
		if (BeltOn())
			m_fBeltTime += Kelvo_Timers::s_fGameTime;
		Kelvo_Network::Update();
		Kelvo_Entity_System::Update();
		Kelvo_Physics_System::Update();
		Kelvo_Network::EndOfFrameUpdate();
		FindVolumes();
		Test_Picture xShown;
		if (bShot)
		{
			m_xLeftOut.Drawing(true);
			xShown = Frame();
			m_xLeftOut.Drawing(false);
		}
		else
			UnseenFrame();
		++m_uFrame;
		return xShown;
	}
	static void SendTo(u16 usID, u32 uTo)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, 0, 0, nullptr);
		pxMsg->To = uTo;
		pxMsg->From = Kelvo_Entity::NO_GUID;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	// The volume governing each player's place this frame, as the game camera asks for it.
	void FindVolumes()
	{
		for (u32 i = 0; i < 2; ++i)
		{
			const Kelvo_ClientEntity_CameraVolume* pxFound =
				Kelvo_ClientEntity_CameraVolume::FindVolume(PlayerAt(m_uFrame), m_auPrevious[i], 1000 + i);
			m_auPrevious[i] = pxFound ? pxFound->GetGuid() : Kelvo_Entity::NO_GUID;
			m_aauFound[i].push_back(pxFound ? pxFound->GetGuid() : 0);
		}
	}
	static bool BeltOn()
	{
		const auto* pxBelt = dynamic_cast<const Conveyor*>(Kelvo_Entity_Server::s_xList.Find(kuConveyor));
		return pxBelt && pxBelt->IsActive();
	}
	V3 CratePosition() const
	{
		const Kelvo_ServerEntity_PhysicalObject* pxCrate = Kelvo_ServerEntity_PhysicalObject::FindEntity(kuCrate);
		EXPECT_NE(pxCrate, nullptr);
		return pxCrate ? pxCrate->GetPosition() : V3(0, 0, 0);
	}
	// The log's entries of the frames [from, to).
	std::vector<std::string> Logged(u32 uFrom, u32 uTo) const
	{
		std::vector<std::string> axOut;
		for (const std::string& rx : m_axLog)
		{
			const u32 uFrame = u32(std::stoul(rx));
			if (uFrame >= uFrom && uFrame < uTo)
				axOut.push_back(rx);
		}
		return axOut;
	}
	// The first frame in [from, to) whose log holds the entry's "block<sender", or 0.
	u32 FirstLogged(const std::string& xEntry, u32 uFrom, u32 uTo) const
	{
		for (const std::string& rx : Logged(uFrom, uTo))
			if (rx.substr(rx.find(' ') + 1) == xEntry)
				return u32(std::stoul(rx));
		return 0;
	}

	bool m_bWasVirtual = false;
	Test_LeaveOutDraws m_xLeftOut;
	u32 m_uFrame = 0;
	f32 m_fBeltTime = 0.0f; // the game time of the frames whose step ran with the belt on
	std::vector<std::unique_ptr<TestPlayer>> m_axLocalPlayers;
	MovedObject* m_pxObject = nullptr;
	std::vector<std::string> m_axLog;
	u32 m_auPrevious[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
	std::vector<u32> m_aauFound[2];
	Kelvo_VolumeTest_CameraVolumeRows m_xCameraVolumeRows;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xTriggerRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 20, &ObjectTrigger::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xCrateRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 7, &Kelvo_PhysicalObjectTest_PhysicsObject::Create};
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Entity_System::MessageCreator>, Kelvo_Entity_System::MessageCreator>
		m_xCrateTwinRow{Vand_Entity_System::s_xClientCreatorsFromUpdate, 7, &Kelvo_PhysicalObjectTest_ClientPhysicsObject::Create};
};
} // namespace

TEST_F(Volumes_Frames, TriggersCameraVolumesLookAtAndTheBeltOverALevel)
{
	LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals, WriteLevel);
	MakeTestEntities();
	auto* pxTrigger = dynamic_cast<ObjectTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuTrigger));
	auto* pxBelt = dynamic_cast<Conveyor*>(Kelvo_Entity_Server::s_xList.Find(kuConveyor));
	ASSERT_TRUE(pxTrigger && pxBelt);
	ASSERT_NE(dynamic_cast<Kelvo_ClientEntity_ClientVolumeTrigger*>(Kelvo_Entity_Client::s_xList.Find(kuClientTrigger)), nullptr);
	ASSERT_NE(Kelvo_ClientEntity_CameraVolume::FindLive(kuInner), nullptr);
	ASSERT_EQ(pxBelt->GetNumberOfFields(), 1u);

	// The crate rides at the belt's speed (to within one physics step's travel), stops on the 4 and
	// stays where it stopped.
	EXPECT_TRUE(Test_MatchesGolden("volumes_belt_start", Step(true)));
	while (m_uFrame < 60)
		Step();
	EXPECT_GE(m_fBeltTime, 59.0f / 60.0f - 1e-4f);
	EXPECT_LE(m_fBeltTime, 1.0f + 1e-4f);
	const V3 xRidden = CratePosition();
	EXPECT_NEAR(xRidden.x, kxCrateStart.x + kfBeltSpeed * m_fBeltTime, kfStepTravel) << "on the belt";
	EXPECT_NEAR(xRidden.z, kxCrateStart.z, 0.01f);
	EXPECT_TRUE(Test_MatchesGolden("volumes_belt_1s", Step(true)));
	while (m_uFrame < kuBeltOff + 1)
		Step();
	const V3 xStopped = CratePosition();
	EXPECT_NEAR(xStopped.x, kxCrateStart.x + kfBeltSpeed * m_fBeltTime, kfStepTravel);
	while (m_uFrame < kuBeltOffShot)
		Step();
	EXPECT_NEAR(CratePosition().x, xStopped.x, 1e-4f) << "stopped by the 4";
	EXPECT_NEAR(CratePosition().z, xStopped.z, 1e-4f) << "stopped by the 4";
	EXPECT_TRUE(Test_MatchesGolden("volumes_belt_stopped", Step(true)));
	EXPECT_FALSE(pxBelt->GetField(0)->m_bIsActive);

	// FindVolume frame by frame: player 1000 has only the outer volume (the inner is 1001's); player
	// 1001 the inner one where both hold it; none west of x = -6 or east of x = 6.
	for (u32 f = 0; f < 180; ++f)
	{
		const bool bOuter = f >= 21 && f <= 140;
		EXPECT_EQ(m_aauFound[0][f], bOuter ? kuOuter : 0u) << "1000, frame " << f;
		EXPECT_EQ(m_aauFound[1][f], bOuter ? (f >= 61 && f <= 100 ? kuInner : kuOuter) : 0u) << "1001, frame " << f;
	}

	// Saved, reset and loaded with the belt off and the outer volume off: the flags come back.
	while (m_uFrame < kuSave)
		Step();
	// The volume trigger: fires as the object enters, untriggers and switches itself off as it leaves,
	// ignores its return until the 3, then fires again and switches off again.
	EXPECT_EQ(Logged(0, kuCameraInA), (std::vector<std::string>{"30: 2<3020", "45: 4<3020", "45: 1<3020", "60: 0<3020",
																"60: 2<3020", "75: 4<3020", "75: 1<3020"}));
	// The client volume trigger: camera 0 placed in box A in frame 90 is seen there by frame 91's
	// update; the turned box holds it from frame 150, not at frame 140's place outside its turn.
	EXPECT_EQ(Logged(kuCameraInA, kuSave), (std::vector<std::string>{"91: 7<3040", "121: 9<3040", "151: 7<3040", "181: 9<3040"}));
	const u32 uTriggerFlags = pxTrigger->m_uFlags;
	EXPECT_FALSE(pxTrigger->IsActive());
	EXPECT_EQ(uTriggerFlags, Part::kuTriggerOnce);
	const V3 xCrateSaved = CratePosition();
	const f32 fBeltTimeSaved = m_fBeltTime;
	Kelvo_StaticSaveBlock xSave(65536);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	m_axPlayers.clear();
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	MakeTestEntities();
	pxTrigger = dynamic_cast<ObjectTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuTrigger));
	pxBelt = dynamic_cast<Conveyor*>(Kelvo_Entity_Server::s_xList.Find(kuConveyor));
	ASSERT_TRUE(pxTrigger && pxBelt);
	EXPECT_EQ(pxTrigger->m_uFlags, uTriggerFlags);
	EXPECT_FALSE(pxTrigger->IsActive());
	auto* pxClientTrigger = dynamic_cast<Kelvo_ServerEntity_ClientVolumeTrigger*>(Kelvo_Entity_Server::s_xList.Find(kuClientTrigger));
	ASSERT_NE(pxClientTrigger, nullptr);
	EXPECT_EQ(pxClientTrigger->m_uFlags, 0u);
	EXPECT_TRUE(pxClientTrigger->IsActive());
	ASSERT_TRUE(Kelvo_ClientEntity_CameraVolume::FindLive(kuOuter) && Kelvo_ClientEntity_CameraVolume::FindLive(kuInner));
	EXPECT_FALSE(Kelvo_ClientEntity_CameraVolume::FindLive(kuOuter)->IsActive());
	EXPECT_TRUE(Kelvo_ClientEntity_CameraVolume::FindLive(kuInner)->IsActive());
	EXPECT_FALSE(pxBelt->IsActive());
	ASSERT_EQ(pxBelt->GetNumberOfFields(), 1u);
	EXPECT_FALSE(pxBelt->GetField(0)->m_bIsActive);
	EXPECT_EQ(pxBelt->GetField(0)->m_xOBB.m_xCentre.ToVector3(), kxBeltAt);
	EXPECT_EQ(Kelvo_Physics_ForceField::GetNumberOfFields(), 1u);
	EXPECT_TRUE(Test_Near(CratePosition(), xCrateSaved, 1e-4f));

	// The look-at: camera 0 turns to the point in frame 210; with tests every 0.2 s on the client and
	// on the server, the 0.5 s run out from frame 241 and within two tests' delay after; it untriggers
	// within two tests after camera 0 turns away.
	while (m_uFrame < kuFrames_VolumesFrames)
		Step();
	const u32 uLooked = FirstLogged("12<3035", kuTurnToPoint, kuTurnAway);
	EXPECT_GE(uLooked, kuTurnToPoint + 1 + 30);
	EXPECT_LE(uLooked, kuTurnToPoint + 1 + 30 + 26);
	const u32 uAway = FirstLogged("14<3035", kuTurnAway, kuFrames_VolumesFrames);
	EXPECT_GE(uAway, kuTurnAway + 1);
	EXPECT_LE(uAway, kuTurnAway + 1 + 26);
	EXPECT_EQ(Logged(kuSave, kuFrames_VolumesFrames).size(), 2u) << "the look-at's trigger and untrigger alone";

	// The belt on again from frame 240: the crate rides on.
	EXPECT_NEAR(m_fBeltTime - fBeltTimeSaved, f32(kuFrames_VolumesFrames - kuBeltOn) / 60.0f, 1e-4f);
	EXPECT_NEAR(CratePosition().x, xCrateSaved.x + kfBeltSpeed * (m_fBeltTime - fBeltTimeSaved), kfStepTravel);
	// After the load the outer volume is off: player 1001 finds the inner volume at x = 0, 1000 none.
	EXPECT_EQ(Kelvo_ClientEntity_CameraVolume::FindVolume(V3(0, 0, 6), 999, 1001)->GetGuid(), kuInner);
	EXPECT_EQ(Kelvo_ClientEntity_CameraVolume::FindVolume(V3(0, 0, 6), 999, 1000), nullptr);
}
