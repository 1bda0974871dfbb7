// The look-at trigger: its record, read as given and written in order; the server's actor test with
// its distances, angles, cone and line of sight; the timing of firing and untriggering; its messages
// and their short payloads; and the client twin: made from the level, before its server answers or
// from the first client update, and its test of the players' cameras.
#include "Tests/Kelvo/Independent/Entity/Triggers/Kelvo_VolumeTest.h"

#include <cmath>
#include <memory>

#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Player.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_Actor.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ClientEntity_LookAtTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_Message_LookAtTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_LookAtTrigger.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_StaticWorld.h"

namespace
{
typedef Kelvo_VolumeTest::V V_LookAtTrigger;
typedef Kelvo_VolumeTest::V3 V3;
typedef Kelvo_ServerEntity_LookAtTrigger LookAt;
typedef Kelvo_ClientEntity_LookAtTrigger ClientLookAt;

constexpr u32 kuLookAtTriggerGuid = 800;

class TestActor : public Kelvo_ServerEntity_PhysicalObject
{
public:
	TestActor(u32 uGuid, const V3& xAt, f32 fHeading, f32 fHealth = 10.0f)
		: Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(0), m_xAt(xAt)
	{
		Classification = 0x8034;
		Kelvo_Euler_3(0.0f, fHeading, 0.0f).ToMatrix(m_xFacing);
		m_fHealth = fHealth;
		Kelvo_ServerEntity_Actor::s_xList.Add(this);
	}
	~TestActor() override { Kelvo_ServerEntity_Actor::s_xList.Remove(this); }
	const V3& GetPosition() const override { return m_xAt; }
	const Kelvo_Matrix_3x3& GetOrientation() const override { return m_xFacing; }

	V3 m_xAt;
	Kelvo_Matrix_3x3 m_xFacing;
};

class TestPlayer : public Kelvo_Entity_Player
{
public:
	explicit TestPlayer(u32 uGuid) : Kelvo_Entity_Player(uGuid, false) {}
	void Render() override {}
	void SetCamera() override {}
	void MakeCommandMessageForServer() override {}
};

// A point 10 m along +Z from the origin, seen within about 25 degrees, from 1 to 20 m.
V_LookAtTrigger::LookAt Settings(u32 uTypes)
{
	V_LookAtTrigger::LookAt x;
	x.m_fMaxDistance = 20.0f;
	x.m_fMinDistance = 1.0f;
	x.m_fCosMaxAngle = 0.9f;
	x.m_fCosMinAngle = 1.0f;
	x.m_uTriggeringTypes = uTypes;
	x.m_xPosition = V3(0, 0, 10);
	x.m_xDirection = V3(0, 0, -1);
	return x;
}

class Kelvo_LookAtTriggers : public Kelvo_VolumeTest
{
protected:
	void TearDown() override
	{
		m_axPlayers.clear();
		Kelvo_VolumeTest::TearDown();
	}
	static W::Bytes Record(const V_LookAtTrigger::LookAt& rxLookAt, bool bActive = true)
	{
		return W::Join({W::ActivatableHead(3, bActive), W::TriggerPart(4, {0, 1, 2, 3, 4}), V_LookAtTrigger::LookAtPart(rxLookAt)});
	}
	static LookAt* MakeServer(const V_LookAtTrigger::LookAt& rxLookAt, u32 uGuid = kuLookAtTriggerGuid)
	{
		MakeChunk(uGuid, 35, Record(rxLookAt), Tool_EntityChunkWriter::kuFlagNoClient);
		return Server<LookAt>(uGuid);
	}
	// The server's next frame runs an actor test.
	static void TestNow(LookAt& rxLookAt)
	{
		rxLookAt.m_fUpdateTimer = 0.0f;
		Frames(1);
	}
	void AddPlayers()
	{
		m_axPlayers.push_back(std::make_unique<TestPlayer>(1000));
		m_axPlayers.push_back(std::make_unique<TestPlayer>(1001));
	}

