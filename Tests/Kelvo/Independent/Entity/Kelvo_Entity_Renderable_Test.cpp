// The renderable client entity: position reports turned into velocities, the moving state, the
// invisibility flags against renderable-list membership, and teleporting.
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"

#include <cmath>

#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

namespace
{
using Kelvo_Renderable = Kelvo_EntityTest;

// Turns an angle in degrees into a rotation about the y axis, going through radians. The tests
// read the result back from matrix element e13, which holds the sine of the yaw.
Kelvo_Quat Yaw(f32 fDegrees)
{
	Kelvo_Quat q;
	q.FromRotation(fDegrees * 3.14159265f / 180.0f, Kelvo_Vector_3(0, 1, 0));
	return q;
}

// Compares addresses, not GUIDs, so another entity with the same GUID would not count as this one.
bool OnRenderableList(Kelvo_Entity_Renderable* pxEntity)
{
	return Kelvo_Entity_Renderable::s_xRenderableList.FindIf(
			   [pxEntity](const Kelvo_Entity_Renderable& rx) { return &rx == pxEntity; }) != nullptr;
}

TEST_F(Kelvo_Renderable, ANewRenderableStandsStillAtTheOriginOnBothLists)
{
	auto* pxEntity = Kelvo_EntityTest_Renderable::Make(5, 300);
	EXPECT_EQ(pxEntity->GetGuid(), 300u);
	EXPECT_EQ(Kelvo_Entity_Renderable::s_xList.Find(300), pxEntity);
	EXPECT_EQ(Kelvo_Entity_Client::s_xList.Find(300), pxEntity);
	EXPECT_TRUE(OnRenderableList(pxEntity));
	// A new entity counts as moving before any report, which is why the first report that finds it
	// at rest has a stop to announce.
	EXPECT_TRUE(pxEntity->IsEntityCurrentlyMoving());
	EXPECT_FALSE(pxEntity->IsInvisible());
	EXPECT_EQ(pxEntity->GetCurrentOrientation().e22, 1.0f);
	EXPECT_EQ(pxEntity->GetCurrentPosition().x, 0.0f);
}

// Reports in order, each against the state the one before left.
TEST_F(Kelvo_Renderable, ReportsGiveVelocitiesFromThePreviousReport)
{
	auto* pxEntity = Kelvo_EntityTest_Renderable::Make(5, 300);
	const struct
	{
		const char* m_szCase;
		Kelvo_Vector_3 m_xPosition;
		f32 m_fYawDegrees;
		f32 m_fTime;
		Kelvo_Vector_3 m_xVelocity;
		f32 m_fYawRateDegrees;
		// The whole history of calls up to and including this row, not just the row's own, so a
		// row that repeats the list above it expects no new call.
		std::vector<bool> m_abMovingCalls;
	} axCases[] = {
		{"moved 2 m along x in half a second", {2, 0, 0}, 0, 0.5f, {4, 0, 0}, 0, {}},
		{"the same place later: stopped", {2, 0, 0}, 0, 1.0f, {0, 0, 0}, 0, {false}},
		{"still stopped: the base keeps no state, so it is told again", {2, 0, 0}, 0, 1.5f, {0, 0, 0}, 0, {false, false}},
		{"turned to 170 degrees in a second", {2, 0, 0}, 170, 2.5f, {0, 0, 0}, 170, {false, false}},
		{"on to 190 (-170): +20 degrees, not -340", {2, 0, 0}, 190, 3.5f, {0, 0, 0}, 20, {false, false}},
		{"a time stamp not later moves it but gives no velocity", {5, 1, 0}, 190, 3.5f, {0, 0, 0}, 0, {false, false}},
	};
	for (const auto& rxCase : axCases)
	{
		// Each row's rates come from the difference to the row above: 2 m over 0.5 s gives 4 m/s,
		// and 170 degrees between times 1.5 and 2.5 gives 170 degrees a second. The last row
		// repeats time 3.5, so no time has passed to divide by; the position is still taken and
		// both rates are 0.
		pxEntity->ProcessNewPositionAndOrientationData(rxCase.m_xPosition, Yaw(rxCase.m_fYawDegrees), rxCase.m_fTime);
		Kelvo_Vector_3 xVelocity;
		pxEntity->GetCurrentVelocity(xVelocity);
		EXPECT_NEAR(xVelocity.x, rxCase.m_xVelocity.x, 1e-4f) << rxCase.m_szCase;
		EXPECT_EQ(xVelocity.y, rxCase.m_xVelocity.y) << rxCase.m_szCase;
		EXPECT_NEAR(pxEntity->GetCurrentAngularVelocity().y * 180.0f / 3.14159265f, rxCase.m_fYawRateDegrees, 0.01f)
			<< rxCase.m_szCase;
		EXPECT_EQ(pxEntity->GetCurrentPosition().x, rxCase.m_xPosition.x) << rxCase.m_szCase;
		EXPECT_EQ(pxEntity->GetLastReportedServerTimestamp(), rxCase.m_fTime) << rxCase.m_szCase;
		EXPECT_EQ(pxEntity->m_abMovingCalls, rxCase.m_abMovingCalls) << rxCase.m_szCase;
	}
	// The final orientation is the yaw last reported, 190 degrees, whose sine is about -0.17.
	EXPECT_NEAR(pxEntity->GetCurrentOrientation().e13, std::sin(190.0f * 3.14159265f / 180.0f), 1e-5f);

	auto* pxAlways = Kelvo_EntityTest_Renderable::Make(5, 301);
	pxAlways->SetAlwaysMoves(true);
	// A report of no movement over one second, which makes an ordinary entity announce a stop.
	pxAlways->ProcessNewPositionAndOrientationData(Kelvo_Vector_3(0, 0, 0), Yaw(0), 1.0f);
	EXPECT_TRUE(pxAlways->m_abMovingCalls.empty()) << "an entity that always moves never stops";
}

// Steps in order on one entity: list membership follows whether any flag is set, and each change of
// it is announced once.
TEST_F(Kelvo_Renderable, InvisibilityFlagsDriveRenderableListMembership)
{
	auto* pxEntity = Kelvo_EntityTest_Renderable::Make(5, 300);
	const struct
	{
		const char* m_szCase;
		bool m_bPhysical;
		bool m_bSet;
		bool m_bOnList;
		// A running total of announcements since the entity was made, so an unchanged number means
		// the step announced nothing.
		int m_iChanges;
	} axSteps[] = {
		{"invisible by its physical flag", true, true, false, 1},
		{"the cutscene flag on top changes nothing", false, true, false, 1},
		{"clearing the physical flag keeps it invisible", true, false, false, 1},
		{"clearing the last flag brings it back", false, false, true, 2},
		{"clearing it again changes nothing", false, false, true, 2},
	};
	for (const auto& rxStep : axSteps)
	{
		if (rxStep.m_bPhysical)
			pxEntity->SetInvisibleByPhysicalFlag(rxStep.m_bSet);
		else
			pxEntity->SetInvisibleByCutscene(rxStep.m_bSet);
		EXPECT_EQ(OnRenderableList(pxEntity), rxStep.m_bOnList) << rxStep.m_szCase;
		EXPECT_EQ(pxEntity->m_iVisibilityChanges, rxStep.m_iChanges) << rxStep.m_szCase;
	}
	auto* pxKept = Kelvo_EntityTest_Renderable::Make(5, 301);
	pxKept->SetRemoveIfInvisible(false);
	pxKept->SetInvisibleByCutscene(true);
	EXPECT_TRUE(pxKept->IsInvisible());
	EXPECT_TRUE(OnRenderableList(pxKept)) << "flags are only recorded";
	EXPECT_EQ(pxKept->m_iVisibilityChanges, 0);
	// Hides the entity again so that the two deletions cover both states: this one is off the
	// renderable list when deleted, while the other is invisible but still on it. The list must
	// end up empty either way.
	pxEntity->SetInvisibleByCutscene(true);
	delete pxEntity;
	delete pxKept;
	EXPECT_EQ(Kelvo_Entity_Renderable::s_xRenderableList.GetClassificationList(), nullptr);
}

// During the render walk: a renderable made invisible is passed over from then on (the walk skips
// the node its removal marked); one made invisible and visible again keeps its node and is drawn.
TEST_F(Kelvo_Renderable, VisibilityChangesDuringTheRenderWalk)
{
	// The classifications 1, 2 and 3 set the drawing order, so the first entity's hook runs before
	// the walk reaches the other two.
	auto* pxFirst = Kelvo_EntityTest_Renderable::Make(1, 300);
	auto* pxHidden = Kelvo_EntityTest_Renderable::Make(2, 301);
	auto* pxFlickering = Kelvo_EntityTest_Renderable::Make(3, 302);
	pxFirst->m_fnOnRender = [pxHidden, pxFlickering](Kelvo_EntityTest_Renderable&) {
		pxHidden->SetInvisibleByCutscene(true);
		pxFlickering->SetInvisibleByCutscene(true);
		pxFlickering->SetInvisibleByCutscene(false);
	};
	Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	EXPECT_EQ(Seen('R'), (std::vector<std::string>{"C1:300", "C3:302"}));
	// Without the hook the second walk changes nothing and shows the list as the first one left
	// it. It also keeps the count of visibility changes at 2, one hide and one show.
	pxFirst->m_fnOnRender = nullptr;
	// The log keeps growing until cleared, so the first walk's renders would be counted again.
	Clear();
	Kelvo_Entity_System::Render(Kelvo_Entity_Renderable::s_xRenderableList);
	EXPECT_EQ(Seen('R'), (std::vector<std::string>{"C1:300", "C3:302"}));
	EXPECT_EQ(pxFlickering->m_iVisibilityChanges, 2);
}

TEST_F(Kelvo_Renderable, TeleportSetsThePlaceAndStopsTheEntity)
{
	auto* pxEntity = Kelvo_EntityTest_Renderable::Make(5, 300);
	// Gives the entity a velocity of 1 m/s along x and a turn rate of 90 degrees a second, so the
	// checks after the teleport can tell what was reset from what was kept.
	pxEntity->ProcessNewPositionAndOrientationData(Kelvo_Vector_3(1, 0, 0), Yaw(90), 1.0f);
	Kelvo_Matrix_3x3 xTurned;
	Yaw(45).ToMatrix(xTurned);
	pxEntity->TeleportTo(Kelvo_Vector_3(7, 8, 9), xTurned);
	Kelvo_Vector_3 xVelocity;
	pxEntity->GetCurrentVelocity(xVelocity);
	EXPECT_EQ(xVelocity.x, 0.0f);
	EXPECT_EQ(pxEntity->GetCurrentPosition().z, 9.0f);
	EXPECT_EQ(pxEntity->GetCurrentOrientation().e13, xTurned.e13);
	EXPECT_NE(pxEntity->GetCurrentAngularVelocity().y, 0.0f) << "the angular velocity stays";
	// A teleport is not a report, so the time stamp of the last report stays.
	EXPECT_EQ(pxEntity->GetLastReportedServerTimestamp(), 1.0f);
}
} // namespace
