// The attractor move base: the attractor it takes at its start (pending or from the message), the
// player's camera lock, its start message, its end when the attractor goes, and how it holds the actor's
// root or marker on the attractor's axis and faces it away from the normal.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_Compiled.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"
#include "Tests/Support/Test_HierarchyLoad.h"
#include "Tools/Lib/Tool_AttractorBuilder.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchySamples.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"

namespace
{
typedef Vand_Move_Attractor ClimbMove;
typedef Kelvo_Vector_3 V;
constexpr u32 kuMoveAttractorLadder = 7, kuOff = 8;
constexpr u32 kuHandler = 0xABCD0001;

void ExpectNear_MoveAttractor(const V& a, const V& b, const char* szWhat)
{
	EXPECT_NEAR(a.x, b.x, 1e-4f) << szWhat;
	EXPECT_NEAR(a.y, b.y, 1e-4f) << szWhat;
	EXPECT_NEAR(a.z, b.z, 1e-4f) << szWhat;
}

class Vand_MoveAttractor : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		// The test ladder from (0, 0, 2) up to (0, -4, 2), facing (0, 0, -1); a disabled one.
		m_axTable = {Tool_AttractorBuilder::Ladder(kuMoveAttractorLadder), Tool_AttractorBuilder::Make(kuOff, 1, {5, 0, 0}, {5, -1, 0}, 0.5f, {}, 0)};
		Kelvo_Attractor_System::s_pxInstance->SetCompiledAttractors(m_axTable.data(), u32(m_axTable.size()));
	}
	static std::vector<u8> AttractorStart(u32 uMoveID, u32 uAttractor, u32 uSize = 44)
	{
		std::vector<u8> auc = StartPayload(uMoveID, true, false, 44);
		const u32 auWords[2] = {kuHandler, uAttractor};
		for (u32 w = 0; w < 2; ++w)
			for (u32 b = 0; b < 4; ++b)
				auc[36 + 4 * w + b] = u8(auWords[w] >> (24 - 8 * b));
		auc.resize(uSize);
		return auc;
	}
	std::vector<Kelvo_Attractor_Compiled> m_axTable;
};
} // namespace