	std::vector<std::unique_ptr<TestPlayer>> m_axPlayers;
};
} // namespace

// The record as read (the pairs as given) and as written (the distances and cosines in order, the
// triggered and unused bits clear); a record of another version leaves the settings 0 but one
// viewer required. The first actor test falls within 0.2 s, from the seeded generator.
TEST_F(Kelvo_LookAtTriggers, TheRecordReadAndWrittenInOrder)
{
	V_LookAtTrigger::LookAt xRecord = Settings(3);
	xRecord.m_fMaxDistance = 2.0f;
	xRecord.m_fMinDistance = 8.0f;
	xRecord.m_fCosMaxAngle = 0.9f;
	xRecord.m_fCosMinAngle = 0.5f;
	xRecord.m_fScreenEdgeDeadzone = 0.1f;
	xRecord.m_fScreenCentreDeadzone = 0.2f;
	xRecord.m_fTime = 1.5f;
	xRecord.m_fInwardConeCosMaxAngle = 0.7f;
	xRecord.m_iSpecifiedPlayer = 1;
	xRecord.m_iNumberRequired = 2;
	xRecord.m_uFlags = 0xFC000123u;
	Kelvo_RandomGenerator xSeeded = Kelvo_Random::s_xSeededGenerator;
	LookAt* pxLookAt = MakeServer(xRecord);
	ASSERT_NE(pxLookAt, nullptr);
	EXPECT_EQ(pxLookAt->GetClassification(), 35);
	EXPECT_EQ(pxLookAt->m_fMaxDistance, 2.0f);
	EXPECT_EQ(pxLookAt->m_fCosMaxAngle, 0.9f);
	EXPECT_TRUE(pxLookAt->m_bUseScreenArea && pxLookAt->m_bUseLOS && pxLookAt->m_bResetTimeOnEarlyLookAway &&
				pxLookAt->m_bAdjustForFOV && pxLookAt->m_bTriggerOnNotLooking);
	EXPECT_FALSE(pxLookAt->m_bTriggered);
	EXPECT_EQ(pxLookAt->m_fTimeRemaining, 1.5f);
	EXPECT_EQ(pxLookAt->m_fUpdateTimer, 0.2f * xSeeded.NextUnit());
	EXPECT_EQ(pxLookAt->GetClientUpdateMode(), ClientUpdateList_UpdateMode_Always);

	V_LookAtTrigger::LookAt xOrdered = xRecord;
	std::swap(xOrdered.m_fMaxDistance, xOrdered.m_fMinDistance);
	std::swap(xOrdered.m_fCosMaxAngle, xOrdered.m_fCosMinAngle);
	xOrdered.m_uFlags = 0xF4000000u;
	EXPECT_EQ(Filled(*pxLookAt), Record(xOrdered));
	EXPECT_EQ(pxLookAt->GetChunkBufferSize(), Record(xOrdered).size());

	V_LookAtTrigger::LookAt xOther;
	xOther.m_iVersion = 3;
	LookAt* pxOther = MakeServer(xOther, kuLookAtTriggerGuid + 1);
	ASSERT_NE(pxOther, nullptr);
	V_LookAtTrigger::LookAt xZero;
	xZero.m_fMaxDistance = xZero.m_fCosMaxAngle = xZero.m_fCosMinAngle = xZero.m_fInwardConeCosMaxAngle = 0.0f;
	xZero.m_uTriggeringTypes = 0;
	xZero.m_xDirection = V3(0, 0, 0);
	EXPECT_EQ(Filled(*pxOther), Record(xZero)) << "settings 0, one viewer required";
}

