// The movement system: its registry and initial moves, the frame's update, the move messages with their
// deferral and short payloads, the attractor cache and its queries, the end place of a table entry and
// the move names; and the move base: its start, animation, walk to a target, follow-ups, ends, pose and
// messages.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Movement_System.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_MoveClips.h"

namespace
{
typedef Vand_Movement_System System;
typedef Kelvo_Attractor_Compiled Attractor;

std::vector<std::string> g_axLog;

// A move that logs its calls ("name:Call") and answers as the test says.
class TestMove_MovementSystem : public Vand_Move
{
public:
	TestMove_MovementSystem(System* pxSystem, const char* szName, u32 uID = 0)
		: Vand_Move(pxSystem, uID ? uID : Kelvo_GetHashID(szName)), m_xName(szName)
	{
		++s_iLive;
	}
	~TestMove_MovementSystem() override { --s_iLive; }
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override
	{
		g_axLog.push_back(m_xName + ":ShouldStart" + (pxMsg ? "(msg)" : ""));
		return m_bShould;
	}
	bool Start(const Vand_Msg_Move_Start* pxMsg) override
	{
		g_axLog.push_back(m_xName + ":Start");
		return m_bStarts && Vand_Move::Start(pxMsg);
	}
	void Abort() override
	{
		g_axLog.push_back(m_xName + ":Abort");
		Vand_Move::Abort();
	}
	void Finish() override
	{
		g_axLog.push_back(m_xName + ":Finish");
		Vand_Move::Finish();
	}
	Vand_Move* Update() override
	{
		g_axLog.push_back(m_xName + ":Update");
		if (m_fnDuringUpdate)
			m_fnDuringUpdate();
		return m_bPlain ? Vand_Move::Update() : (m_bKeep ? this : nullptr);
	}
	bool CanBeAborted() const override { return m_bCanAbort; }
	u32 GetStartMsgSize() const override { return m_uStartSize ? m_uStartSize : Vand_Move::GetStartMsgSize(); }

	std::string m_xName;
	bool m_bShould = true, m_bStarts = true, m_bCanAbort = false;
	bool m_bPlain = true, m_bKeep = true; // m_bPlain: the base update; else stay (m_bKeep) or end
	u32 m_uStartSize = 0;
	std::function<void()> m_fnDuringUpdate;
	static inline int s_iLive = 0;
};

class Vand_MovementSystem : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		g_axLog.clear();
	}
	static std::vector<std::string> TakeLog()
	{
		std::vector<std::string> ax;
		ax.swap(g_axLog);
		return ax;
	}
};
} // namespace

// The registry keeps the first move of an ID, and the system deletes every move made against it, filed
// or not (checked by the live count); a second follow-up list replaces the first.
TEST_F(Vand_MovementSystem, RegistersTheFirstMoveOfAnIDAndDeletesEveryMove)
{
	{
		System xLone;
		EXPECT_EQ(xLone.GetOwnerGuid(), 999u);
		xLone.AddMove(nullptr);
		auto* pxFirst = new TestMove_MovementSystem(&xLone, "a");
		auto* pxTwin = new TestMove_MovementSystem(&xLone, "a");
		auto* pxOther = new TestMove_MovementSystem(&xLone, "b");
		EXPECT_EQ(xLone.GetMove(Kelvo_GetHashID("a")), pxFirst);
		EXPECT_EQ(xLone.GetMove(Kelvo_GetHashID("b")), pxOther);
		EXPECT_EQ(xLone.GetMove(Kelvo_GetHashID("c")), nullptr);
		pxFirst->SetNextMoves({pxTwin});
		pxFirst->SetNextMoves({pxOther, pxTwin});
		pxFirst->SetNextMoves({});
		ASSERT_EQ(pxFirst->GetNextMoveCount(), 2u) << "an empty list keeps the one there is";
		EXPECT_EQ(pxFirst->GetNextMove(0), pxOther);
		EXPECT_EQ(TestMove_MovementSystem::s_iLive, 3);
		// Without an owner nothing runs.
		xLone.Update();
		EXPECT_FALSE(xLone.HandleMessage(nullptr));
		EXPECT_TRUE(TakeLog().empty());
	}
	EXPECT_EQ(TestMove_MovementSystem::s_iLive, 0);

	Owner* pxOwner = MakeOwner(false);
	EXPECT_EQ(pxOwner->Moves().GetOwnerGuid(), kuOwner);
	new TestMove_MovementSystem(&pxOwner->Moves(), "c");
	delete pxOwner;
	EXPECT_EQ(TestMove_MovementSystem::s_iLive, 0);
}