// A local start takes the pending attractor and consumes it, so a second start has none and is finished
// at once; a start message brings its own. A player's camera is locked behind it from the start until the
// finish or abort; the start message carries the attractor in 44 bytes, and a shorter one starts nothing.
TEST_F(Vand_MoveAttractor, TakesItsAttractorAtTheStartAndLocksAPlayersCamera)
{
	constexpr u32 kuPlayer = 2000;
	auto* pxTwin = new ServerTwin(kuPlayer);
	auto* pxPlayer = new Vand_ClientEntity_Player(kuPlayer, VAND_CHARACTER_TYPE_TOVIK);
	pxPlayer->m_bClientControlsShapeSkinAndAnim = true;
	pxPlayer->m_pxMovementSystem = new System(pxPlayer);
	pxPlayer->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
	pxPlayer->m_pxAnimTable = m_pxTable;
	auto* pxMove = new ClimbMove(pxPlayer->m_pxMovementSystem, Kelvo_GetHashID("Test_Climb"));
	EXPECT_EQ(pxMove->m_uAnimID, 0u);
	EXPECT_EQ(pxMove->m_uAttractorID, ClimbMove::kuNoAttractorID);
	pxMove->SetAttractorMoveFlag(ClimbMove::kuLockCameraBehindPlayer, true);

	EXPECT_EQ(pxMove->GetPendingAttractor(), nullptr);
	pxMove->SetPendingAttractor(kuMoveAttractorLadder);
	ASSERT_NE(pxMove->GetPendingAttractor(), nullptr);
	ASSERT_TRUE(pxMove->Start(nullptr));
	EXPECT_EQ(pxMove->m_uAttractorID, kuMoveAttractorLadder);
	EXPECT_EQ(pxMove->m_uPendingAttractorID, ClimbMove::kuNoAttractorID);
	EXPECT_TRUE(pxPlayer->GetLockCameraBehind());
	EXPECT_FALSE(pxMove->HasFinished()) << "on an enabled attractor, waiting for its animation";
	pxMove->SendStartMsg();
	ASSERT_EQ(pxTwin->m_axSeen.size(), 1u);
	EXPECT_EQ(pxTwin->m_axSeen[0].m_usID, Vand_Move::MSG_MOVE_START);
	EXPECT_TRUE(pxTwin->m_axSeen[0].m_bGuaranteed);
	std::vector<u8> aucExpected = AttractorStart(Kelvo_GetHashID("Test_Climb"), kuMoveAttractorLadder);
	aucExpected[0] = 0x80; // from the movement system
	aucExpected[8] = 0;	   // not forced
	aucExpected[36] = aucExpected[37] = aucExpected[38] = aucExpected[39] = 0; // no handler yet
	EXPECT_EQ(pxTwin->m_axSeen[0].m_aucPayload, aucExpected);
	// The attractor switched off by message 140 ends the move at once.
	m_axTable[0].m_uFlags = 0;
	EXPECT_TRUE(pxMove->HasFinished());
	m_axTable[0].m_uFlags = Kelvo_Attractor_Data::kuFlagEnabled;
	pxMove->Finish();
	EXPECT_FALSE(pxPlayer->GetLockCameraBehind());

	ASSERT_TRUE(pxMove->Start(nullptr)) << "the start never fails for want of an attractor";
	EXPECT_EQ(pxMove->GetAttractor(), nullptr) << "the pending attractor was used up";
	EXPECT_TRUE(pxMove->HasFinished());
	EXPECT_TRUE(pxPlayer->GetLockCameraBehind());
	pxMove->Abort();
	EXPECT_FALSE(pxPlayer->GetLockCameraBehind());

	// By message: its attractor and handler; a pending one is dropped. 40 bytes start nothing.
	pxMove->SetPendingAttractor(kuOff);
	EXPECT_TRUE(Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, AttractorStart(Kelvo_GetHashID("Test_Climb"), kuMoveAttractorLadder, 40)));
	EXPECT_EQ(pxPlayer->m_pxMovementSystem->GetCurrentMove(), nullptr);
	EXPECT_TRUE(Deliver(*pxPlayer, Vand_Move::MSG_MOVE_START, AttractorStart(Kelvo_GetHashID("Test_Climb"), kuMoveAttractorLadder)));
	EXPECT_EQ(pxPlayer->m_pxMovementSystem->GetCurrentMove(), pxMove);
	EXPECT_EQ(pxMove->m_uAttractorID, kuMoveAttractorLadder);
	EXPECT_EQ(pxMove->m_uAttractorHandlerHash, kuHandler);
	EXPECT_EQ(pxMove->m_uPendingAttractorID, ClimbMove::kuNoAttractorID);
	pxMove->SetPendingAttractor(kuOff);
	ASSERT_TRUE(pxMove->Start(nullptr));
	EXPECT_TRUE(pxMove->HasFinished()) << "a disabled attractor";
}