// Which actors one test counts: above GUID 99999, with health, between the distances, within the
// angles, inside the cone and, with line of sight, seeing the point past the world; a viewer at the
// point itself has no direction, so its angle's cosine is 0. Counting viewers that do not look turns
// the answer over; actors do not count when the screen area is asked for.
TEST_F(Kelvo_LookAtTriggers, TheActorTest)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddWall(-5, 5, 5, 5, -3, 3);
	xWorld.AddFloor(30, 40, -10, 10, 0.0f);
	Test_StaticWorld xStatic;
	ASSERT_TRUE(xStatic.Load(xWorld));
	LookAt* pxLookAt = MakeServer(Settings(2));
	ASSERT_NE(pxLookAt, nullptr);
	const struct
	{
		const char* m_szCase;
		u32 m_uGuid;
		V3 m_xAt;
		f32 m_fHeading;
		f32 m_fHealth;
		std::function<void(LookAt&)> m_fnSet;
		s32 m_iCount;
	} axCases[] = {
		{"looking", 100000, V3(0, 0, 0), 0.0f, 1.0f, nullptr, 1},
		{"GUID 99999", 99999, V3(0, 0, 0), 0.0f, 1.0f, nullptr, 0},
		{"no health", 100000, V3(0, 0, 0), 0.0f, 0.0f, nullptr, 0},
		{"facing away", 100000, V3(0, 0, 0), kfTestPi, 1.0f, nullptr, 0},
		{"too far", 100000, V3(0, 0, -15), 0.0f, 1.0f, nullptr, 0},
		{"too near", 100000, V3(0, 0, 9.5f), 0.0f, 1.0f, nullptr, 0},
		{"at the point, angles about 0", 100000, V3(0, 0, 10), 0.0f, 1.0f,
		 [](LookAt& r) { r.m_fMinDistance = 0.0f, r.m_fCosMaxAngle = -0.1f, r.m_fCosMinAngle = 0.1f; }, 1},
		{"on the cone's axis", 100000, V3(0, 0, 0), 0.0f, 1.0f, [](LookAt& r) { r.m_fInwardConeCosMaxAngle = 0.99f; }, 1},
		{"off the cone's axis", 100000, V3(3, 0, 0), std::atan2(-3.0f, 10.0f), 1.0f,
		 [](LookAt& r) { r.m_fInwardConeCosMaxAngle = 0.99f; }, 0},
		{"counting those not looking", 100000, V3(0, 0, 0), kfTestPi, 1.0f, [](LookAt& r) { r.m_bTriggerOnNotLooking = true; }, 1},
		{"screen area asked", 100000, V3(0, 0, 0), 0.0f, 1.0f, [](LookAt& r) { r.m_bUseScreenArea = true; }, 0},
		{"line of sight, clear", 100000, V3(0, -4, 0), 0.0f, 1.0f, [](LookAt& r) { r.m_bUseLOS = true; r.m_xPosition = V3(0, -4, 10); }, 1},
		{"line of sight, through the wall", 100000, V3(0, 0, 0), 0.0f, 1.0f, [](LookAt& r) { r.m_bUseLOS = true; }, 0},
		{"line of sight, through the floor", 100000, V3(35, -2, 0), 0.0f, 1.0f,
		 [](LookAt& r) {
			 r.m_bUseLOS = true, r.m_xPosition = V3(35, 2, 0.1f), r.m_fCosMaxAngle = -1.0f;
		 },
		 0},
	};
	for (const auto& rxCase : axCases)
	{
		const V_LookAtTrigger::LookAt xDefault = Settings(2);
		pxLookAt->m_fMinDistance = xDefault.m_fMinDistance;
		pxLookAt->m_fCosMaxAngle = xDefault.m_fCosMaxAngle;
		pxLookAt->m_fCosMinAngle = xDefault.m_fCosMinAngle;
		pxLookAt->m_fInwardConeCosMaxAngle = 1.0f;
		pxLookAt->m_bTriggerOnNotLooking = pxLookAt->m_bUseScreenArea = pxLookAt->m_bUseLOS = false;
		pxLookAt->m_xPosition = xDefault.m_xPosition;
		if (rxCase.m_fnSet)
			rxCase.m_fnSet(*pxLookAt);
		{
			TestActor xActor(rxCase.m_uGuid, rxCase.m_xAt, rxCase.m_fHeading, rxCase.m_fHealth);
			TestNow(*pxLookAt);
		}
		EXPECT_EQ(pxLookAt->m_iNumberCurrentlyTriggering, rxCase.m_iCount) << rxCase.m_szCase;
	}
}