// Idle frames offer the initial moves a start newest first; the chosen one starts, tells the server twin
// (a 36-byte 0x8034 from the movement system, guaranteed) and is current with no velocity. A failed start
// is aborted; a paused game or an owner that may not move starts nothing.
TEST_F(Vand_MovementSystem, StartsTheNewestWillingInitialMove)
{
	auto* pxTwin = new ServerTwin(kuOwner);
	Owner* pxOwner = MakeOwner(false);
	System& rxMoves = pxOwner->Moves();
	auto* pxOld = new TestMove_MovementSystem(&rxMoves, "old");
	auto* pxNew = new TestMove_MovementSystem(&rxMoves, "new");
	auto* pxShy = new TestMove_MovementSystem(&rxMoves, "shy");
	pxShy->m_bShould = false;
	rxMoves.AddInitialMove(pxOld);
	rxMoves.AddInitialMove(pxNew);
	rxMoves.AddInitialMove(pxShy);

	Vand_Game_Core::s_bRequestPause = true;
	rxMoves.Update();
	EXPECT_TRUE(TakeLog().empty()) << "paused";
	Vand_Game_Core::s_bRequestPause = false;
	pxOwner->m_bCanMove = false;
	rxMoves.Update();
	EXPECT_TRUE(TakeLog().empty()) << "moves not allowed";
	pxOwner->m_bCanMove = true;

	pxNew->m_bStarts = false;
	rxMoves.Update();
	EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shy:ShouldStart", "new:ShouldStart", "new:Start", "new:Abort"}));
	EXPECT_EQ(rxMoves.GetCurrentMove(), nullptr);
	EXPECT_TRUE(pxTwin->m_axSeen.empty());

	pxNew->m_bStarts = true;
	pxNew->m_bPlain = false;
	rxMoves.m_xMoveVelocity = Kelvo_Vector_3(1, 2, 3);
	rxMoves.Update();
	EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shy:ShouldStart", "new:ShouldStart", "new:Start"}));
	EXPECT_EQ(rxMoves.GetCurrentMove(), pxNew);
	EXPECT_TRUE(rxMoves.IsMoveInProgress());
	EXPECT_EQ(rxMoves.GetMoveVelocity().MagnitudeSquared(), 0.0f);
	ASSERT_EQ(pxTwin->m_axSeen.size(), 1u);
	const ServerTwin::Seen& rxStart = pxTwin->m_axSeen[0];
	EXPECT_EQ(rxStart.m_usID, Vand_Move::MSG_MOVE_START);
	EXPECT_EQ(rxStart.m_uFrom, kuOwner);
	EXPECT_TRUE(rxStart.m_bGuaranteed);
	std::vector<u8> aucExpected = StartPayload(Kelvo_GetHashID("new"), false, true);
	EXPECT_EQ(rxStart.m_aucPayload, aucExpected) << "from the movement system, not forced, zero direction and target";

	// A running move keeps updating while paused; an owner that may no longer move loses it.
	Vand_Game_Core::s_bRequestPause = true;
	rxMoves.Update();
	EXPECT_EQ(TakeLog(), std::vector<std::string>{"new:Update"});
	pxOwner->m_bCanMove = false;
	rxMoves.Update();
	EXPECT_EQ(TakeLog(), std::vector<std::string>{"new:Abort"});
	EXPECT_EQ(rxMoves.GetCurrentMove(), nullptr);
}

// Start and abort messages: each row starts from "run" current and sends one message; the log and the
// current move after it.
TEST_F(Vand_MovementSystem, StartAndAbortMessagesFollowTheirRules)
{
	Owner* pxOwner = MakeOwner(false);
	System& rxMoves = pxOwner->Moves();
	auto* pxRun = new TestMove_MovementSystem(&rxMoves, "run");
	auto* pxNext = new TestMove_MovementSystem(&rxMoves, "next");
	auto* pxShy = new TestMove_MovementSystem(&rxMoves, "shy");
	pxShy->m_bShould = false;
	auto* pxLong = new TestMove_MovementSystem(&rxMoves, "long");
	pxLong->m_uStartSize = 44;
	const u32 uRun = Kelvo_GetHashID("run"), uNext = Kelvo_GetHashID("next"), uShy = Kelvo_GetHashID("shy"),
			  uLong = Kelvo_GetHashID("long");
	const struct
	{
		const char* m_szWhat;
		u16 m_usID;
		std::vector<u8> m_aucPayload;
		bool m_bCanAbort, m_bCanMove;
		std::vector<std::string> m_axLog;
		Vand_Move* m_pxCurrent;
	} axCases[] = {
		{"not forced, refused", Vand_Move::MSG_MOVE_START, StartPayload(uNext), false, true, {"next:ShouldStart(msg)"}, pxRun},
		{"the current move agrees", Vand_Move::MSG_MOVE_START, StartPayload(uNext), true, true,
		 {"next:ShouldStart(msg)", "run:Abort", "next:Start"}, pxNext},
		{"forced", Vand_Move::MSG_MOVE_START, StartPayload(uNext, true), false, true,
		 {"next:ShouldStart(msg)", "run:Abort", "next:Start"}, pxNext},
		{"the move refuses", Vand_Move::MSG_MOVE_START, StartPayload(uShy, true), false, true, {"shy:ShouldStart(msg)"}, pxRun},
		{"the running move restarts", Vand_Move::MSG_MOVE_START, StartPayload(uRun, true), false, true,
		 {"run:ShouldStart(msg)", "run:Abort", "run:Start"}, pxRun},
		{"an unregistered move", Vand_Move::MSG_MOVE_START, StartPayload(0x1234, true), false, true, {"run:Abort"}, nullptr},
		{"the system's own start", Vand_Move::MSG_MOVE_START, StartPayload(uNext, true, true), true, true, {}, pxRun},
		{"the system's own abort", Vand_Move::MSG_MOVE_ABORT, {0x80, 0, 0, 0}, true, true, {}, pxRun},
		{"moves not allowed", Vand_Move::MSG_MOVE_START, StartPayload(uNext, true), true, false, {}, pxRun},
		{"abort", Vand_Move::MSG_MOVE_ABORT, {0, 0, 0, 0}, false, true, {"run:Abort"}, nullptr},
		// Payloads shorter than their records count as none.
		{"abort of 3 bytes", Vand_Move::MSG_MOVE_ABORT, {0, 0, 0}, false, true, {}, pxRun},
		{"start of 35 bytes", Vand_Move::MSG_MOVE_START, StartPayload(uNext, true, false, 35), false, true, {}, pxRun},
		{"start of 4 bytes", Vand_Move::MSG_MOVE_START, StartPayload(uNext, true, false, 4), false, true, {}, pxRun},
		{"start of 36 for a 44-byte move", Vand_Move::MSG_MOVE_START, StartPayload(uLong, true), false, true, {}, pxRun},
		{"start of 44 for a 44-byte move", Vand_Move::MSG_MOVE_START, StartPayload(uLong, true, false, 44), false, true,
		 {"long:ShouldStart(msg)", "run:Abort", "long:Start"}, pxLong},
	};
	for (const auto& rxCase : axCases)
	{
		rxMoves.m_pxCurrentMove = pxRun;
		pxRun->m_bCanAbort = rxCase.m_bCanAbort;
		pxOwner->m_bCanMove = rxCase.m_bCanMove;
		g_axLog.clear();
		EXPECT_TRUE(Send(*pxOwner, rxCase.m_usID, rxCase.m_aucPayload)) << rxCase.m_szWhat;
		EXPECT_EQ(g_axLog, rxCase.m_axLog) << rxCase.m_szWhat;
		EXPECT_EQ(rxMoves.GetCurrentMove(), rxCase.m_pxCurrent) << rxCase.m_szWhat;
	}
	EXPECT_EQ(pxNext->GetPrevMove(), pxRun) << "the move replaced";
	EXPECT_FALSE(Send(*pxOwner, 0x8036, StartPayload(uNext))) << "not a move message";

	// AbortCurrentMove asks the move unless forced; Reset aborts.
	rxMoves.m_pxCurrentMove = pxRun;
	pxRun->m_bCanAbort = false;
	EXPECT_FALSE(rxMoves.AbortCurrentMove(false));
	EXPECT_TRUE(rxMoves.AbortCurrentMove(true));
	EXPECT_FALSE(rxMoves.AbortCurrentMove(true));
	rxMoves.m_pxCurrentMove = pxRun;
	rxMoves.Reset();
	EXPECT_EQ(rxMoves.GetCurrentMove(), nullptr);
}

