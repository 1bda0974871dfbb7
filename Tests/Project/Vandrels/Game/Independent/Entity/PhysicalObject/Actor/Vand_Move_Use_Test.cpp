// The use move: the walk to the object's use origin (straight, at 5 units a second, turning the shorter
// way), the trigger sent once when the walk ends with the character's animation, the use-finished
// message at the end, and the starts and aborts that tell the object nothing.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Use.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Entity/Interactive/Vand_ClientEntity_Interactive.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"

namespace
{
typedef Kelvo_Vector_3 V;
constexpr u32 kuLever = 5000;
constexpr f32 kfDegrees_MoveUse = 3.14159265f / 180.0f;

Kelvo_Matrix_3x3 Heading(f32 fDegrees)
{
	Kelvo_Matrix_3x3 m;
	Kelvo_Euler_3(0.0f, fDegrees * kfDegrees_MoveUse, 0.0f).ToMatrix(m);
	return m;
}

// The first playable character (its classification picks the object's first animation).
class User : public Vand_MoveTest::Owner
{
public:
	explicit User(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Owner(uGuid)
	{
		Classification = Vand_ClientEntity_Interactive::kusFirstPlayerClassification;
	}
};

class Vand_MoveUse : public Vand_MoveTest
{
protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		Kelvo_Timers::s_fGameTime = 0.1f;
		m_pxLever = new Vand_ClientEntity_Interactive(kuLever);
		m_pxLever->m_xOriginPos = V(10.0f, 0.0f, 0.0f);
		m_pxLever->m_xOriginOri = Heading(-170.0f);
		m_pxLever->m_auPlayerAnimHashes[0] = Kelvo_GetHashID("idle"); // a second long, in place
		m_pxLeverTwin = new ServerTwin(kuLever);
		m_pxUser = new User(kuOwner);
		m_pxUser->SetSkin(Kelvo_GetHashID(Test_AnimationRig::kszSkin));
		m_pxUser->m_pxAnimTable = m_pxTable;
		m_pxUser->Place(V(0.0f, 0.0f, 0.0f), Heading(170.0f));
		m_pxMove = new Vand_Move_Use(&m_pxUser->Moves());
	}
	void TearDown() override
	{
		delete m_pxLever; // an unclassified client entity: the level's reset leaves it
		Vand_MoveTest::TearDown();
	}
	static std::vector<u8> UseStart(u32 uGuid, bool bDontMove, u32 uSize = 44)
	{
		std::vector<u8> auc = StartPayload(Kelvo_GetHashID("Vand_Move_Use"), true, false, 44);
		for (u32 b = 0; b < 4; ++b)
			auc[36 + b] = u8(uGuid >> (24 - 8 * b));
		auc[40] = bDontMove ? 1 : 0;
		auc.resize(uSize);
		return auc;
	}
	// One frame: the model's clock, the moves, and the published place taken as a body would.
	void Frame()
	{
		if (Kelvo_Animation* pxModel = m_pxUser->GetModelAnimation())
			pxModel->UpdateTimers(Kelvo_Timers::s_fGameTime, true);
		System& rxMoves = m_pxUser->Moves();
		rxMoves.Update();
		if (rxMoves.GetCurrentMove())
			m_pxUser->Place(rxMoves.GetMovePosition(), rxMoves.GetMoveOrientation());
	}
	std::vector<u16> LeverMessages() const
	{
		std::vector<u16> aus;
		for (const ServerTwin::Seen& rxSeen : m_pxLeverTwin->m_axSeen)
		{
			aus.push_back(rxSeen.m_usID);
			EXPECT_EQ(rxSeen.m_uFrom, kuOwner);
			EXPECT_TRUE(rxSeen.m_bGuaranteed);
			EXPECT_TRUE(rxSeen.m_aucPayload.empty());
		}
		return aus;
	}

	Vand_ClientEntity_Interactive* m_pxLever = nullptr;
	ServerTwin* m_pxLeverTwin = nullptr;
	User* m_pxUser = nullptr;
	Vand_Move_Use* m_pxMove = nullptr;
};
} // namespace

