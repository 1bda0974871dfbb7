// The game's line of sight: the static world's answer, then the game's static physics objects that
// line of sight may see.
#include <gtest/gtest.h>

#include <memory>

#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_LOS.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"
#include "Tests/Support/Test_PhysicsWorld.h"

namespace
{
// Casts one ray straight down at a floor and compares the game's line of sight with the plain
// world test. The fixture owns the world and the ray input, and the tests add crates of their own.
// A crate is never passed to the call under test, which has to find it among the existing
// entities. Height runs towards negative y, so the ray starts 10 m above the floor at y = -10 and
// travels along +y.
typedef Kelvo_Vector_3 V3;

class Vand_LOS_Test : public Test_PhysicsWorld
{
protected:
	Vand_LOS_Test()
	{
		Tool_PhysicsEnvironmentWriter xFloor;
		xFloor.AddFloor(-10, 10, -10, 10, 0);
		// A constructor cannot use the ASSERT macros, so a failed load is only recorded here and
		// the test body still runs.
		EXPECT_TRUE(m_xWorld.Load(xFloor));
		m_xInput.Initialise(V3(0, -10, 0), V3(0, 1, 0), 999, 100.0f);
	}
	// A game physics object with a static 1 m cube centred 4 m above the floor, under the ray.
	std::unique_ptr<Vand_ServerEntity_PhysicsObject> MakeCrate(u32 uFlags)
	{
		auto pxCrate = std::make_unique<Vand_ServerEntity_PhysicsObject>();
		pxCrate->m_uPhysicalObjectFlags = uFlags;
		pxCrate->m_pxDynamicObject = MakeObject(KELVO_PHYSICS_OBJECT_STATIC, m_xCube, V3(0, -4, 0));
		return pxCrate;
	}
	// Compares without tolerance, even the floats: when no object stops the ray, the world's
	// values must come through unchanged.
	static void ExpectSameAnswer(const Kelvo_LOS_OutputData& rxA, const Kelvo_LOS_OutputData& rxB)
	{
		EXPECT_EQ(rxA.m_fDistanceToIntersection, rxB.m_fDistanceToIntersection);
		EXPECT_EQ(rxA.m_uHitEntity, rxB.m_uHitEntity);
		EXPECT_EQ(rxA.m_iHitBoneID, rxB.m_iHitBoneID);
		EXPECT_EQ(rxA.m_iHitAttachmentID, rxB.m_iHitAttachmentID);
		EXPECT_EQ(rxA.m_usPolyFlags, rxB.m_usPolyFlags);
		EXPECT_EQ(rxA.m_sMaterialID, rxB.m_sMaterialID);
		EXPECT_EQ(rxA.m_xNormal.x, rxB.m_xNormal.x);
		EXPECT_EQ(rxA.m_xNormal.y, rxB.m_xNormal.y);
		EXPECT_EQ(rxA.m_xNormal.z, rxB.m_xNormal.z);
		EXPECT_EQ(rxA.m_bHitEnvironment, rxB.m_bHitEnvironment);
		EXPECT_EQ(rxA.m_bStartedInside, rxB.m_bStartedInside);
		EXPECT_EQ(rxA.m_uEnvironmentFaceIndex, rxB.m_uEnvironmentFaceIndex);
	}