// Move messages sent from inside the current move's update wait for it; only the last is handled, with
// its own copy of the payload (the sender's buffer is reused before it is handled).
TEST_F(Vand_MovementSystem, MessagesDuringTheUpdateWaitAndOnlyTheLastCounts)
{
	Owner* pxOwner = MakeOwner(false);
	System& rxMoves = pxOwner->Moves();
	auto* pxRun = new TestMove_MovementSystem(&rxMoves, "run");
	pxRun->m_bPlain = false;
	auto* pxA = new TestMove_MovementSystem(&rxMoves, "a");
	auto* pxB = new TestMove_MovementSystem(&rxMoves, "b");
	pxRun->m_fnDuringUpdate = [pxOwner] {
		EXPECT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, StartPayload(Kelvo_GetHashID("a"), true)));
		EXPECT_TRUE(Send(*pxOwner, Vand_Move::MSG_MOVE_START, StartPayload(Kelvo_GetHashID("b"), true)));
		// Another message takes the layer's shared buffer and fills it.
		Kelvo_Message* pxOther = Kelvo_Network::CreateMessage(0x7001, 36, 0, nullptr);
		std::memset(pxOther->GetData(), 0xEE, 36);
		Kelvo_Network::DestroyMessage(pxOther);
	};
	rxMoves.m_pxCurrentMove = pxRun;
	rxMoves.Update();
	EXPECT_EQ(TakeLog(), (std::vector<std::string>{"run:Update", "b:ShouldStart(msg)", "run:Abort", "b:Start"}));
	EXPECT_EQ(rxMoves.GetCurrentMove(), pxB);
	EXPECT_EQ(rxMoves.m_pxPendingMoveMessage, nullptr);
	(void)pxA;
}


namespace
{
constexpr u32 kuTypeA = 0xA, kuTypeB = 0xB;
Vand_ClientEntity_Actor* g_pxSeenActor = nullptr;
bool OddIDs(const Attractor* pxAttractor)
{
	g_pxSeenActor = System::GetCallbackActor();
	return (pxAttractor->m_uID & 1) != 0;
}
// Larger IDs first.
int ByIDDescending(const void* pvA, const void* pvB)
{
	const u32 a = (*static_cast<const Attractor* const*>(pvA))->m_uID;
	const u32 b = (*static_cast<const Attractor* const*>(pvB))->m_uID;
	return a < b ? 1 : (a > b ? -1 : 0);
}
} // namespace

