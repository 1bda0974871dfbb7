// Teleporters, destinations and the teleport service: new values, records of every version through
// the factory and their refusals, messages 3, 4, 5 and 83 (short payloads), the entity teleport with
// the game's hook, message 136 on the clients and the players' teleport frame by frame.
#include "Tests/Kelvo/Independent/Entity/PhysicalObject/Kelvo_PhysicalObjectTest.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_Teleporter.h"
#include "Kelvo/Independent/Entity/Spawners/Kelvo_ServerEntity_TeleportDestination.h"
#include "Kelvo/Independent/Teleport/Kelvo_Teleport_System.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityChunkTest.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tools/Lib/Tool_SpawnerWriter.h"

namespace
{
typedef Tool_SpawnerWriter SpawnerWriter;
typedef Kelvo_ServerEntity_Teleporter Teleporter;
typedef Kelvo_ServerEntity_TeleportDestination Destination;
typedef Kelvo_Teleport_System Service;

// A physical object that keeps the orientations it is teleported with.
class Kelvo_TeleportTest_Object : public Kelvo_PhysicalObjectTest_Object
{
public:
	// Records the arguments before handing over to the base class, which still does the real move,
	// so GetPosition follows as usual. The two vectors grow together: index i in both belongs to
	// the same call.
	void TeleportTo(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, bool bInformClients) override
	{
		m_axPositions.push_back(xPosition);
		m_axOrientations.push_back(xOrientation);
		Kelvo_PhysicalObjectTest_Object::TeleportTo(xPosition, xOrientation, bInformClients);
	}
	// The size doubles as the number of teleports the object has received, which is how the tests
	// tell a move from a refusal.
	std::vector<Kelvo_Vector_3> m_axPositions;
	std::vector<Kelvo_Matrix_3x3> m_axOrientations;
};

// What the game's hook was asked, and whether it takes the GUIDs.
struct HookCall
{
	// The quaternion handed to the hook is not kept; a call is identified by its GUID and position
	// alone.
	u32 m_uGuid;
	Kelvo_Vector_3 m_xPosition;
};
// The hook is a free function without a context argument, so its record and its answer have to
// live at namespace scope. SetUp puts both back before a test starts.
std::vector<HookCall> g_axHookCalls_Teleport;
bool g_bHookTakes_Teleport = false;
// Returning true means the hook has dealt with the GUID and the service leaves the object alone;
// returning false lets the service move it itself. The call is recorded in both cases.
bool RecordingHook_Teleport(u32 uGuid, const Kelvo_Vector_3& xPosition, const Kelvo_Quat&)
{
	g_axHookCalls_Teleport.push_back({uGuid, xPosition});
	return g_bHookTakes_Teleport;
}

class Kelvo_Teleport : public Kelvo_PhysicalObjectTest
{
protected:
	void SetUp() override
	{
		Kelvo_PhysicalObjectTest::SetUp();
		Service::Initialise();
		// Without a hook the service moves objects itself. Tests that want the hook install it
		// when they reach that part.
		Service::s_pfnProjectTeleportServerEntity = nullptr;
		g_axHookCalls_Teleport.clear();
		g_bHookTakes_Teleport = false;
		// The time step that Service::Update sees. An eighth of a second divides the 0.5 and 0.25
		// second fades into four and two whole steps, and the frame table below depends on this
		// value.
		Kelvo_Timers::s_fGameTime = 0.125f;
	}
	// The service's state and hook pointer are static and outlive the fixture, so both are put
	// back before the base class is torn down.
	void TearDown() override
	{
		Service::s_pfnProjectTeleportServerEntity = nullptr;
		Service::Reset();
		Kelvo_PhysicalObjectTest::TearDown();
	}
	// The quaternion is given as x, y, z, w: {0, 0, 0, 1} is no turn. The version is fixed at 0,
	// so a test of another version has to call the factory itself.
	static Destination* MakeDestination(u32 uGuid, const f32 (&afPosition)[3], const f32 (&afQuat)[4])
	{
		return Kelvo_EntityChunkTest_Make<Destination>(uGuid, Destination::CLASSIFICATION,
													   SpawnerWriter::DestinationRecord(0, afPosition, afQuat));
	}
	static Teleporter* MakeTeleporter(u32 uGuid, const SpawnerWriter::Teleporter& rxRecord)
	{
		return Kelvo_EntityChunkTest_Make<Teleporter>(uGuid, Teleporter::CLASSIFICATION, SpawnerWriter::TeleporterRecord(rxRecord));
	}
	// In the flags, bit 31 is active and bit 30 asks for a fade, so 0xC0000000 is both, 0x80000000
	// is active without a fade and 0x40000000 is inactive. The two durations differ so that
	// swapping them would show. The destination count stays at the writer's default, so a test
	// that changes the list must set the count as well.
	static SpawnerWriter::Teleporter Active(u32 uDestination, u32 uFlags = 0xC0000000u)
	{
		SpawnerWriter::Teleporter x;
		x.m_uFlags = uFlags;
		x.m_fFadeOutDuration = 0.5f;
		x.m_fFadeInDuration = 0.25f;
		x.m_uFadeColour = 0x80102030u;
		x.m_auDestinations = {uDestination};
		return x;
	}
	static SpawnerWriter::Bytes Saved(const Kelvo_Entity_Server& rxEntity)
	{
		// The stream owns its buffer and dies with this function, so the bytes up to the write
		// position are copied out.
		Kelvo_Chunk_Memory_Stream xOut(64);
		rxEntity.WriteToChunkStream(xOut);
		return SpawnerWriter::Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
	}
	// Takes the fade-in before the fade-out, the reverse of the record's order.
	static void SendTeleportRequest(u32 uColour, f32 fFadeIn, f32 fFadeOut, bool bDestination)
	{
		Kelvo_Message_BeginPlayerTeleport xData;
		// Bit 0 says whether a destination is given. The position below is filled in regardless,
		// so a request without the bit checks that the mask decides and not the data.
		xData.m_uMask = bDestination ? 1u : 0u;
		xData.m_xPosition.Set(Kelvo_Vector_3(1.0f, 2.0f, 3.0f));
		xData.m_xOrientation.Set(Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f));
		xData.m_fFadeInDuration = fFadeIn;
		xData.m_fFadeOutDuration = fFadeOut;
		xData.m_uFadeColour = uColour;
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(136, sizeof(xData), 0, &xData);
		// The handler is called directly instead of through Kelvo_Network::Send, so the message
		// still belongs to this function and is destroyed here.
		EXPECT_TRUE(Service::HandleClientMessages(pxMsg));
		Kelvo_Network::DestroyMessage(pxMsg);
	}
};
} // namespace

