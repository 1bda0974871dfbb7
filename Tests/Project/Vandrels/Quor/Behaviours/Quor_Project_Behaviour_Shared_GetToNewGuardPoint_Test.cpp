// The guard-point walker: the point it claims, the walker child it walks with by the zone's walk flag,
// finishing with it, and which points stay occupied after it is deactivated (reached, unreached,
// none to be had).
#include <gtest/gtest.h>

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_Mempool.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_GuardZone.h"
#include "Project/Vandrels/Game/Independent/Entity/Locations/Vand_ServerNode_OrientedNode.h"
#include "Project/Vandrels/Quor/Behaviours/BehaviourTypes/Quor_Project_Behaviour_Shared_GetToNewGuardPoint.h"
#include "Tests/Project/Vandrels/Quor/Quor_MoveTest.h"

namespace
{
typedef Quor_Project_Behaviour_Shared_GetToNewGuardPoint ToPoint;
typedef Vand_ServerNode_OrientedNode Point;
typedef Kelvo_Vector_3 V;

// Guard points 11, 12 and 13 at x = 3, 6 and 9 of a line of waypoints from x = 0 to 9 (and one off it
// at x = 30, where no route leads), in zone 20; 11 links to 12, 12 to 11 and 13, 13 to 12.
class Quor_GetToNewGuardPoint : public Quor_MoveTest
{
protected:
	void SetUp() override
	{
		Quor_MoveTest::SetUp();
		Graph({{V(0, 0, 0), {1}, 2.0f}, {V(3, 0, 0), {0, 2}, 2.0f}, {V(6, 0, 0), {1, 3}, 2.0f}, {V(9, 0, 0), {2}, 2.0f},
			   {V(30, 0, 0), {5}, 2.0f}, {V(33, 0, 0), {4}, 2.0f}});
		const std::vector<std::vector<u32>> aauLinks = {{12}, {11, 13}, {12}};
		for (u32 i = 0; i < 3; ++i)
		{
			Point* pxPoint = new Point(11 + i);
			pxPoint->m_xPosition = V(3.0f * f32(i + 1), 0, 0);
			pxPoint->m_puLinkedGuardpointGuids = new u32[aauLinks[i].size()];
			std::copy(aauLinks[i].begin(), aauLinks[i].end(), pxPoint->m_puLinkedGuardpointGuids);
			pxPoint->m_iNumLinkedGuardpoints = s32(aauLinks[i].size());
			m_apxPoints.push_back(pxPoint);
		}
		m_pxZone = new Vand_ServerNode_GuardZone(20);
		m_pxZone->m_puGuardPointGuids = new u32[3]{11, 12, 13};
		m_pxZone->m_iNumGuardPoints = 3;
		m_pxBrain->m_uCurrentGuardZone = 20;
	}
	void TearDown() override
	{
		m_pxBrain->DestroyBehaviour(m_pxBehaviour);
		delete m_pxZone;
		for (Point* pxPoint : m_apxPoints)
			delete pxPoint;
		Quor_MoveTest::TearDown();
	}
	// The walker made from message 32823 and activated; whether the activation held.
	bool MakeToPoint(u32 uCurrent, u32 uPrevious)
	{
		m_pxBrain->DestroyBehaviour(m_pxBehaviour);
		const Quor_Msg_Create_GetToNewGP xData{uCurrent, uPrevious};
		Kelvo_Message* pxMessage = Kelvo_Network::CreateMessage(Quor_Msg_Create_GetToNewGP::MSG_ID, sizeof(xData), 0, nullptr);
		std::memcpy(pxMessage->GetData(), &xData, sizeof(xData));
		m_pxBehaviour = m_pxBrain->CreateBehaviour(ToPoint::TYPE, pxMessage);
		Kelvo_Network::DestroyMessage(pxMessage);
		return m_pxBehaviour && m_pxBehaviour->DoActivate();
	}
	ToPoint& ToPointBehaviour() const { return *static_cast<ToPoint*>(m_pxBehaviour); }
	GetTo* Child() const { return static_cast<GetTo*>(m_pxBehaviour->m_pxChild); }
	void Occupy(u32 uGuid, bool bOccupied)
	{
		u32& ruFlags = m_apxPoints[uGuid - 11]->m_uNodeFlags;
		ruFlags = bOccupied ? ruFlags | Kelvo_ServerEntity_Node::kuFlagOccupied : ruFlags & ~Kelvo_ServerEntity_Node::kuFlagOccupied;
	}
	std::vector<bool> Occupied() const
	{
		std::vector<bool> ab;
		for (const Point* pxPoint : m_apxPoints)
			ab.push_back(pxPoint->IsOccupied());
		return ab;
	}
	// Frames of the child's walk and the walker's updates until it finishes (at most iFrames).
	void Walk(int iFrames)
	{
		for (int i = 0; i < iFrames && !m_pxBehaviour->IsFinished(); ++i)
		{
			m_pxBrain->ResetCodeAnimFlags();
			m_pxBehaviour->DoPerFrameUpdate(kfFrame);
			m_uLastFlags = m_pxBrain->m_uCodeAnimFlags;
			V xStep = m_pxBrain->m_xCurrentDestination - Position();
			const f32 fLength = xStep.Normalise();
			const f32 fSpeed = (m_uLastFlags & 0x8) ? 2.0f : (m_uLastFlags & 0x4) ? 5.0f : 0.0f;
			Place(Position() + xStep * std::min(fSpeed * kfFrame, fLength), xStep * fSpeed);
			m_pxBehaviour->DoUpdate(kfFrame);
		}
	}