// Each frame the owner's body box, grown by 1, collects at most 16 enabled attractors in table order;
// a query moves its matches to the front (the first only without a comparer), sorts them with one, and
// tells the callbacks the querying actor only meanwhile.
TEST_F(Vand_MovementSystem, CachesSixteenAttractorsAndAnswersQueries)
{
	std::vector<Attractor> axTable;
	// IDs 1..20 near the origin, types alternating from B; one disabled, one far away.
	for (u32 i = 1; i <= 20; ++i)
		axTable.push_back(Tool_AttractorBuilder::Make(i, i % 2 ? kuTypeB : kuTypeA, Kelvo_Vector_3(0.05f * f32(i), 0, 0),
													  Kelvo_Vector_3(0.05f * f32(i), -2, 0), 0.25f));
	axTable.insert(axTable.begin(), Tool_AttractorBuilder::Make(50, kuTypeA, {0, 0, 0}, {0, -1, 0}, 0.25f, {}, 0));
	axTable.insert(axTable.begin(), Tool_AttractorBuilder::Make(51, kuTypeA, {0, 0, 40}, {0, -1, 40}, 0.25f));
	Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(axTable.data(), u32(axTable.size()));

	Owner* pxOwner = MakeOwner(false);
	pxOwner->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
	pxOwner->SetBBType(VAND_BB_TYPE_FAT_ADULT);
	ASSERT_NE(pxOwner->m_pxDynamicObject, nullptr);
	System& rxMoves = pxOwner->Moves();
	rxMoves.Update();
	ASSERT_EQ(rxMoves.GetNumCachedAttractors(), 16u);
	for (u32 i = 0; i < 16; ++i)
		EXPECT_EQ(rxMoves.GetCachedAttractor(i)->m_uID, i + 1) << "table order, the disabled and far ones left out";

	const Attractor** ppxFound = nullptr;
	u32 uCount = 99;
	EXPECT_TRUE(rxMoves.GetCachedAttractors(kuTypeA, nullptr, nullptr, &ppxFound, &uCount));
	ASSERT_EQ(uCount, 1u);
	EXPECT_EQ(ppxFound[0]->m_uID, 2u) << "the first match only";
	EXPECT_EQ(rxMoves.GetBestCachedAttractor(kuTypeB, nullptr, nullptr)->m_uID, 1u);

	g_pxSeenActor = nullptr;
	EXPECT_TRUE(rxMoves.GetCachedAttractors(kuTypeB, OddIDs, ByIDDescending, &ppxFound, &uCount));
	EXPECT_EQ(g_pxSeenActor, pxOwner);
	EXPECT_EQ(System::GetCallbackActor(), nullptr);
	std::vector<u32> auIDs;
	for (u32 i = 0; i < uCount; ++i)
		auIDs.push_back(ppxFound[i]->m_uID);
	EXPECT_EQ(auIDs, (std::vector<u32>{15, 13, 11, 9, 7, 5, 3, 1}));

	EXPECT_FALSE(rxMoves.GetCachedAttractors(0xC, nullptr, nullptr, &ppxFound, &uCount));
	EXPECT_EQ(uCount, 0u);
	EXPECT_EQ(ppxFound, &rxMoves.m_apxCachedAttractors[0]);
	EXPECT_EQ(rxMoves.GetBestCachedAttractor(0xC, nullptr, nullptr), nullptr);

	// Without a body the cache stays as it was.
	Kelvo_Physics_Object::Destroy(pxOwner->m_pxDynamicObject);
	pxOwner->m_pxDynamicObject = nullptr;
	Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(nullptr, 0);
	rxMoves.Update();
	EXPECT_EQ(rxMoves.GetNumCachedAttractors(), 16u);
	delete pxOwner;
}

// The end place of a table entry: the clip's root motion at the end time turned by the facing's rows;
// the start place past the table, without a clip, skin or root motion, or on a page without hashes.
TEST_F(Vand_MovementSystem, PredictsWhereATableEntryEnds)
{
	Owner* pxOwner = MakeOwner();
	const System& rxMoves = pxOwner->Moves();
	const Kelvo_Vector_3 xStart(1, 0, 1);
	const Kelvo_Matrix_3x3 xFacingX(0, 0, 1, 0, 1, 0, -1, 0, 0); // +Z turned to +X
	const struct
	{
		const char* m_szWhat;
		u32 m_uEntry;
		f32 m_fEndTime;
		u32 m_uPage;
		Kelvo_Vector_3 m_xEnd;
	} axCases[] = {
		{"walk to the end", kuEntryWalk, 1.0f, 0, {3, 0, 1}},
		{"walk half way", kuEntryWalk, 0.5f, 0, {2, 0, 1}},
		{"a clip without root motion", kuEntryIdle, 1.0f, 0, xStart},
		{"a turn", kuEntryTurn, 1.0f, 0, xStart},
		{"past the table (3507)", 8, 1.0f, 0, xStart},
		{"an unfilled entry", 5, 1.0f, 0, xStart},
		{"a page past the weapon states", kuEntryWalk, 1.0f, 1, xStart},
	};
	for (const auto& rxCase : axCases)
	{
		pxOwner->m_uCurrentAnimTablePage = rxCase.m_uPage;
		Kelvo_Vector_3 xEnd;
		rxMoves.GetAnimEndPosition(xEnd, rxCase.m_uEntry, xStart, xFacingX, rxCase.m_fEndTime);
		EXPECT_NEAR(xEnd.x, rxCase.m_xEnd.x, 1e-4f) << rxCase.m_szWhat;
		EXPECT_NEAR(xEnd.y, rxCase.m_xEnd.y, 1e-4f) << rxCase.m_szWhat;
		EXPECT_NEAR(xEnd.z, rxCase.m_xEnd.z, 1e-4f) << rxCase.m_szWhat;
	}
	// A second weapon state whose page holds no hashes.
	Kelvo_AnimTable* pxTable = const_cast<Kelvo_AnimTable*>(m_pxTable);
	pxTable->m_uNoOfWeaponStates = 2;
	pxOwner->m_uCurrentAnimTablePage = 1;
	Kelvo_Vector_3 xEnd;
	rxMoves.GetAnimEndPosition(xEnd, kuEntryWalk, xStart, xFacingX, 1.0f);
	EXPECT_EQ(xEnd.x, 1.0f);
	// No skin: the start place.
	Owner* pxBare = MakeOwner(false, kuOwner + 1);
	pxBare->Moves().GetAnimEndPosition(xEnd, kuEntryWalk, xStart, xFacingX, 1.0f);
	EXPECT_EQ(xEnd.x, 1.0f);
}