// New teleporters are inactive and fade for a quarter second each way to opaque black, towards no
// destination; both classes are in their registries, send no client updates and are saved as streams.
TEST_F(Kelvo_Teleport, NewTeleportersAndDestinations)
{
	auto* pxTeleporter = Teleporter::Create(500);
	// The fade bit is set and the active bit clear.
	EXPECT_EQ(pxTeleporter->m_uFlags, 0x40000000u);
	EXPECT_EQ(pxTeleporter->m_fFadeOutDuration, 0.25f);
	EXPECT_EQ(pxTeleporter->m_fFadeInDuration, 0.25f);
	EXPECT_EQ(pxTeleporter->m_uFadeColour, 0xFF000000u);
	// 999 is the GUID that stands for no destination; looking it up finds nothing, as checked
	// below.
	EXPECT_EQ(pxTeleporter->m_auDestinationGuids[0], 999u);
	EXPECT_EQ(pxTeleporter->GetClassification(), 68);
	EXPECT_EQ(pxTeleporter->GetClientUpdateMode(), -1);
	EXPECT_EQ(pxTeleporter->GetChunkBufferSize(), 0u);
	EXPECT_FALSE(pxTeleporter->IsFilledFromChunkBuffer());
	EXPECT_TRUE(pxTeleporter->CanBeSavedToChunk());
	EXPECT_EQ(Teleporter::FindTeleporter(500), pxTeleporter);
	auto* pxDestination = Destination::Create(501);
	EXPECT_EQ(pxDestination->GetClassification(), 69);
	EXPECT_EQ(pxDestination->GetClientUpdateMode(), -1);
	EXPECT_EQ(Destination::FindDestination(501), pxDestination);
	EXPECT_EQ(Destination::FindDestination(999), nullptr);
	// Marking the destination as destroyed is enough to hide it from FindDestination.
	pxDestination->SetAsDestroyed();
	EXPECT_EQ(Destination::FindDestination(501), nullptr);

	// SetActive answers whether the state changed, not what it is now. Starting inactive, setting
	// false answers false, setting true answers true, repeating true answers false, and going back
	// to false answers true.
	const struct
	{
		bool m_bTo, m_bAnswer;
	} axSteps[] = {{false, false}, {true, true}, {true, false}, {false, true}};
	for (const auto& rxStep : axSteps)
	{
		EXPECT_EQ(pxTeleporter->SetActive(rxStep.m_bTo), rxStep.m_bAnswer);
		EXPECT_EQ(pxTeleporter->IsActive(), rxStep.m_bTo);
	}
	EXPECT_TRUE(Deliver(*pxTeleporter, 3));
	EXPECT_TRUE(pxTeleporter->IsActive());
	EXPECT_TRUE(Deliver(*pxTeleporter, 4));
	EXPECT_FALSE(pxTeleporter->IsActive());
	EXPECT_FALSE(Deliver(*pxTeleporter, 6));
	// Message 2 is passed on to the base handler, which marks the teleporter for destruction, so
	// it has to come last here.
	EXPECT_TRUE(Deliver(*pxTeleporter, 2)) << "the server entity's handler";
	EXPECT_TRUE(pxTeleporter->IsReadyToBeDestroyed());
}