	// Half extents: the cube centred at y = -4 has its top face at y = -4.5, 5.5 m from the ray's
	// start.
	const Kelvo_Collision_Box m_xCube = Box(0.5f, 0.5f, 0.5f);
	Kelvo_LOS_InputData m_xInput;
};

TEST_F(Vand_LOS_Test, WithoutPhysicsObjectsTheAnswerIsTheWorldsAndStaysUntilTheNextTest)
{
	// Copied by value, because the returned pointer leads to a record that later calls share.
	const Kelvo_LOS_OutputData xWorld = *Kelvo_LOS::TestAgainstEnvironment(&m_xInput);
	ASSERT_TRUE(xWorld.m_bHitEnvironment);
	EXPECT_FLOAT_EQ(xWorld.m_fDistanceToIntersection, 10.0f);
	const Kelvo_LOS_OutputData* pxAnswer = Vand_LOS::TestAgainstEnvironmentAndStatics(&m_xInput);
	EXPECT_EQ(pxAnswer, &Vand_LOS::s_xOutputData);
	ExpectSameAnswer(*pxAnswer, xWorld);
	// Runs the world test again and spoils its record through the returned pointer. The game's
	// answer must still read 10.
	Kelvo_LOS::TestAgainstEnvironment(&m_xInput)->m_fDistanceToIntersection = 1.0f;
	EXPECT_FLOAT_EQ(pxAnswer->m_fDistanceToIntersection, 10.0f) << "a copy, not the world's record";
}

TEST_F(Vand_LOS_Test, OnlyVisibleStaticObjectsWithALiveBodyStopTheRay)
{
	const struct
	{
		// Each row builds one crate. Bit 0x2 makes it a candidate, 0x1000 or 0x10 rules it out
		// again, and 0x1 and 0x400 make no difference.
		const char* m_szName;
		u32 m_uFlags;
		bool m_bBody, m_bIgnoredBody, m_bIgnoredByRay;
		bool m_bHit;
	} axCases[] = {
		{"a static object", 0x2, true, false, false, true},
		{"other flags beside the static one", 0x2 | 0x1 | 0x400, true, false, false, true},
		{"not static", 0x1, true, false, false, false},
		{"static but hidden from line of sight", 0x2 | 0x1000, true, false, false, false},
		{"static without a model or collision", 0x2 | 0x10, true, false, false, false},
		{"static without a body", 0x2, false, false, false, false},
		{"static with its body ignored", 0x2, true, true, false, false},
		{"static, but the entity the ray ignores", 0x2, true, false, true, false},
	};
	const Kelvo_LOS_OutputData xWorld = *Kelvo_LOS::TestAgainstEnvironment(&m_xInput);
	for (const auto& c : axCases)
	{
		SCOPED_TRACE(c.m_szName);
		std::unique_ptr<Vand_ServerEntity_PhysicsObject> pxCrate = MakeCrate(c.m_uFlags);
		if (!c.m_bBody)
		{
			Kelvo_Physics_Object::Destroy(pxCrate->m_pxDynamicObject);
			// Cleared so that the entity does not keep a pointer to the destroyed body; a null
			// body is also the state this row tests.
			pxCrate->m_pxDynamicObject = nullptr;
		}
		else if (c.m_bIgnoredBody)
			pxCrate->m_pxDynamicObject->SetIgnore(true);
		// A fresh copy for each row, so an ignored GUID does not carry over into the next one.
		Kelvo_LOS_InputData xInput = m_xInput;
		if (c.m_bIgnoredByRay)
			xInput.m_uEntityToIgnore = pxCrate->GetGuid();
		const Kelvo_LOS_OutputData xAnswer = *Vand_LOS::TestAgainstEnvironmentAndStatics(&xInput);
		if (!c.m_bHit)
		{
			ExpectSameAnswer(xAnswer, xWorld);
			continue;
		}
		EXPECT_FLOAT_EQ(xAnswer.m_fDistanceToIntersection, 5.5f);
		EXPECT_EQ(xAnswer.m_uHitEntity, pxCrate->GetGuid());
	}
}

// Of two crates on the ray the nearer answers, in whichever order the list holds them.
TEST_F(Vand_LOS_Test, TheNearestStaticObjectAnswers)
{
	std::unique_ptr<Vand_ServerEntity_PhysicsObject> pxLow = MakeCrate(0x2), pxHigh = MakeCrate(0x2);
	// Both crates start at y = -4. Moving this one to -7 puts its top at -7.5, which gives 2.5 m
	// against 5.5 m for the lower crate and 10 m for the floor.
	pxHigh->m_pxDynamicObject->TeleportTo(V3(0, -7, 0));
	const Kelvo_LOS_OutputData xAnswer = *Vand_LOS::TestAgainstEnvironmentAndStatics(&m_xInput);
	EXPECT_FLOAT_EQ(xAnswer.m_fDistanceToIntersection, 2.5f);
	EXPECT_EQ(xAnswer.m_uHitEntity, pxHigh->GetGuid());
}
} // namespace