// Required 1 in no time: the trigger fires at the first test that counts a viewer and untriggers
// at the first that does not. Required 0 is met without viewers: it fires once the time has run out.
// The time keeps running down while the requirement holds, so after an untrigger by the count alone
// it fires again at once, unless the early look-away restores it.
TEST_F(Kelvo_LookAtTriggers, TimingOfFiringAndUntriggering)
{
	LookAt* pxLookAt = MakeServer(Settings(2));
	ASSERT_NE(pxLookAt, nullptr);
	pxLookAt->m_fUpdateTimer = 0.3f;
	auto xActor = std::make_unique<TestActor>(100000, V3(0, 0, 0), 0.0f);
	Frames(1);
	EXPECT_TRUE(Fired().empty()) << "no test yet";
	Frames(1);
	EXPECT_EQ(Fired(), From(kuLookAtTriggerGuid, {2}));
	xActor->m_xAt = V3(0, 0, -20);
	Frames(1);
	EXPECT_EQ(Fired(), From(kuLookAtTriggerGuid, {4}));

	V_LookAtTrigger::LookAt xNobody = Settings(2);
	xNobody.m_iNumberRequired = 0;
	xNobody.m_fTime = 0.5f;
	LookAt* pxNobody = MakeServer(xNobody, kuLookAtTriggerGuid + 1);
	ASSERT_NE(pxNobody, nullptr);
	Frames(1);
	EXPECT_TRUE(Fired().empty());
	Frames(1);
	EXPECT_EQ(Fired(), From(kuLookAtTriggerGuid + 1, {2}));
	Frames(3);
	EXPECT_TRUE(Fired().empty()) << "fires once";
	SendTo(4, kuLookAtTriggerGuid + 1);
	Fired();

	// A second viewer needed for 0.5 s: the time runs while both look and stays spent after one looks
	// away, so the trigger fires again at the next test that counts both.
	V_LookAtTrigger::LookAt xTwo = Settings(2);
	xTwo.m_iNumberRequired = 2;
	xTwo.m_fTime = 0.5f;
	LookAt* pxTwo = MakeServer(xTwo, kuLookAtTriggerGuid + 2);
	ASSERT_NE(pxTwo, nullptr);
	xActor->m_xAt = V3(0, 0, 0);
	TestActor xSecond(100001, V3(0, 0, 1), 0.0f);
	pxTwo->m_fUpdateTimer = 0.0f;
	pxLookAt->m_fUpdateTimer = 10.0f;
	Frames(2);
	EXPECT_EQ(Fired(), From(kuLookAtTriggerGuid + 2, {2}));
	xSecond.m_xAt = V3(0, 0, -20);
	pxTwo->m_fUpdateTimer = 0.0f;
	Frames(1);
	EXPECT_EQ(Fired(), From(kuLookAtTriggerGuid + 2, {4}));
	Frames(2);
	xSecond.m_xAt = V3(0, 0, 1);
	pxTwo->m_fUpdateTimer = 0.0f;
	Frames(1);
	EXPECT_EQ(Fired(), From(kuLookAtTriggerGuid + 2, {2})) << "the spent time is not restored";
	pxTwo->m_bResetTimeOnEarlyLookAway = true;
	xSecond.m_xAt = V3(0, 0, -20);
	pxTwo->m_fUpdateTimer = 0.0f;
	Frames(1);
	EXPECT_EQ(Fired(), From(kuLookAtTriggerGuid + 2, {4}));
	xSecond.m_xAt = V3(0, 0, 1);
	pxTwo->m_fUpdateTimer = 0.0f;
	Frames(1);
	EXPECT_TRUE(Fired().empty()) << "the time restored: 0.5 s to wait again";
	Frames(1);
	EXPECT_EQ(Fired(), From(kuLookAtTriggerGuid + 2, {2}));
}