// The move names: a plain name hashes to its ID, the jump and pole moves, five ladder moves and the
// non-player characters' jump and ladder mount have IDs of their own, anything else is unknown.
TEST_F(Vand_MovementSystem, NamesMovesByTheirIDs)
{
	const struct
	{
		u32 m_uID;
		const char* m_szName;
	} axCases[] = {
		{Kelvo_GetHashID("Vand_Jorv_Move_Glide"), "Vand_Jorv_Move_Glide"},
		{Kelvo_GetHashID("Vand_Move_Use"), "Vand_Move_Use"},
		{Kelvo_GetHashID("Vand_NPC_Move_Stunned"), "Vand_NPC_Move_Stunned"},
		{Kelvo_GetHashID("Vand_Jorv_Move_Falling"), "Vand_Move_Falling"},
		{Kelvo_GetHashID("Vand_Jorv_Move_StartJump"), "Vand_Move_StartJump"},
		{Kelvo_GetHashID("Vand_Move_PoleRest"), "Vand_Move_Pole_Rest"},
		{Kelvo_GetHashID("Vand_Move_PoleExitBottom"), "Vand_Move_Pole_ExitBottom"},
		{0x21B9C33D, "Vand_Move_LadderEnter"},
		{0xFF811B02, "Vand_Move_LadderExitBottom"},
		{0xE4FED4B8, "Vand_NPC_Move_Jump"},
		{0xEA7A582C, "Vand_NPC_Move_LadderEnter"},
		{Kelvo_GetHashID("Vand_NPC_Move_Jump"), "Unknown move"},
		{Kelvo_GetHashID("Vand_NPC_Move_LadderEnter"), "Unknown move"},
		{Kelvo_GetHashID("Vand_Move_Falling"), "Unknown move"},
		{Kelvo_GetHashID("Vand_Move_LadderEnter"), "Unknown move"},
		{0, "Unknown move"},
	};
	for (const auto& rxCase : axCases)
		EXPECT_STREQ(System::GetMoveNameFromHash(rxCase.m_uID), rxCase.m_szName) << rxCase.m_szName;
	TestMove_MovementSystem xMove(nullptr, "x", 0x998287B5);
	EXPECT_STREQ(xMove.GetName(), "Vand_Move_LadderClimbUp");
}

namespace
{
const Kelvo_Matrix_3x3 kxIdentity(1, 0, 0, 0, 1, 0, 0, 0, 1);
const Kelvo_Matrix_3x3 kxFacingX(0, 0, 1, 0, 1, 0, -1, 0, 0); // a quarter turn about Y: +Z to +X
Kelvo_AnimationController_Animation* ControllerOf(const Vand_Move& rxMove, const Vand_ClientEntity_Actor& rxOwner)
{
	auto* const* ppx = rxOwner.GetModelAnimation()->m_xControllerAnimationContainer.GetDataByHash(
		rxMove.m_uControllerAnimationHash, false);
	return ppx ? *ppx : nullptr;
}
} // namespace