// The position puts the root on the ladder's axis and never past its ends; the velocity
// pulls the root back toward the axis's line, ends or not; the facing is opposite the normal. Without an
// attractor the base answers stand.
TEST_F(Vand_MoveAttractor, HoldsTheRootOnTheAxis)
{
	Owner* pxOwner = MakeOwner();
	const Kelvo_Matrix_3x3 xFacingX = [] {
		Kelvo_Matrix_3x3 m;
		Kelvo_Euler_3(0.0f, 1.5707963f, 0.0f).ToMatrix(m);
		return m;
	}();
	auto* pxMove = new ClimbMove(&pxOwner->Moves(), Kelvo_GetHashID("Test_Climb"));
	pxMove->SetAttractorMoveFlag(ClimbMove::kuCorrectToAttractorLine | ClimbMove::kuOrientationOppositeAttractor, true);
	V p, v;
	Kelvo_Matrix_3x3 m;

	// No attractor: the base answers.
	pxOwner->Place(V(0.5f, -1.0f, 1.0f), xFacingX);
	ASSERT_TRUE(pxMove->Start(nullptr));
	pxMove->GetPosition(p);
	ExpectNear_MoveAttractor(p, V(0.5f, -1.0f, 1.0f), "no attractor");
	pxMove->GetOrient(m);
	EXPECT_NEAR(m.Heading(), 1.5707963f, 1e-4f);
	V xAligned(9, 9, 9);
	pxMove->AlignMarkerWithAttractor(0, m, p, xAligned);
	ExpectNear_MoveAttractor(xAligned, V(9, 9, 9), "left alone");

	const struct
	{
		V m_xAt;
		u32 m_uMarker;
		V m_xPosition; // where the owner is put
		V m_xVelocity; // the correction alone (the base velocity is zero at the start pose)
	} axCases[] = {
		{{0.5f, -1.0f, 1.0f}, 0, {0.0f, -1.0f, 2.0f}, {-0.5f, 0.0f, 1.0f}},
		{{0.0f, -6.0f, 2.5f}, 0, {0.0f, -4.0f, 2.0f}, {0.0f, 0.0f, -0.5f}}, // beyond the top: clamped, pulled level
	};
	for (const auto& rxCase : axCases)
	{
		pxOwner->Place(rxCase.m_xAt);
		pxMove->m_uOffsetMarkerID = rxCase.m_uMarker;
		pxMove->SetPendingAttractor(kuMoveAttractorLadder);
		ASSERT_TRUE(pxMove->Start(nullptr));
		pxMove->GetOrient(m);
		ExpectNear_MoveAttractor(m.GetColumn3(), V(0.0f, 0.0f, 1.0f), "facing away from the normal");
		pxMove->GetPosition(p);
		ExpectNear_MoveAttractor(p, rxCase.m_xPosition, "position");
		pxMove->GetVelocity(v);
		ExpectNear_MoveAttractor(v, rxCase.m_xVelocity, "velocity");
	}

	pxMove->AlignMarkerWithAttractor(0, xFacingX, V(0.5f, -6.0f, 2.0f), xAligned);
	ExpectNear_MoveAttractor(xAligned, V(0.0f, -4.0f, 2.0f), "aligned root, clamped");
	// Without the flags the base orientation and position stand.
	pxMove->SetAttractorMoveFlag(ClimbMove::kuCorrectToAttractorLine | ClimbMove::kuOrientationOppositeAttractor, false);
	pxOwner->Place(V(0.5f, -1.0f, 1.0f), xFacingX);
	pxMove->SetPendingAttractor(kuMoveAttractorLadder);
	ASSERT_TRUE(pxMove->Start(nullptr));
	pxMove->GetPosition(p);
	ExpectNear_MoveAttractor(p, V(0.5f, -1.0f, 1.0f), "uncorrected");
	pxMove->GetOrient(m);
	EXPECT_NEAR(m.Heading(), 1.5707963f, 1e-4f);
}