// 93 answers with the settings in 121; 3 and 4 switch the trigger, its updates and its twin; 122
// adds a client's change (the sum wrapping, not overflowing); 90 goes out only when the players
// count. Payloads shorter than their records change nothing.
TEST_F(Kelvo_LookAtTriggers, MessagesAndShortPayloads)
{
	V_LookAtTrigger::LookAt xRecord = Settings(4);
	xRecord.m_iSpecifiedPlayer = 1;
	xRecord.m_uFlags = LookAt::kuFlagUseLOS | LookAt::kuFlagAdjustForFOV;
	MakeChunk(kuLookAtTriggerGuid, 35, Record(xRecord));
	LookAt* pxServer = Server<LookAt>(kuLookAtTriggerGuid);
	ClientLookAt* pxClient = Client<ClientLookAt>(kuLookAtTriggerGuid);
	ASSERT_TRUE(pxServer && pxClient);
	EXPECT_TRUE(pxClient->m_bReceivedCreateMessage) << "93 from the constructor, 121 answered at once";
	EXPECT_TRUE(pxClient->m_bActive);
	EXPECT_EQ(pxClient->m_fMaxDistance, 20.0f);
	EXPECT_EQ(pxClient->m_fFirstFloat, 0.9f);
	EXPECT_EQ(pxClient->m_fSecondFloat, 1.0f);
	EXPECT_TRUE(pxClient->m_bUseLOS && pxClient->m_bAdjustForFOV);
	EXPECT_FALSE(pxClient->m_bUseScreenArea || pxClient->m_bTriggerOnNotLooking);
	EXPECT_EQ(pxClient->m_iSpecifiedPlayer, 1);
	EXPECT_EQ(pxClient->m_xPosition, V3(0, 0, 10));
	EXPECT_EQ(pxClient->m_xDirection, V3(0, 0, -1));
	EXPECT_LT(pxClient->m_fUpdateTimer, 0.2f);
	for (const auto& [uTypes, iPlayer] : {std::pair<u32, s32>{1, -1}, {5, -1}, {2, -2}, {4, 1}})
	{
		pxServer->m_uTriggeringTypes = uTypes;
		EXPECT_TRUE(Deliver(*pxServer, 93));
		EXPECT_EQ(pxClient->m_iSpecifiedPlayer, iPlayer) << uTypes;
	}

	// 4 and 3: the flag, the updates, the twin through the client update.
	EXPECT_TRUE(Deliver(*pxServer, 4));
	EXPECT_FALSE(pxServer->IsActive());
	EXPECT_FALSE(Updates(*pxServer));
	pxServer->MakeClientUpdateMessage();
	EXPECT_FALSE(pxClient->m_bActive);
	EXPECT_TRUE(Deliver(*pxServer, 3));
	EXPECT_TRUE(Updates(*pxServer));
	EXPECT_EQ(Fired(), From(kuLookAtTriggerGuid, {1, 0}));
	pxServer->m_uTriggeringTypes = 2;
	pxServer->MakeClientUpdateMessage();
	EXPECT_FALSE(pxClient->m_bActive) << "no 90 when only actors count";
	pxServer->m_uTriggeringTypes = 5;
	pxServer->MakeClientUpdateMessage();
	EXPECT_TRUE(pxClient->m_bActive);

	// 122: the change summed; the sum wraps.
	EXPECT_TRUE(Deliver(*pxServer, 122, Words({1, 3})));
	EXPECT_TRUE(Deliver(*pxServer, 122, Words({3, 2})));
	EXPECT_EQ(pxServer->m_iClientNumberCurrentlyTriggering, 1);
	EXPECT_TRUE(Deliver(*pxServer, 122, Words({0x80000000u, 0x7FFFFFFFu})));
	EXPECT_EQ(pxServer->m_iClientNumberCurrentlyTriggering, 0);

	// Short payloads: 122 of 7 bytes, 90 of none, 121 of 63 bytes (the received flag and the timer
	// only).
	std::vector<u8> aucShort = Words({0, 5});
	aucShort.pop_back();
	EXPECT_TRUE(Deliver(*pxServer, 122, aucShort));
	EXPECT_EQ(pxServer->m_iClientNumberCurrentlyTriggering, 0);
	EXPECT_TRUE(Deliver(*pxClient, 90));
	EXPECT_TRUE(pxClient->m_bActive);
	EXPECT_TRUE(Deliver(*pxClient, 90, {0}));
	EXPECT_FALSE(pxClient->m_bActive);
	pxClient->m_bReceivedCreateMessage = false;
	pxClient->m_fUpdateTimer = 5.0f;
	EXPECT_TRUE(Deliver(*pxClient, 121, std::vector<u8>(63, 0xFF)));
	EXPECT_TRUE(pxClient->m_bReceivedCreateMessage);
	EXPECT_LT(pxClient->m_fUpdateTimer, 0.2f);
	EXPECT_EQ(pxClient->m_fMaxDistance, 20.0f) << "settings unchanged";
	EXPECT_FALSE(pxClient->m_bActive);
}

