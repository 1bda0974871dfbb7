// The game's collision-extents handler: a shape first, then the twelve fixed boxes by index, then the
// entity's skin, else the game's default box; installed by the game's late start-up.
#include <gtest/gtest.h>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_Dynamic_Extents.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ServerEntity_PhysicalObject.h"
#include "Tests/Support/Test_Disc.h"

namespace
{
typedef Vand_Dynamic_Extents Extents;

// The handler, the shapes and the skins are global, so each test's leavings are cleared when its
// fixture goes, after the test's own local objects.
class Vand_Dynamic_Extents_Test : public ::testing::Test
{
protected:
	~Vand_Dynamic_Extents_Test() override
	{
		Kelvo_Dynamic_Extents::SetExtentsHandler(nullptr);
		Kelvo_Shape_System::Reset();
		Kelvo_Animation_System::Reset();
	}
	// Calls the game's handler directly, so the tests that use it do not depend on its being
	// installed.
	static const Kelvo_Collision_Object* Lookup(int iIndex, u32 uHash, u32 uGuid)
	{
		return Extents::GetCollisionObject_ExtentsHandler(iIndex, uHash, uGuid);
	}
};

TEST_F(Vand_Dynamic_Extents_Test, TheGameInstallsItsHandlerAtItsLateStartUp)
{
	Test_Disc xDisc; // the late start-up reads the common data files
	Vand_Core::LateInitialise();
	// The game is shut down before the check: the handler stays installed past it, until the
	// fixture takes it out.
	Vand_Core::Shutdown();
	// Goes through the engine's entry point, not Lookup, since the installing is what is tested.
	// No shape (0) and no entity (999) leave the index to decide.
	EXPECT_EQ(Kelvo_Dynamic_Extents::GetCollisionObject(4, 0, 999), &Extents::s_axCollisionBoxes[4]);
}

TEST_F(Vand_Dynamic_Extents_Test, AKnownShapeWinsOverTheIndexAndTheIndexOverTheDefault)
{
	auto* pxMesh = new Kelvo_CollisionMesh;
	Kelvo_Shape xShape;
	xShape.m_pxDynamicsCollisionMesh = pxMesh;
	// The shape is moved into the tree, but the mesh stays where it is, so pxMesh can still be
	// compared below.
	ASSERT_TRUE(Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(Kelvo_GetHashID("crate"), std::move(xShape)));
	// Index 4 is valid too, so this shows the shape winning and not merely filling a gap.
	EXPECT_EQ(Lookup(4, Kelvo_GetHashID("crate"), 999), pxMesh);

	const Kelvo_Collision_Object* pxBox = Lookup(4, 0, 999);
	EXPECT_EQ(pxBox, &Extents::s_axCollisionBoxes[4]);
	const Kelvo_Vector_3 xSize = pxBox->m_xBoundingBox.GetSize();
	EXPECT_FLOAT_EQ(xSize.x, 0.6f);
	EXPECT_FLOAT_EQ(xSize.y, 2.0f);
	EXPECT_EQ(Lookup(6, 0, 999)->m_xBoundingBox.MaxY, 0.03f);
	// A top below zero: this box lies wholly under its origin.
	EXPECT_EQ(Lookup(9, 0, 999)->m_xBoundingBox.MaxY, -0.2f);
	EXPECT_EQ(Lookup(11, 0, 999)->m_xBoundingBox.MinY, -2.5f);
	// The boxes run from 0 to 11, so 12 is the first index past them and -1 the first before. Both
	// must give the default box and not read outside the array.
	for (const int iIndex : {12, -1})
		EXPECT_EQ(Lookup(iIndex, 0, 999), &Extents::s_xDefaultCollisionObject) << iIndex;
	EXPECT_EQ(Extents::s_xDefaultCollisionObject.m_xBoundingBox.MinY, -2.0f);
}

TEST_F(Vand_Dynamic_Extents_Test, BeyondTheIndexedBoxesTheEntitysSkinServesWhileTheEntityLives)
{
	Kelvo_Hierarchy_Skin* pxSkin = nullptr;
	ASSERT_TRUE(Kelvo_Animation_System::s_xHandler.NewSkin("grumbol", pxSkin));
	pxSkin->SetCollisionMesh(new Kelvo_CollisionMesh);
	Vand_ServerEntity_PhysicalObject xEntity;
	// The entity is tied to the skin by the hash of the name the skin was made under.
	xEntity.m_uSkinID = Kelvo_GetHashID("grumbol");
	// Index 12 has no box, so the search goes on to the entity's skin.
	EXPECT_EQ(Lookup(12, 0, xEntity.GetGuid()), pxSkin->GetCollisionObject());
	EXPECT_EQ(Lookup(3, 0, xEntity.GetGuid()), &Extents::s_axCollisionBoxes[3]) << "the index comes first";
	// The object itself is still in scope, but once set as destroyed it no longer lends its skin,
	// and the default box is given.
	xEntity.SetAsDestroyed();
	EXPECT_EQ(Lookup(12, 0, xEntity.GetGuid()), &Extents::s_xDefaultCollisionObject);
}
} // namespace