// With a marker named, the marker (a grip half a unit in front of the root and one unit up), not the
// root, is put on the axis, turned with the move's orientation and never past the axis's ends; the
// velocity pulls the drawn marker back to the unclamped line.
TEST_F(Vand_MoveAttractor, HoldsTheMarkerOnTheAxis)
{
	constexpr const char* kszSkin = "rig_grip";
	Test_HierarchyLoad xLoad;
	{
		Tool_ChunkWriter xFile;
		Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::RigSkin(kszSkin));
		Tool_HierarchyWriter::Marker xGrip;
		xGrip.m_xName = "grip";
		xGrip.m_xPosition = V(0.0f, -1.0f, 0.5f);
		Tool_HierarchyWriter::WriteMarkerPoints(xFile, kszSkin, {xGrip});
		xLoad.Load(xFile);
	}
	Owner* pxOwner = MakeOwner(false);
	pxOwner->SetSkin(Kelvo_GetHashID(kszSkin));
	Kelvo_Animation* pxModel = pxOwner->GetModelAnimation();
	ASSERT_NE(pxModel, nullptr);
	// The marker is read from the pose (and at the place) the last drawing left: there is none before it.
	V xNone;
	EXPECT_FALSE(pxModel->GetMarkerLocationFromHash(Kelvo_GetHashID("grip"), &xNone, nullptr, true));
	const auto Draw = [&] {
		pxModel->UpdateTimers(-1.0f, false);
		pxModel->Render(pxOwner->GetCurrentPosition(), pxOwner->GetCurrentOrientation(),
						Kelvo_Hierarchy_System::kuRenderFlagUpdateBonesUnseen | Kelvo_Hierarchy_System::kuRenderFlagBonesOnly);
	};
	const auto DrawnGrip = [&] {
		V xGrip(99, 99, 99);
		EXPECT_TRUE(pxModel->GetMarkerLocationFromHash(Kelvo_GetHashID("grip"), &xGrip, nullptr, true));
		return xGrip;
	};

	auto* pxMove = new ClimbMove(&pxOwner->Moves(), Kelvo_GetHashID("Test_Climb"));
	pxMove->SetAttractorMoveFlag(ClimbMove::kuCorrectToAttractorLine, true);
	pxMove->m_uOffsetMarkerID = Kelvo_GetHashID("grip");
	const struct
	{
		const char* m_szWhat;
		V m_xAt;
		f32 m_fHeading;
		f32 m_fGripY; // where the grip comes to lie on the ladder's axis
	} axCases[] = {
		{"facing +X", {0.5f, -1.0f, 1.0f}, 1.5707963f, -2.0f},
		{"facing the ladder", {0.3f, -2.5f, 1.0f}, 0.0f, -3.5f},
		{"above the top", {0.0f, -6.0f, 2.5f}, 1.5707963f, -4.0f},
		{"below the bottom", {1.0f, 3.0f, 2.0f}, -1.5707963f, 0.0f},
	};
	for (const auto& rxCase : axCases)
	{
		SCOPED_TRACE(rxCase.m_szWhat);
		Kelvo_Matrix_3x3 xFacing;
		Kelvo_Euler_3(0.0f, rxCase.m_fHeading, 0.0f).ToMatrix(xFacing);
		pxOwner->Place(rxCase.m_xAt, xFacing);
		Draw();
		pxMove->SetPendingAttractor(kuMoveAttractorLadder);
		ASSERT_TRUE(pxMove->Start(nullptr));

		// The velocity: minus the drawn grip's offset from the axis's line, whatever its height.
		const V xGrip = DrawnGrip();
		EXPECT_GT(std::fabs(xGrip.x - rxCase.m_xAt.x) + std::fabs(xGrip.z - rxCase.m_xAt.z), 0.4f) << "the grip is not the root";
		V v;
		pxMove->GetVelocity(v);
		ExpectNear_MoveAttractor(v, V(-xGrip.x, 0.0f, 2.0f - xGrip.z), "velocity toward the line through the grip");

		// The position: standing there, the drawn grip is on the axis, within its ends.
		V p;
		pxMove->GetPosition(p);
		pxOwner->Place(p, xFacing);
		Draw();
		ExpectNear_MoveAttractor(DrawnGrip(), V(0.0f, rxCase.m_fGripY, 2.0f), "grip on the axis");
		V xAligned;
		pxMove->AlignMarkerWithAttractor(pxMove->m_uOffsetMarkerID, xFacing, rxCase.m_xAt, xAligned);
		ExpectNear_MoveAttractor(xAligned, p, "the alignment the position makes");
		pxMove->Abort();
	}
	// A marker the model lacks counts as the root.
	pxMove->m_uOffsetMarkerID = Kelvo_GetHashID("no_such_marker");
	pxOwner->Place(V(0.5f, -1.0f, 1.0f));
	Draw();
	pxMove->SetPendingAttractor(kuMoveAttractorLadder);
	ASSERT_TRUE(pxMove->Start(nullptr));
	V p;
	pxMove->GetPosition(p);
	ExpectNear_MoveAttractor(p, V(0.0f, -1.0f, 2.0f), "root on the axis");
}