// A client twin with no server to answer asks at once and then every second; one made by the first
// client update of a server without a twin is answered at once.
TEST_F(Kelvo_LookAtTriggers, TheClientAsksUntilAnswered)
{
	auto* pxServerStandIn = new Kelvo_EntityTest_Server(kuLookAtTriggerGuid, 0x8036);
	int iAsked = 0;
	pxServerStandIn->m_fnOnMessage = [&](Kelvo_EntityTest_Server&, const Kelvo_Message* pxMsg) { iAsked += pxMsg->GetMsgID() == 93; };
	MakeChunk(kuLookAtTriggerGuid, 35, Record(Settings(1)), Tool_EntityChunkWriter::kuFlagNoServer);
	ClientLookAt* pxClient = Client<ClientLookAt>(kuLookAtTriggerGuid);
	ASSERT_NE(pxClient, nullptr);
	EXPECT_EQ(iAsked, 1);
	Frames(3);
	EXPECT_EQ(iAsked, 1);
	Frames(1);
	EXPECT_EQ(iAsked, 2) << "a second later";
	Frames(4);
	EXPECT_EQ(iAsked, 3);
	EXPECT_FALSE(pxClient->m_bReceivedCreateMessage);

	LookAt* pxServer = MakeServer(Settings(1), kuLookAtTriggerGuid + 1);
	ASSERT_NE(pxServer, nullptr);
	EXPECT_EQ(Client<ClientLookAt>(kuLookAtTriggerGuid + 1), nullptr);
	pxServer->MakeClientUpdateMessage();
	ClientLookAt* pxMade = Client<ClientLookAt>(kuLookAtTriggerGuid + 1);
	ASSERT_NE(pxMade, nullptr);
	EXPECT_TRUE(pxMade->m_bReceivedCreateMessage);
	EXPECT_TRUE(pxMade->m_bActive);
	EXPECT_EQ(pxMade->m_iSpecifiedPlayer, -1);
}