// A new move's values; a start without a target takes the start pose as its target (both arrival flags
// set), resets the timers, strips root motion from earlier animations and plays the move's animation
// with its flags; gravity goes off for the run and comes back on an abort.
TEST_F(Vand_MovementSystem, AMoveStartsFromItsDefaultsAndPlaysItsAnimation)
{
	Owner* pxOwner = MakeOwner();
	pxOwner->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
	ASSERT_NE(pxOwner->m_pxDynamicObject, nullptr);
	auto* pxMove = new TestMove_MovementSystem(&pxOwner->Moves(), "walker");
	EXPECT_EQ(pxMove->m_uAllMoveFlags, 0x51038000u);
	EXPECT_EQ(pxMove->m_uControllerGroupHash, Vand_ClientEntity_Actor::kuMovementAnimationGroup);
	EXPECT_EQ(pxMove->m_uAnimID, 0xFFFFFFFFu);
	EXPECT_EQ(pxMove->m_uAnimPriority, 16u);
	EXPECT_EQ(pxMove->m_fMovementTimer, 2.0f);
	EXPECT_EQ(pxMove->m_fAbortTimer, 10.0f);
	EXPECT_EQ(pxMove->m_fMovementSpeed, 4.0f);
	EXPECT_EQ(pxMove->m_xTargetOrient.w, 1.0f);

	// An earlier animation that fed root motion.
	Kelvo_AnimationController_Animation* pxEarlier = pxOwner->PlayAnim(kuEntryIdle, 0x01000005, 0.0f, false, 16, true, false,
																		 -1.0f, false, -1.0f, -1.0f, -1.0f, false);
	ASSERT_NE(pxEarlier, nullptr);
	pxOwner->Place({1, 0, 2}, kxFacingX);
	pxMove->m_uAnimID = kuEntryWalk;
	pxMove->SetMoveFlag(Vand_Move::kuIgnoreGravity, true);
	ASSERT_TRUE(pxMove->Start(nullptr));
	EXPECT_EQ(pxMove->m_uAllMoveFlags & Vand_Move::kuTargetFlags, Vand_Move::kuTargetFlags);
	EXPECT_EQ(pxMove->m_xTargetPosition.z, 2.0f);
	EXPECT_EQ(pxMove->m_fMovementTimer, 1.0f);
	EXPECT_EQ(pxMove->m_fAbortTimer, 5.0f);
	EXPECT_EQ(pxMove->GetPrevMove(), nullptr);
	EXPECT_FALSE(pxEarlier->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_MOVEMENT_OFFSET));
	Kelvo_AnimationController_Animation* pxWalk = ControllerOf(*pxMove, *pxOwner);
	ASSERT_NE(pxWalk, nullptr);
	EXPECT_TRUE(pxWalk->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY));
	EXPECT_FALSE(pxWalk->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_MOVEMENT_OFFSET));
	EXPECT_FALSE(pxWalk->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING));
	EXPECT_FALSE(pxOwner->m_pxDynamicObject->FeelsGravity());
	pxMove->Abort();
	EXPECT_TRUE(pxOwner->m_pxDynamicObject->FeelsGravity());
	EXPECT_EQ(pxMove->m_uAllMoveFlags & (Vand_Move::kuTargetFlags | Vand_Move::kuFinished), 0u) << "an abort does not finish";

	// What StartAnim plays: entry 0 unless it names a hash; nothing for no animation.
	const struct
	{
		u32 m_uAnimID;
		bool m_bActualHash, m_bLoop, m_bUseVelocity, m_bPlays;
	} axCases[] = {{0, false, false, true, true},	{0, true, false, true, false},
				   {0xFFFFFFFF, false, false, true, false}, {Kelvo_GetHashID("turn"), true, true, false, true},
				   {kuEntryWalk, false, true, false, true}};
	for (const auto& rxCase : axCases)
	{
		pxMove->m_uAnimID = rxCase.m_uAnimID;
		pxMove->SetMoveFlag(Vand_Move::kuUsingActualHashID, rxCase.m_bActualHash);
		pxMove->SetMoveFlag(Vand_Move::kuLoopAnim, rxCase.m_bLoop);
		pxMove->SetMoveFlag(Vand_Move::kuUseVelocity, rxCase.m_bUseVelocity);
		pxMove->m_uControllerAnimationHash = 0;
		pxMove->StartAnim();
		Kelvo_AnimationController_Animation* pxPlayed = ControllerOf(*pxMove, *pxOwner);
		ASSERT_EQ(pxPlayed != nullptr, rxCase.m_bPlays) << rxCase.m_uAnimID;
		if (!pxPlayed)
			continue;
		EXPECT_EQ(pxPlayed->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING), rxCase.m_bLoop);
		EXPECT_EQ(pxPlayed->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_MOVEMENT_OFFSET), !rxCase.m_bUseVelocity);
		EXPECT_EQ(pxPlayed->HasFlag(KELVO_ANIMATIONCONTROLLER_FLAG_VELOCITY), rxCase.m_bUseVelocity);
	}

	// Without an owner a move neither starts nor runs, and counts as finished.
	TestMove_MovementSystem xLone(nullptr, "lone");
	EXPECT_FALSE(xLone.Start(nullptr));
	EXPECT_EQ(xLone.Vand_Move::Update(), nullptr);
	EXPECT_TRUE(xLone.HasFinished());
}