// 10 units from the origin: 2.0 s at (5, 0, 0), turning from 170 through 180 to -170 degrees; the
// trigger once when the walk is over, the character's animation played at the origin, then 124 when
// it has ended.
TEST_F(Vand_MoveUse, WalksToTheOriginTurningTheShortWayThenUsesTheObjectOnce)
{
	EXPECT_FALSE(m_pxMove->IsVelocityBased());
	EXPECT_TRUE(m_pxMove->HasMoveFlag(Vand_Move::kuSetYOrientOnFinish | Vand_Move::kuUsingActualHashID));
	EXPECT_EQ(m_pxMove->GetStartMsgSize(), 44u);
	ASSERT_TRUE(Deliver(*m_pxUser, Vand_Move::MSG_MOVE_START, UseStart(kuLever, false)));
	ASSERT_EQ(m_pxUser->Moves().GetCurrentMove(), m_pxMove);
	EXPECT_FLOAT_EQ(m_pxMove->m_fTimeToOrigin, 2.0f);
	V v;
	m_pxMove->GetVelocity(v);
	EXPECT_NEAR(v.x, 5.0f, 1e-4f);
	EXPECT_NEAR(v.z, 0.0f, 1e-4f);

	int iFrame = 0;
	f32 fLargestTurn = 0.0f, fLastHeading = m_pxUser->GetCurrentOrientation().Heading();
	while (m_pxLeverTwin->m_axSeen.empty() && iFrame < 40)
	{
		Frame();
		++iFrame;
		const f32 fHeading = m_pxUser->GetCurrentOrientation().Heading();
		f32 fTurn = std::fabs(fHeading - fLastHeading);
		fTurn = fTurn > 3.14159265f ? 2.0f * 3.14159265f - fTurn : fTurn;
		fLargestTurn = fTurn > fLargestTurn ? fTurn : fLargestTurn;
		fLastHeading = fHeading;
		if (iFrame == 10)
		{
			EXPECT_NEAR(m_pxUser->GetCurrentPosition().x, 5.0f, 1e-3f) << "half way at 1.0 s";
			EXPECT_NEAR(std::fabs(fHeading), 180.0f * kfDegrees_MoveUse, 1e-3f) << "through 180 degrees";
		}
	}
	EXPECT_GE(iFrame, 20);
	EXPECT_LE(iFrame, 21) << "the trigger when the 2.0 s walk is over";
	EXPECT_LT(fLargestTurn, 1.5f * kfDegrees_MoveUse) << "20 degrees over 20 frames, never the long way";
	EXPECT_NEAR(m_pxUser->GetCurrentPosition().x, 10.0f, 1e-3f);
	EXPECT_NEAR(m_pxUser->GetCurrentOrientation().Heading(), -170.0f * kfDegrees_MoveUse, 1e-4f);
	EXPECT_EQ(LeverMessages(), std::vector<u16>{Vand_Move_Use::MSG_TRIGGER});
	ASSERT_NE(m_pxUser->GetCurrentAnimationController(), nullptr);
	EXPECT_EQ(m_pxUser->GetCurrentAnimationController()->m_uAnimationHash, Kelvo_GetHashID("idle"));

	for (int i = 0; i < 30 && m_pxUser->Moves().GetCurrentMove(); ++i)
		Frame();
	EXPECT_EQ(m_pxUser->Moves().GetCurrentMove(), nullptr) << "ended with the animation";
	EXPECT_EQ(LeverMessages(), (std::vector<u16>{Vand_Move_Use::MSG_TRIGGER, Vand_Move_Use::MSG_USE_FINISHED}));
}

// Starts on the spot trigger on the first update; aborts tell the object nothing, before or after the
// trigger; an object that is not there, no payload or a short one start nothing.
TEST_F(Vand_MoveUse, OnTheSpotAbortsAndBadStarts)
{
	const struct
	{
		const char* m_szCase;
		V m_xUserAt;
		bool m_bDontMove;
		int m_iFramesBeforeAbort; // -1: run to the end
		std::vector<u16> m_ausExpected;
	} axCases[] = {
		{"on the origin", {10.0f, 0.0f, 0.0f}, false, 1, {Vand_Move_Use::MSG_TRIGGER}},
		{"don't move", {0.0f, 0.0f, 0.0f}, true, 1, {Vand_Move_Use::MSG_TRIGGER}},
		{"aborted walking", {0.0f, 0.0f, 0.0f}, false, 5, {}},
		{"aborted after the trigger", {0.0f, 0.0f, 0.0f}, false, 22, {Vand_Move_Use::MSG_TRIGGER}},
	};
	for (const auto& rxCase : axCases)
	{
		m_pxLeverTwin->m_axSeen.clear();
		m_pxUser->Place(rxCase.m_xUserAt, Heading(170.0f));
		ASSERT_TRUE(Deliver(*m_pxUser, Vand_Move::MSG_MOVE_START, UseStart(kuLever, rxCase.m_bDontMove))) << rxCase.m_szCase;
		ASSERT_EQ(m_pxUser->Moves().GetCurrentMove(), m_pxMove) << rxCase.m_szCase;
		for (int i = 0; i < rxCase.m_iFramesBeforeAbort; ++i)
			Frame();
		EXPECT_TRUE(m_pxUser->Moves().AbortCurrentMove(true)) << rxCase.m_szCase;
		EXPECT_EQ(LeverMessages(), rxCase.m_ausExpected) << rxCase.m_szCase;
		if (rxCase.m_bDontMove)
		{
			EXPECT_NEAR(m_pxUser->GetCurrentPosition().x, 0.0f, 1e-4f) << "used where it stands";
		}
	}

	m_pxLeverTwin->m_axSeen.clear();
	EXPECT_FALSE(m_pxMove->Start(nullptr)) << "only started by message";
	EXPECT_TRUE(Deliver(*m_pxUser, Vand_Move::MSG_MOVE_START, UseStart(kuLever + 1, false)));
	EXPECT_EQ(m_pxUser->Moves().GetCurrentMove(), nullptr) << "no such object";
	EXPECT_TRUE(Deliver(*m_pxUser, Vand_Move::MSG_MOVE_START, UseStart(kuLever, false, 40)));
	EXPECT_EQ(m_pxUser->Moves().GetCurrentMove(), nullptr) << "40 bytes";
	EXPECT_TRUE(m_pxLeverTwin->m_axSeen.empty());

	// The start message names the object; the flag to stay is not sent.
	auto* pxUserTwin = new ServerTwin(kuOwner);
	m_pxMove->m_uUsable = kuLever;
	m_pxMove->m_bDontMove = true;
	m_pxMove->SendStartMsg();
	ASSERT_EQ(pxUserTwin->m_axSeen.size(), 1u);
	std::vector<u8> aucExpected = UseStart(kuLever, false);
	aucExpected[0] = 0x80;
	aucExpected[8] = 0;
	EXPECT_EQ(pxUserTwin->m_axSeen[0].m_aucPayload, aucExpected);
}
