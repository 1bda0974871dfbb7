// Collision reports: one per other body or world face, only for bodies that ask, newest first, in
// two shared pools of 16 per block freed whole each frame.
#include <gtest/gtest.h>

#include <vector>

#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCollisionReport.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_RigidBodies.h"

namespace
{
// Adds collision reports to bare bodies by hand, with no stepping, and reads back each body's
// linked list. The lists hang off the bodies, but their nodes live in pools that all bodies share,
// so the block counts check the storage while the lists check content and order. The reports have
// to be read before ResetAllCollisionReports gives the blocks back. After that,
// ClearCollisionReports sets a body's list head to null.
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

class Kelvo_Physics_RigidBodyInstance_Reports : public Test_RigidBodies
{
protected:
		// Copies the handles in list order, so the front of the vector is the list head. A null
		// head gives an empty vector.
		static std::vector<int> Reported(const Body* px)
	{
		std::vector<int> ai;
		for (const Kelvo_Physics_ObjectCollisionReport* pxReport = px->m_pxObjectCollisionReports; pxReport;
			 pxReport = pxReport->m_pxNextReport)
			ai.push_back(pxReport->m_iPhysicsHandle);
		return ai;
	}
};

TEST_F(Kelvo_Physics_RigidBodyInstance_Reports, TheSeventeenthReportOfAFrameOpensASecondBlock)
{
	// Seventeen different bodies are needed, because touching the same body twice adds no second
	// report and would never fill the block.
	std::vector<Body*> apxOthers;
	for (int i = 0; i < 17; ++i)
		apxOthers.push_back(MakeBareBody(TEST_BODY_DYNAMIC));
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	px->m_bReportObjectCollisions = true;
	for (int i = 0; i < 16; ++i)
		px->AddObjectCollisionReport(apxOthers[i]);
	EXPECT_EQ(Test_CountBlocks(g_xObjectCollisionReportsPool), 1u);
	px->AddObjectCollisionReport(apxOthers[16]);
	EXPECT_EQ(Test_CountBlocks(g_xObjectCollisionReportsPool), 2u);
	// The handles are copied out here because the reset below frees the blocks that the reports
	// sit in.
	const std::vector<int> aiReported = Reported(px);
	ASSERT_EQ(aiReported.size(), 17u);
	EXPECT_EQ(aiReported.front(), apxOthers[16]->m_iHandle) << "newest first";
	EXPECT_EQ(aiReported.back(), apxOthers[0]->m_iHandle);

	Body::ResetAllCollisionReports();
	EXPECT_EQ(Test_CountBlocks(g_xObjectCollisionReportsPool), 0u);
	// The reset takes no body, so the list head is not read until this call has nulled it.
	px->ClearCollisionReports();
	EXPECT_EQ(px->m_pxObjectCollisionReports, nullptr);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Reports, ABodyTouchedAgainKeepsItsFirstReport)
{
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	Body* pxOther = MakeBareBody(TEST_BODY_DYNAMIC);
	px->m_bReportObjectCollisions = true;
	pxOther->m_uEntityGuid = 4321;
	px->AddObjectCollisionReport(pxOther);
	const Kelvo_Physics_ObjectCollisionReport* pxFirst = px->m_pxObjectCollisionReports;
	// Changing the guid between the touches tells a kept report from a refreshed one: it must
	// still read 4321, not 55.
	pxOther->m_uEntityGuid = 55;
	px->AddObjectCollisionReport(pxOther);
	EXPECT_EQ(px->m_pxObjectCollisionReports, pxFirst);
	EXPECT_EQ(pxFirst->m_pxNextReport, nullptr);
	EXPECT_EQ(pxFirst->m_uEntityGuid, 4321u);
	EXPECT_EQ(pxFirst->m_iPhysicsHandle, pxOther->m_iHandle);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Reports, OnlyBodiesThatAskHoldReportsButEveryHitSetsTheFlags)
{
	Body* pxAsking = MakeBareBody(TEST_BODY_DYNAMIC);
	Body* pxSilent = MakeBareBody(TEST_BODY_DYNAMIC);
	Body* pxStatic = MakeBareBody(TEST_BODY_STATIC);
	pxAsking->m_bReportObjectCollisions = pxStatic->m_bReportObjectCollisions = true;
	pxStatic->m_bReportEnvironmentCollisions = true;
	pxAsking->AddObjectCollisionReport(pxSilent);
	// A call adds to the caller's list alone, so the pair is entered from both sides. That is why
	// the asking body ends up with exactly one report, though it is also passed twice as the other
	// body.
	pxSilent->AddObjectCollisionReport(pxAsking);
	pxStatic->AddObjectCollisionReport(pxAsking);
	pxStatic->AddEnvironmentCollisionReport(7, V(0, -1, 0));
	EXPECT_EQ(Reported(pxAsking), std::vector<int>{pxSilent->m_iHandle});
	EXPECT_EQ(pxSilent->m_pxObjectCollisionReports, nullptr);
	EXPECT_EQ(pxStatic->m_pxObjectCollisionReports, nullptr) << "a static body never holds reports";
	EXPECT_EQ(pxStatic->m_pxEnvironmentCollisionReports, nullptr);
	for (const Body* px : {pxAsking, pxSilent, pxStatic})
	{
		EXPECT_TRUE(px->m_bHasHitSomething);
		EXPECT_TRUE(px->m_bHasHitAnObject);
	}
	// A fresh body is needed, since the three above already have both flags set by object hits.
	Body* pxWorldHit = MakeBareBody(TEST_BODY_DYNAMIC);
	pxWorldHit->AddEnvironmentCollisionReport(7, V(0, -1, 0));
	EXPECT_TRUE(pxWorldHit->m_bHasHitSomething) << "an unreported world hit still counts as a hit";
	EXPECT_FALSE(pxWorldHit->m_bHasHitAnObject);
	EXPECT_EQ(pxWorldHit->m_pxEnvironmentCollisionReports, nullptr);
}

TEST_F(Kelvo_Physics_RigidBodyInstance_Reports, EachWorldFaceIsReportedOnceWithItsFirstNormal)
{
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	px->m_bReportEnvironmentCollisions = true;
	px->AddEnvironmentCollisionReport(7, V(0, -1, 0));
	px->AddEnvironmentCollisionReport(9, V(1, 0, 0));
	// Face 7 comes back with another normal. The list must stay 9 then 7: the repeat neither adds
	// a node, nor moves face 7 to the front, nor replaces (0, -1, 0).
	px->AddEnvironmentCollisionReport(7, V(0, 0, 1));
	const Kelvo_Physics_EnvironmentCollisionReport* pxReport = px->m_pxEnvironmentCollisionReports;
	ASSERT_NE(pxReport, nullptr);
	EXPECT_EQ(pxReport->m_uFaceID, 9u);
	ASSERT_NE(pxReport->m_pxNextReport, nullptr);
	EXPECT_EQ(pxReport->m_pxNextReport->m_uFaceID, 7u);
	EXPECT_EQ(pxReport->m_pxNextReport->m_xNormal, V(0, -1, 0));
	EXPECT_EQ(pxReport->m_pxNextReport->m_pxNextReport, nullptr);
	Body::ResetAllCollisionReports();
	EXPECT_EQ(Test_CountBlocks(g_xEnvironmentCollisionReportsPool), 0u);
}
} // namespace