// Walking to a target: the velocity slows within 1 unit; the arrival distance widens below 20 frames a
// second; a stalled walk gives up after 1 s below 0.1 units a second and any walk after 5 s; a move that
// publishes its place steps along the line, and a velocity move's turn never passes its target.
TEST_F(Vand_MovementSystem, AMoveWalksToItsTargetAndGivesUp)
{
	Owner* pxOwner = MakeOwner(false);
	auto* pxMove = new TestMove_MovementSystem(&pxOwner->Moves(), "walk");
	pxOwner->Place({0, 0, 0});
	pxMove->SetTargetPosAndOri({0, 0, 3}, kxFacingX);
	EXPECT_FALSE(pxMove->HasMoveFlag(Vand_Move::kuReachedTargetPos | Vand_Move::kuReachedTargetOri));
	ASSERT_TRUE(pxMove->Start(nullptr));
	const struct
	{
		f32 m_fZ, m_fSpeed;
	} axSpeeds[] = {{0.0f, 4.0f}, {2.0f, 4.0f}, {2.2f, 4.0f * 0.81f * 0.81f}, {2.5f, 4.0f * 0.51f * 0.51f}};
	for (const auto& rxCase : axSpeeds)
	{
		pxOwner->Place({0, 0, rxCase.m_fZ});
		Kelvo_Vector_3 v;
		pxMove->GetVelocity(v);
		EXPECT_NEAR(v.z, rxCase.m_fSpeed, 1e-5f) << rxCase.m_fZ;
		EXPECT_EQ(v.x, 0.0f);
	}

	// 0.00015 (squared) from the target: arrived at 10 frames a second, not at 20 or 60.
	const struct
	{
		f32 m_fRate;
		bool m_bArrived;
	} axRates[] = {{60.0f, false}, {20.0f, false}, {10.0f, true}};
	pxOwner->Place({0, 0, 3.0f - 0.012247449f});
	for (const auto& rxCase : axRates)
	{
		Kelvo_Timers::s_fSmoothedFrameRate = rxCase.m_fRate;
		EXPECT_EQ(pxMove->IsAtTargetPosition(), rxCase.m_bArrived) << rxCase.m_fRate;
	}
	Kelvo_Timers::s_fSmoothedFrameRate = 60.0f;

	// Stalled: the 5th quarter second aborts. Moving: the 21st.
	for (const bool bMoving : {false, true})
	{
		pxOwner->Place({0, 0, 0});
		pxOwner->SetRenderedVelocity(bMoving ? Kelvo_Vector_3(0, 0, 0.2f) : Kelvo_Vector_3(0, 0, 0.05f));
		pxMove->SetTargetPosAndOri({0, 0, 3}, kxIdentity);
		ASSERT_TRUE(pxMove->Start(nullptr));
		Kelvo_Timers::s_fGameTime = 0.25f;
		int iFrames = 0;
		while (pxMove->Vand_Move::Update() == pxMove && iFrames < 100)
			++iFrames;
		EXPECT_EQ(iFrames, bMoving ? 20 : 4);
		EXPECT_FALSE(pxMove->HasMoveFlag(Vand_Move::kuFinished));
	}

	// A place-publishing move walks 4 units a second along the line and turns in step; a velocity move
	// closes 6 dt of its turn, all of it on a long frame.
	pxOwner->Place({0, 0, 0});
	pxMove->SetMoveFlag(Vand_Move::kuUseVelocity, false);
	pxMove->SetTargetPosAndOri({0, 0, 3}, kxFacingX);
	ASSERT_TRUE(pxMove->Start(nullptr));
	pxMove->m_fLifetimeTimer = 0.375f;
	Kelvo_Vector_3 p;
	pxMove->GetPosition(p);
	EXPECT_NEAR(p.z, 1.5f, 1e-5f);
	Kelvo_Matrix_3x3 m;
	pxMove->GetOrient(m);
	EXPECT_NEAR(std::atan2(m.e13, m.e33), 0.5f * 1.5707963f, 1e-4f) << "half the distance, half the turn";
	pxMove->m_fLifetimeTimer = 2.0f;
	pxMove->GetPosition(p);
	EXPECT_NEAR(p.z, 3.0f, 1e-5f);
	pxMove->SetMoveFlag(Vand_Move::kuUseVelocity, true);
	const struct
	{
		f32 m_fStep, m_fHeading;
	} axTurns[] = {{0.05f, 0.3f * 1.5707963f}, {0.25f, 1.5707963f}, {0.5f, 1.5707963f}};
	for (const auto& rxCase : axTurns)
	{
		Kelvo_Timers::s_fGameTime = rxCase.m_fStep;
		pxMove->GetOrient(m);
		EXPECT_NEAR(std::atan2(m.e13, m.e33), rxCase.m_fHeading, 1e-4f) << rxCase.m_fStep;
	}
}

// Follow-ups: a finished move finishes once and hands over to the first willing follow-up (which takes
// it as the move it replaced); a holding move stays, still, until one is willing and is then aborted; a
// looping move that checks every frame is aborted, not finished, for a willing follow-up; a follow-up
// that fails to start is aborted and the owner idles.
TEST_F(Vand_MovementSystem, FollowUpsTakeOverFinishedHoldingAndLoopingMoves)
{
	Owner* pxOwner = MakeOwner();
	System& rxMoves = pxOwner->Moves();
	auto* pxMain = new TestMove_MovementSystem(&rxMoves, "main");
	auto* pxShy = new TestMove_MovementSystem(&rxMoves, "shy");
	auto* pxNext = new TestMove_MovementSystem(&rxMoves, "next");
	pxShy->m_bShould = false;
	pxNext->m_bShould = false;
	pxMain->SetNextMoves({pxShy, pxNext});
	Kelvo_Animation* pxModel = pxOwner->GetModelAnimation();

	// Holding: the walk plays out and the move stays, still, finishing once.
	pxMain->m_uAnimID = kuEntryWalk;
	pxMain->SetMoveFlag(Vand_Move::kuHoldAnimAtEnd, true);
	ASSERT_TRUE(pxMain->Start(nullptr));
	rxMoves.m_pxCurrentMove = pxMain;
	EXPECT_FALSE(pxMain->HasFinished());
	g_axLog.clear();
	EXPECT_EQ(pxMain->Vand_Move::Update(), pxMain);
	for (int i = 0; i < 6; ++i)
		pxModel->UpdateTimers(0.25f, true);
	ASSERT_TRUE(pxMain->HasFinished()) << ControllerOf(*pxMain, *pxOwner)->m_fParametricTimer;
	EXPECT_EQ(pxMain->Vand_Move::Update(), pxMain);
	EXPECT_EQ(pxMain->Vand_Move::Update(), pxMain);
	EXPECT_EQ(TakeLog(), (std::vector<std::string>{"main:Finish", "shy:ShouldStart", "next:ShouldStart", "shy:ShouldStart",
												   "next:ShouldStart"}));
	Kelvo_Vector_3 v(1, 1, 1);
	pxMain->GetVelocity(v);
	EXPECT_EQ(v.MagnitudeSquared(), 0.0f);
	pxNext->m_bShould = true;
	EXPECT_EQ(pxMain->Vand_Move::Update(), pxNext);
	EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shy:ShouldStart", "next:ShouldStart", "main:Abort", "next:Start"}));
	EXPECT_EQ(pxNext->GetPrevMove(), pxMain);

	// Looping and checking every frame: aborted for the willing follow-up; without one it stays.
	pxMain->SetMoveFlag(Vand_Move::kuHoldAnimAtEnd, false);
	pxMain->SetMoveFlag(Vand_Move::kuLoopAnim | Vand_Move::kuAlwaysCheckNextMoves, true);
	pxMain->m_uAnimID = kuEntryIdle;
	ASSERT_TRUE(pxMain->Start(nullptr));
	pxNext->m_bShould = false;
	g_axLog.clear();
	EXPECT_EQ(pxMain->Vand_Move::Update(), pxMain);
	pxNext->m_bShould = true;
	EXPECT_EQ(pxMain->Vand_Move::Update(), pxNext);
	EXPECT_EQ(TakeLog(), (std::vector<std::string>{"shy:ShouldStart", "next:ShouldStart", "shy:ShouldStart", "next:ShouldStart",
												   "main:Abort", "next:Start"}));

	// Finished without waiting for the animation; a follow-up that fails is aborted.
	pxMain->SetMoveFlag(Vand_Move::kuLoopAnim | Vand_Move::kuAlwaysCheckNextMoves | Vand_Move::kuWaitForAnim, false);
	ASSERT_TRUE(pxMain->Start(nullptr));
	pxNext->m_bStarts = false;
	g_axLog.clear();
	EXPECT_EQ(pxMain->Vand_Move::Update(), nullptr);
	EXPECT_EQ(TakeLog(), (std::vector<std::string>{"main:Finish", "shy:ShouldStart", "next:ShouldStart", "next:Start",
												   "next:Abort"}));
	pxNext->m_bShould = false;
	ASSERT_TRUE(pxMain->Start(nullptr));
	EXPECT_EQ(pxMain->Vand_Move::Update(), nullptr);
	EXPECT_TRUE(pxMain->HasMoveFlag(Vand_Move::kuFinished));
}