	std::vector<Point*> m_apxPoints;
	Vand_ServerNode_GuardZone* m_pxZone = nullptr;
};
} // namespace

// From point 11 the only linked point is 12: it is claimed and walked to, walking or running as the
// zone says, and stays occupied once reached and the walker is gone.
TEST_F(Quor_GetToNewGuardPoint, ClaimsTheNextPointWalksThereAndKeepsItOnceReached)
{
	for (bool bWalk : {true, false})
	{
		SCOPED_TRACE(bWalk ? "walking" : "running");
		m_pxZone->m_uChunkedGZFlags = bWalk ? Vand_ServerNode_GuardZone::kuWalkToPoints : 0u;
		Occupy(12, false);
		Place(V(3, 0, 0));
		ASSERT_TRUE(MakeToPoint(11, 999));
		EXPECT_EQ(ToPointBehaviour().m_uNextGuardPoint, 12u);
		EXPECT_EQ(ToPointBehaviour().m_uCurrentGuardPoint, 12u);
		EXPECT_EQ(Occupied(), (std::vector<bool>{false, true, false}));
		ASSERT_NE(Child(), nullptr);
		EXPECT_EQ(Child()->GetType(), GetTo::TYPE);
		EXPECT_TRUE(Child()->IsActivated());
		EXPECT_EQ(Child()->m_xFinalDestination, V(6, 0, 0));
		EXPECT_EQ(Child()->IsWalkDontRun(), bWalk);
		EXPECT_FALSE(Child()->IsStopAtEnd());
		Walk(20);
		EXPECT_EQ(m_uLastFlags & 0xC, bWalk ? 0x8u : 0x4u);
		Walk(600);
		EXPECT_TRUE(m_pxBehaviour->IsFinished());
		m_pxBehaviour->DoDeactivate();
		EXPECT_EQ(m_pxBehaviour->m_pxChild, nullptr);
		EXPECT_EQ(Occupied(), (std::vector<bool>{false, true, false})) << "kept by the character standing there";
	}
	m_pxBrain->DestroyBehaviour(m_pxBehaviour);
	EXPECT_EQ(Quor_Project_Brain::s_pxBehaviourMempool->GetNumAllocated(), 0);
}

// The zone decides among the free points: with 13 taken, from 12 the previous point 11 is the only
// one left; with none free, nothing is claimed and activation fails. A point left unreached, or one
// no route leads to, is freed when the walker is deactivated.
TEST_F(Quor_GetToNewGuardPoint, FreesWhatItDidNotReach)
{
	Place(V(6, 0, 0));
	Occupy(12, true);
	Occupy(13, true);
	ASSERT_TRUE(MakeToPoint(12, 11));
	EXPECT_EQ(ToPointBehaviour().m_uNextGuardPoint, 11u);
	EXPECT_EQ(Occupied(), (std::vector<bool>{true, true, true}));
	Walk(10);
	m_pxBehaviour->DoDeactivate();
	EXPECT_EQ(Occupied(), (std::vector<bool>{false, true, true})) << "left on the way";

	Occupy(11, true);
	EXPECT_FALSE(MakeToPoint(12, 11));
	EXPECT_EQ(m_pxBehaviour->m_pxChild, nullptr);
	m_pxBehaviour->DoDeactivate();
	EXPECT_EQ(Occupied(), (std::vector<bool>{true, true, true})) << "nobody's point freed";

	Occupy(11, false);
	m_apxPoints[0]->m_xPosition = V(33, 0, 0);
	EXPECT_FALSE(MakeToPoint(12, 13)) << "no route to 11";
	EXPECT_EQ(m_pxBehaviour->m_pxChild, nullptr);
	EXPECT_TRUE(m_apxPoints[0]->IsOccupied());
	m_pxBehaviour->DoDeactivate();
	EXPECT_FALSE(m_apxPoints[0]->IsOccupied());
	m_pxBrain->DestroyBehaviour(m_pxBehaviour);
	EXPECT_EQ(Quor_Project_Route_Manager::s_pxShortRouteMempool->GetNumAllocated(), 0);
}