// A teleporter record listing three destinations keeps the first (bytes pinned by hand); one listing
// none goes nowhere; an unknown version keeps the new values; the save is the version-0 record with
// one destination; a destination reads its place and turn.
TEST_F(Kelvo_Teleport, RecordsOfEveryVersion)
{
	SpawnerWriter::Teleporter xThree = Active(601);
	xThree.m_iCount = 3;
	xThree.m_auDestinations = {601, 602, 603};
	const SpawnerWriter::Bytes aucThree = SpawnerWriter::TeleporterRecord(xThree);
	// The words are version, flags, fade-out, fade-in, colour, count and then the GUIDs.
	// 0x3F000000 is 0.5 and 0x3E800000 is 0.25, which pins the fade-out as the first of the two.
	EXPECT_EQ(aucThree, Words({0, 0xC0000000u, 0x3F000000u, 0x3E800000u, 0x80102030u, 3, 601, 602, 603}));
	Teleporter* pxThree = MakeTeleporter(500, xThree);
	ASSERT_NE(pxThree, nullptr);
	EXPECT_EQ(pxThree->m_auDestinationGuids[0], 601u);
	EXPECT_EQ(pxThree->m_fFadeOutDuration, 0.5f);
	EXPECT_EQ(pxThree->m_fFadeInDuration, 0.25f);
	EXPECT_EQ(pxThree->m_uFadeColour, 0x80102030u);
	EXPECT_TRUE(pxThree->IsActive());
	// The count is written as 1, not the 3 that was read: the second and third GUIDs were dropped
	// on loading and do not come back in a save.
	EXPECT_EQ(Saved(*pxThree), Words({0, 0xC0000000u, 0x3F000000u, 0x3E800000u, 0x80102030u, 1, 601}));

	SpawnerWriter::Teleporter xNone = Active(601);
	xNone.m_iCount = 0;
	xNone.m_auDestinations = {};
	Teleporter* pxNone = MakeTeleporter(501, xNone);
	ASSERT_NE(pxNone, nullptr);
	EXPECT_EQ(pxNone->m_auDestinationGuids[0], 999u);

	SpawnerWriter::Teleporter xUnknown = Active(601);
	xUnknown.m_uVersion = 1;
	Teleporter* pxUnknown = MakeTeleporter(502, xUnknown);
	ASSERT_NE(pxUnknown, nullptr);
	// An unknown version is not a refusal: the teleporter exists, but the record's 0xC0000000 and
	// 601 were not taken.
	EXPECT_EQ(pxUnknown->m_uFlags, 0x40000000u);
	EXPECT_EQ(pxUnknown->m_auDestinationGuids[0], 999u);

	const SpawnerWriter::Bytes aucDestination = SpawnerWriter::DestinationRecord(0, {1.0f, 2.0f, -3.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
	EXPECT_EQ(aucDestination, Words({0, 0x3F800000u, 0x40000000u, 0xC0400000u, 0, 0, 0, 0x3F800000u}));
	Destination* pxDestination = MakeDestination(601, {1.0f, 2.0f, -3.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
	ASSERT_NE(pxDestination, nullptr);
	EXPECT_EQ(pxDestination->m_xPosition, Kelvo_Vector_3(1.0f, 2.0f, -3.0f));
	EXPECT_EQ(Saved(*pxDestination), aucDestination);
	// Built through the factory directly, because MakeDestination writes version 0.
	Destination* pxOther = Kelvo_EntityChunkTest_Make<Destination>(
		602, Destination::CLASSIFICATION, SpawnerWriter::DestinationRecord(1, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f, 1.0f}));
	ASSERT_NE(pxOther, nullptr);
	EXPECT_EQ(pxOther->m_xPosition, Kelvo_Vector_3(0.0f, 0.0f, 0.0f)) << "an unknown version reads nothing";
}

// Bad records are refused through the factory with a load-log line.
TEST_F(Kelvo_Teleport, BadRecordsAreRefused)
{
	SpawnerWriter::Teleporter xNegative = Active(601);
	xNegative.m_iCount = -1;
	SpawnerWriter::Teleporter xPastTheEnd = Active(601);
	// Two destinations are counted but one GUID is listed, so reading the second would run past
	// the end of the record.
	xPastTheEnd.m_iCount = 2;
	SpawnerWriter::Bytes aucTruncated = SpawnerWriter::TeleporterRecord(Active(601));
	// Cuts the last GUID in half, leaving the count intact.
	aucTruncated.resize(aucTruncated.size() - 2);
	SpawnerWriter::Bytes aucShortDestination = SpawnerWriter::DestinationRecord(0, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
	// A full destination is eight words, 32 bytes. Twenty bytes hold the version, the position and
	// one of the quaternion's four words.
	aucShortDestination.resize(20);
	const struct
	{
		const char* m_szCase;
		u16 m_usClassification;
		SpawnerWriter::Bytes m_aucRecord;
	} axCases[] = {{"negative count", 68, SpawnerWriter::TeleporterRecord(xNegative)},
				   {"count past the body", 68, SpawnerWriter::TeleporterRecord(xPastTheEnd)},
				   {"truncated teleporter", 68, aucTruncated},
				   {"truncated destination", 69, aucShortDestination}};
	u32 uGuid = 700;
	for (const auto& rxCase : axCases)
	{
		const Test_LogCapture xLog;
		// The table mixes classifications 68 and 69, so the common base class is asked for.
		EXPECT_EQ(Kelvo_EntityChunkTest_Make<Kelvo_Entity_Server>(uGuid, rxCase.m_usClassification, rxCase.m_aucRecord),
				  nullptr)
			<< rxCase.m_szCase;
		// An assertion that stops the test, because the next line indexes the first log line.
		ASSERT_EQ(xLog.Lines().size(), 1u) << rxCase.m_szCase;
		EXPECT_NE(xLog.Lines()[0].find("refused"), std::string::npos) << rxCase.m_szCase;
		EXPECT_EQ(Teleporter::FindTeleporter(uGuid), nullptr) << rxCase.m_szCase;
		++uGuid;
	}
}

// A trigger asks the clients for a players' teleport: the fade fields only with the fade flag, the
// destination only when it exists; an inactive teleporter handles the trigger and asks nothing.
TEST_F(Kelvo_Teleport, TriggersAskTheClientsForAPlayersTeleport)
{
	// 601 is the one destination made here; 602 in the table is missing on purpose.
	MakeDestination(601, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
	const struct
	{
		const char* m_szCase;
		u32 m_uFlags, m_uDestination;
		bool m_bAsked;
		u32 m_uColour;
		f32 m_fFadeIn, m_fFadeOut;
		bool m_bDestination;
		// The state waiting to be entered at the next Update. MAX_STATES means that none is
		// waiting.
		Service::State m_eNew;
	} axCases[] = {
		{"fade and destination", 0xC0000000u, 601, true, 0x80102030u, 0.25f, 0.5f, true, Service::FADE_OUT},
		{"no fade", 0x80000000u, 601, true, 0u, 0.0f, 0.0f, true, Service::TELEPORTING},
		{"missing destination", 0xC0000000u, 602, true, 0x80102030u, 0.25f, 0.5f, false, Service::FADE_OUT},
		{"inactive", 0x40000000u, 601, false, 0u, 0.0f, 0.0f, false, Service::MAX_STATES},
	};
	u32 uGuid = 500;
	for (const auto& rxCase : axCases)
	{
		// Drops the request left waiting by the previous case. The fields zeroed after it are
		// checked below, so a value carried over from an earlier case cannot pass for one set by
		// this trigger.
		Service::Reset();
		Service::s_uTargetFadeColour = 0;
		Service::s_fFadeInDuration = Service::s_fFadeOutDuration = 0.0f;
		Service::s_axTeleportedPlayerData[0].m_xPosition = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
		Teleporter* pxTeleporter = MakeTeleporter(uGuid++, Active(rxCase.m_uDestination, rxCase.m_uFlags));
		ASSERT_NE(pxTeleporter, nullptr);
		const int iLive = LiveMessages();
		EXPECT_TRUE(Deliver(*pxTeleporter, 5)) << rxCase.m_szCase;
		// The message that the trigger sends to the clients must be gone again once delivery
		// returns, so the live count is unchanged.
		EXPECT_EQ(LiveMessages(), iLive) << rxCase.m_szCase;
		EXPECT_EQ(Service::s_eNewState, rxCase.m_eNew) << rxCase.m_szCase;
		EXPECT_EQ(Service::s_uTargetFadeColour, rxCase.m_uColour) << rxCase.m_szCase;
		EXPECT_EQ(Service::s_fFadeInDuration, rxCase.m_fFadeIn) << rxCase.m_szCase;
		EXPECT_EQ(Service::s_fFadeOutDuration, rxCase.m_fFadeOut) << rxCase.m_szCase;
		// With the destination missing the request is still made and the fade still starts; the
		// service just has no place to move the players to.
		EXPECT_EQ(Service::s_bPlayerDestinationGiven, rxCase.m_bDestination) << rxCase.m_szCase;
		EXPECT_EQ(Service::s_axTeleportedPlayerData[0].m_xPosition,
				  rxCase.m_bDestination ? Kelvo_Vector_3(1.0f, 2.0f, 3.0f) : Kelvo_Vector_3(0.0f, 0.0f, 0.0f))
			<< rxCase.m_szCase;
		EXPECT_EQ(Service::s_axTeleportedPlayerData[0].m_uPlayerGuid, 999u) << rxCase.m_szCase;
	}
}

// Message 83 moves the named object to the destination with the quaternion's matrix and tells its
// twin (135); the game's hook goes first; an inactive teleporter, a missing destination or object, or
// a short payload move nothing and are handled.
TEST_F(Kelvo_Teleport, EntityTeleportsThroughTheService)
{
	// The sine and cosine of 45 degrees, half the turn's angle, as a quaternion needs.
	const f32 fHalf = 0.70710678f; // a quarter turn about y
	MakeDestination(601, {1.0f, 2.0f, 3.0f}, {0.0f, fHalf, 0.0f, fHalf});
	MakeDestination(602, {4.0f, 5.0f, 6.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
	auto* pxObject = new Kelvo_TeleportTest_Object;
	pxObject->GiveBody(KELVO_PHYSICS_OBJECT_TYPE(0));
	auto* pxTwin = MakeTwin(*pxObject);
	Teleporter* pxTeleporter = MakeTeleporter(500, Active(601));
	Teleporter* pxToIdentity = MakeTeleporter(501, Active(602));
	Teleporter* pxInactive = MakeTeleporter(502, Active(601, 0x40000000u));
	// No destination 609 is made, so this teleporter is active but its lookup fails.
	Teleporter* pxNowhere = MakeTeleporter(503, Active(609));
	ASSERT_TRUE(pxTeleporter && pxToIdentity && pxInactive && pxNowhere);
	const std::vector<u8> aucObject = Words({pxObject->GetGuid()});

	EXPECT_TRUE(Deliver(*pxInactive, 83, aucObject));
	EXPECT_TRUE(Deliver(*pxNowhere, 83, aucObject));
	// A GUID takes four bytes; three are given.
	EXPECT_TRUE(Deliver(*pxTeleporter, 83, {0, 0, 1})) << "a short payload counts as none";
	EXPECT_TRUE(Deliver(*pxTeleporter, 83, Words({4321})));
	EXPECT_TRUE(pxObject->m_axPositions.empty());

	EXPECT_TRUE(Deliver(*pxTeleporter, 83, aucObject));
	ASSERT_EQ(pxObject->m_axPositions.size(), 1u);
	EXPECT_EQ(pxObject->m_axPositions[0], Kelvo_Vector_3(1.0f, 2.0f, 3.0f));
	const Kelvo_Matrix_3x3& xTurn = pxObject->m_axOrientations[0];
	// With y = w = 0.7071, e11 = 1 - 2yy = 0, e13 = 2wy = 1 and e31 = -2wy = -1. The constant is
	// rounded, hence the tolerance.
	EXPECT_NEAR(xTurn.e11, 0.0f, 1e-6f);
	EXPECT_NEAR(xTurn.e13, 1.0f, 1e-6f);
	EXPECT_NEAR(xTurn.e22, 1.0f, 1e-6f);
	EXPECT_NEAR(xTurn.e31, -1.0f, 1e-6f);
	EXPECT_EQ(pxTwin->Count(135), 1);
	EXPECT_EQ(pxObject->GetPosition(), Kelvo_Vector_3(1.0f, 2.0f, 3.0f));

	EXPECT_TRUE(Deliver(*pxToIdentity, 83, aucObject));
	ASSERT_EQ(pxObject->m_axOrientations.size(), 2u);
	const f32 afIdentity[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
	const Kelvo_Matrix_3x3& xIdentity = pxObject->m_axOrientations[1];
	const f32 afGot[9] = {xIdentity.e11, xIdentity.e12, xIdentity.e13, xIdentity.e21, xIdentity.e22,
						  xIdentity.e23, xIdentity.e31, xIdentity.e32, xIdentity.e33};
	// Exact comparison works here because the products of 0 and 1 carry no rounding.
	for (int i = 0; i < 9; ++i)
		EXPECT_EQ(afGot[i], afIdentity[i]) << "element " << i;

	// Installed only now, so the moves above went through the service's own path.
	Service::s_pfnProjectTeleportServerEntity = RecordingHook_Teleport;
	g_bHookTakes_Teleport = true;
	EXPECT_TRUE(Deliver(*pxTeleporter, 83, aucObject));
	ASSERT_EQ(g_axHookCalls_Teleport.size(), 1u);
	EXPECT_EQ(g_axHookCalls_Teleport[0].m_uGuid, pxObject->GetGuid());
	EXPECT_EQ(g_axHookCalls_Teleport[0].m_xPosition, Kelvo_Vector_3(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(pxObject->m_axPositions.size(), 2u) << "the hook took it";
	g_bHookTakes_Teleport = false;
	// Calls the service with the destination's GUID directly, without a teleporter. The hook
	// declines, so its call count reaches 2 and the object is moved a third time.
	Service::TeleportEntity(pxObject->GetGuid(), 601);
	EXPECT_EQ(pxObject->m_axPositions.size(), 3u) << "the hook passed it on";
	Service::TeleportEntity(pxObject->GetGuid(), 999);
	EXPECT_EQ(g_axHookCalls_Teleport.size(), 2u) << "no destination: the hook is not asked";
}

// The clients' handler: 136 only; a short 136 is handled and changes nothing; a request while one
// runs is ignored.
TEST_F(Kelvo_Teleport, ClientMessagesAndBusyRequests)
{
	Kelvo_Message* pxOther = Kelvo_Network::CreateMessage(135, 0, 0, nullptr);
	EXPECT_FALSE(Service::HandleClientMessages(pxOther));
	Kelvo_Network::DestroyMessage(pxOther);
	Kelvo_Message* pxShort = Kelvo_Network::CreateMessage(136, 40, 0, nullptr);
	// Fills the payload with set bits, so that any field taken from it would show: the colour
	// would no longer be 0 and a state would be waiting.
	std::memset(pxShort->GetData(), 0xFF, 40);
	EXPECT_TRUE(Service::HandleClientMessages(pxShort));
	Kelvo_Network::DestroyMessage(pxShort);
	EXPECT_EQ(Service::s_eNewState, Service::MAX_STATES);
	EXPECT_EQ(Service::s_uTargetFadeColour, 0u);

	SendTeleportRequest(0xFF000000u, 0.25f, 0.25f, true);
	EXPECT_EQ(Service::s_eNewState, Service::FADE_OUT);
	// A request only sets the waiting state; Update makes it current, and from then on the service
	// is busy.
	Service::Update();
	EXPECT_EQ(Service::s_eCurrentState, Service::FADE_OUT);
	// This request differs from the running one in colour, durations and destination, so any part
	// of it being accepted would change the values checked next.
	SendTeleportRequest(0u, 0.0f, 0.0f, false);
	EXPECT_EQ(Service::s_uTargetFadeColour, 0xFF000000u) << "busy: ignored";
	EXPECT_TRUE(Service::s_bPlayerDestinationGiven);

	// A reset in the middle of a fade abandons it and puts the current colour back to opaque
	// black.
	Service::Reset();
	EXPECT_EQ(Service::s_eCurrentState, Service::UNUSED);
	EXPECT_EQ(Service::s_eNewState, Service::MAX_STATES);
	EXPECT_EQ(Service::s_uCurrentFadeColour, 0xFF000000u);
	EXPECT_EQ(Service::s_fTimeInState, 0.0f);
	EXPECT_EQ(Service::s_axTeleportedPlayerData[0].m_uPlayerGuid, 999u);
}

// The players' teleport frame by frame (1/8 s): the alpha rises over the half-second fade-out, the
// hook moves the four players, the alpha falls over the quarter-second fade-in and the service is
// idle again; without a fade-in it goes idle straight after moving; without a destination nobody moves.
TEST_F(Kelvo_Teleport, ThePlayersTeleportStepByStep)
{
	// The hook serves as a recorder of the moves here and answers false throughout.
	Service::s_pfnProjectTeleportServerEntity = RecordingHook_Teleport;
	SendTeleportRequest(0x80102030u, 0.25f, 0.5f, true);
	// The first Update enters the fade at alpha 0. Each later one adds 0x80 * 0.125 / 0.5 = 0x20,
	// so 0x80 is reached at frame 4 and the move comes at frame 5. The fade-in starts at full
	// alpha and loses 0x80 * 0.125 / 0.25 = 0x40 a frame. A finished state is left on the
	// following Update, and the colour's low 24 bits stay as they are.
	const struct
	{
		Service::State m_eState;
		u32 m_uColour;
		size_t m_uMoves;
	} axFrames[] = {
		{Service::FADE_OUT, 0x00102030u, 0},	{Service::FADE_OUT, 0x20102030u, 0}, {Service::FADE_OUT, 0x40102030u, 0},
		{Service::FADE_OUT, 0x60102030u, 0},	{Service::FADE_OUT, 0x80102030u, 0}, {Service::TELEPORTING, 0x80102030u, 4},
		{Service::FADE_IN, 0x80102030u, 4},		{Service::FADE_IN, 0x40102030u, 4},	 {Service::FADE_IN, 0x00102030u, 4},
		{Service::UNUSED, 0x00102030u, 4},
	};
	int iFrame = 0;
	for (const auto& rxFrame : axFrames)
	{
		Service::Update();
		EXPECT_EQ(Service::s_eCurrentState, rxFrame.m_eState) << "frame " << iFrame;
		EXPECT_EQ(Service::s_uCurrentFadeColour, rxFrame.m_uColour) << "frame " << iFrame;
		EXPECT_EQ(g_axHookCalls_Teleport.size(), rxFrame.m_uMoves) << "frame " << iFrame;
		++iFrame;
	}
	for (u32 i = 0; i < 4; ++i)
	{
		// The four players have consecutive GUIDs, 2020 to 2023, and are moved in that order to
		// the same position.
		EXPECT_EQ(g_axHookCalls_Teleport[i].m_uGuid, 2020u + i);
		EXPECT_EQ(g_axHookCalls_Teleport[i].m_xPosition, Kelvo_Vector_3(1.0f, 2.0f, 3.0f));
	}

	g_axHookCalls_Teleport.clear();
	// Accepted because the run above ended idle. A colour of 0 skips both fades although both
	// durations are set: the first Update moves the players and the second goes idle.
	SendTeleportRequest(0u, 0.25f, 0.5f, true);
	EXPECT_EQ(Service::s_eNewState, Service::TELEPORTING) << "no colour: no fade";
	Service::Update();
	EXPECT_EQ(g_axHookCalls_Teleport.size(), 4u);
	Service::Update();
	EXPECT_EQ(Service::s_eCurrentState, Service::UNUSED);

	g_axHookCalls_Teleport.clear();
	// The previous request had a destination, so this also checks that the flag is replaced and
	// not left over from it.
	SendTeleportRequest(0u, 0.0f, 0.0f, false);
	Service::Update();
	Service::Update();
	EXPECT_TRUE(g_axHookCalls_Teleport.empty());
	EXPECT_EQ(Service::s_eCurrentState, Service::UNUSED);
}