// Ends: a character's abort (the client player list) tells its server twin (0x8035, 4 bytes, from the
// movement system), an NPC's, a local player GUID's or a dying character's does not; finishing a player's move
// with the heading flag stops its walk at its heading; the ignored polygons saved before the first change
// come back.
TEST_F(Vand_MovementSystem, EndsTellPlayersAndRestoreTheBody)
{
	constexpr u32 kuPlayer = 2000;
	auto* pxTwin = new ServerTwin(kuPlayer);
	auto* pxNpcTwin = new ServerTwin(kuOwner);
	auto* pxPlayer = new Vand_ClientEntity_Player(kuPlayer, VAND_CHARACTER_TYPE_TOVIK);
	pxPlayer->m_pxMovementSystem = new System(pxPlayer);
	auto* pxMove = new TestMove_MovementSystem(pxPlayer->m_pxMovementSystem, "p");
	pxMove->Abort();
	ASSERT_EQ(pxTwin->m_axSeen.size(), 1u);
	EXPECT_EQ(pxTwin->m_axSeen[0].m_usID, Vand_Move::MSG_MOVE_ABORT);
	EXPECT_EQ(pxTwin->m_axSeen[0].m_uFrom, kuPlayer);
	EXPECT_TRUE(pxTwin->m_axSeen[0].m_bGuaranteed);
	EXPECT_EQ(pxTwin->m_axSeen[0].m_aucPayload, (std::vector<u8>{0x80, 0, 0, 0}));

	pxPlayer->m_fOrientY = 1.25f;
	pxPlayer->m_fControlSpeed = 0.7f;
	pxPlayer->m_fControlOrientY = -2.0f;
	pxMove->Finish();
	EXPECT_EQ(pxPlayer->m_fControlSpeed, 0.7f) << "without the heading flag";
	pxMove->SetMoveFlag(Vand_Move::kuSetYOrientOnFinish, true);
	pxMove->Finish();
	EXPECT_EQ(pxPlayer->m_fControlSpeed, 0.0f);
	EXPECT_EQ(pxPlayer->m_fControlOrientY, 1.25f);

	Owner* pxNpc = MakeOwner(false);
	pxNpc->m_pxDynamicObject = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
	auto* pxNpcMove = new TestMove_MovementSystem(&pxNpc->Moves(), "n");
	const u16 usBefore = pxNpc->m_pxDynamicObject->GetFlagsOfPolysToIgnore();
	pxNpcMove->SetOwnerPolysToIgnore(0x0F0F);
	pxNpcMove->SetOwnerPolysToIgnore(0x00F0);
	EXPECT_EQ(pxNpc->m_pxDynamicObject->GetFlagsOfPolysToIgnore(), 0x00F0);
	pxNpcMove->Abort();
	EXPECT_EQ(pxNpc->m_pxDynamicObject->GetFlagsOfPolysToIgnore(), usBefore);
	EXPECT_FALSE(pxNpcMove->HasMoveFlag(Vand_Move::kuChangedPolysToIgnore));
	EXPECT_TRUE(pxNpcTwin->m_axSeen.empty()) << "an NPC's abort sends nothing";

	// Only the character list counts: an actor carrying a local player's GUID (1000, a live local player)
	// is no character, and a character marked for destruction is passed over.
	auto* pxLocalTwin = new ServerTwin(1000);
	const std::unique_ptr<Vand_Player> pxLocal = std::make_unique<Vand_Player>(1000);
	Owner* pxLocalGuid = MakeOwner(false, 1000);
	(new TestMove_MovementSystem(&pxLocalGuid->Moves(), "l"))->Abort();
	EXPECT_TRUE(pxLocalTwin->m_axSeen.empty()) << "a local player's GUID is no character";
	pxPlayer->SetAsDestroyed();
	pxMove->Abort();
	EXPECT_EQ(pxTwin->m_axSeen.size(), 1u) << "a character on its way out sends nothing";
}