// The client's test of the cameras: the i-th player on camera i (only the specified player where one
// is), each camera's distance (scaled by its field of view where asked), angle or screen area, cone
// and sight; the current camera is put back, and a changed count goes to the server in 122.
TEST_F(Kelvo_LookAtTriggers, TheClientTestsThePlayersCameras)
{
	AddPlayers();
	V_LookAtTrigger::LookAt xRecord = Settings(1);
	MakeChunk(kuLookAtTriggerGuid, 35, Record(xRecord));
	LookAt* pxServer = Server<LookAt>(kuLookAtTriggerGuid);
	ClientLookAt* pxClient = Client<ClientLookAt>(kuLookAtTriggerGuid);
	ASSERT_TRUE(pxServer && pxClient);
	auto Test = [&] {
		pxClient->m_fUpdateTimer = 0.0f;
		pxServer->m_fUpdateTimer = 10.0f;
		Kelvo_Camera::SetCameraIndex(1);
		Frames(1);
		EXPECT_EQ(Kelvo_Camera::s_uCameraIndex, 1u) << "the current camera put back";
		return pxClient->m_iNumberCurrentlyTriggering;
	};
	PlaceCamera(0, V3(0, 0, 0), true);
	PlaceCamera(1, V3(0, 0, 0), true, kfTestPi);
	EXPECT_EQ(Test(), 1);
	EXPECT_EQ(pxServer->m_iClientNumberCurrentlyTriggering, 1) << "122 {0, 1}";
	PlaceCamera(1, V3(0, 0, 2), true);
	EXPECT_EQ(Test(), 2);
	EXPECT_EQ(pxServer->m_iClientNumberCurrentlyTriggering, 2);
	Kelvo_Camera::SetNumberOfCameras(1);
	EXPECT_EQ(Test(), 1) << "the second player has no camera";
	Kelvo_Camera::SetNumberOfCameras(2);

	// The specified player 1001 alone, on camera 1.
	pxClient->m_iSpecifiedPlayer = 1;
	PlaceCamera(1, V3(0, 0, 0), true, kfTestPi);
	EXPECT_EQ(Test(), 0);
	PlaceCamera(1, V3(0, 0, 2), true);
	EXPECT_EQ(Test(), 1);
	pxClient->m_iSpecifiedPlayer = -1;
	PlaceCamera(1, V3(0, 0, 0), true, kfTestPi);

	// 24 m away: beyond 20 m, within it scaled for a 60-degree view (20 / (2/3) = 30 m).
	PlaceCamera(0, V3(0, 0, -14), true);
	EXPECT_EQ(Test(), 0);
	pxClient->m_bAdjustForFOV = true;
	Kelvo_Camera::SetCameraIndex(0);
	Kelvo_Camera::SetHorizontalFieldOfView(kfTestPi / 3.0f, 1.0f);
	EXPECT_EQ(Test(), 1);
	pxClient->m_bAdjustForFOV = false;

	// The screen area: inside the edge margin and outside the centre dead zone; the point straight
	// ahead lies in the centre dead zone, and one behind the camera counts nowhere.
	pxClient->m_bUseScreenArea = true;
	pxClient->m_fFirstFloat = 0.2f;
	pxClient->m_fSecondFloat = 0.1f;
	PlaceCamera(0, V3(0, 0, 0), true);
	EXPECT_EQ(Test(), 0) << "in the centre dead zone";
	PlaceCamera(0, V3(1.5f, 0, 0), true);
	EXPECT_EQ(Test(), 1);
	PlaceCamera(0, V3(8, 0, 0), true);
	EXPECT_EQ(Test(), 0) << "past the edge margin";
	PlaceCamera(0, V3(1.5f, 0, 0), true, kfTestPi);
	EXPECT_EQ(Test(), 0) << "behind the camera";
	pxClient->m_bUseScreenArea = false;
	pxClient->m_fFirstFloat = 0.9f;
	pxClient->m_fSecondFloat = 1.0f;

	// Those not looking counted: camera 1 looks away.
	pxClient->m_bTriggerOnNotLooking = true;
	PlaceCamera(0, V3(0, 0, 0), true);
	EXPECT_EQ(Test(), 1);
	EXPECT_EQ(pxServer->m_iClientNumberCurrentlyTriggering, 1);

	// Inactive (by 90), it tests nothing and reports nothing.
	Deliver(*pxClient, 90, {0});
	PlaceCamera(1, V3(0, 0, 2), true);
	EXPECT_EQ(Test(), 1);
}
