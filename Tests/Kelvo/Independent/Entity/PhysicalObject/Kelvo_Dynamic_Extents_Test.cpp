// The engine's collision-extents lookup: the installed handler, then a shape's collision data, then
// the entity's skin, else the default box.
#include <gtest/gtest.h>

#include <utility>

#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_Dynamic_Extents.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"

namespace
{
// Each test plants collision parts in the global shape and animation stores, asks for an extents
// object by type, shape hash and entity GUID, and compares the returned pointer with the planted
// part. Comparing addresses rather than sizes shows which source answered. The stores and the
// handler are static, so the destructor clears them between tests.
class Kelvo_Dynamic_Extents_Test : public ::testing::Test
{
protected:
	~Kelvo_Dynamic_Extents_Test() override
	{
		// A handler left installed would be asked first by the lookups of later tests.
		Kelvo_Dynamic_Extents::SetExtentsHandler(nullptr);
		Kelvo_Shape_System::Reset();
		Kelvo_Animation_System::Reset();
	}
	// A shape owning the parts asked for.
	static const Kelvo_Shape& AddShape(u32 uHash, u32 uFlags, bool bLOS, bool bDynamics, bool bBox)
	{
		Kelvo_Shape xShape;
		xShape.m_uFlags = uFlags;
		xShape.m_pxLOSCollisionData = bLOS ? new Kelvo_CollisionMesh : nullptr;
		xShape.m_pxDynamicsCollisionMesh = bDynamics ? new Kelvo_CollisionMesh : nullptr;
		xShape.m_pxDynamicsCollisionData = bBox ? new Kelvo_Collision_Box(-1, 1, -1, 1, -1, 1) : nullptr;
		EXPECT_TRUE(Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(uHash, std::move(xShape)));
		// The local shape has been moved from, so the parts' addresses must be read from the
		// stored one. Callers hold this reference while adding more shapes.
		return *Kelvo_Shape_System::s_xHandler.GetShape(uHash);
	}
	// A skin owning a collision mesh, and a live physical object wearing it.
	static const Kelvo_Collision_Object* SkinnedEntity(Kelvo_ServerEntity_PhysicalObject& rxEntity)
	{
		Kelvo_Hierarchy_Skin* pxSkin = nullptr;
		EXPECT_TRUE(Kelvo_Animation_System::s_xHandler.NewSkin("hero", pxSkin));
		pxSkin->SetCollisionMesh(new Kelvo_CollisionMesh);
		// The entity names its skin by hash, so this string must match the one given to NewSkin.
		rxEntity.m_uSkinID = Kelvo_GetHashID("hero");
		return pxSkin->GetCollisionObject();
	}
	static const Kelvo_Collision_Object* Lookup(u32 uHash, u32 uGuid)
	{
		return Kelvo_Dynamic_Extents::GetCollisionObject(0, uHash, uGuid);
	}
};

TEST_F(Kelvo_Dynamic_Extents_Test, AShapeGivesItsDynamicsMeshElseItsBoxWhenAskedElseItsLineOfSightMesh)
{
	// Shapes 1 and 2 own the same parts and differ only in flag bit 0: clear, the box is passed
	// over for the line-of-sight mesh; set, the box wins. Shape 3 owns all three and gives its
	// dynamics mesh.
	const Kelvo_Shape& rxFirst = AddShape(1, 0, true, false, true);
	const Kelvo_Shape& rxSecond = AddShape(2, 1, true, false, true);
	const Kelvo_Shape& rxThird = AddShape(3, 0, true, true, true);
	AddShape(4, 1, false, false, false);
	// No entity here has GUID 999, so no skin can answer.
	EXPECT_EQ(Lookup(1, 999), rxFirst.m_pxLOSCollisionData);
	EXPECT_EQ(Lookup(2, 999), rxSecond.m_pxDynamicsCollisionData);
	EXPECT_EQ(Lookup(3, 999), rxThird.m_pxDynamicsCollisionMesh);
	EXPECT_EQ(Lookup(4, 999), &Kelvo_Dynamic_Extents::GetDefaultBox()) << "a shape with nothing falls through";

	const Kelvo_Collision_Box& rxDefault = Kelvo_Dynamic_Extents::GetDefaultBox();
	EXPECT_EQ(Lookup(0, 999), &rxDefault);
	// Down is +Y, so the box reaches 1.8 above its origin.
	EXPECT_EQ(rxDefault.m_xBoundingBox.MinY, -1.8f);
	EXPECT_EQ(rxDefault.m_xBoundingBox.MaxX, 0.3f);
}

TEST_F(Kelvo_Dynamic_Extents_Test, AnEntitysSkinServesUnlessTheEntityIsAboutToBeDestroyed)
{
	Kelvo_ServerEntity_PhysicalObject xEntity(0);
	const Kelvo_Collision_Object* pxSkinObject = SkinnedEntity(xEntity);
	const u32 uGuid = xEntity.GetGuid();
	EXPECT_EQ(Lookup(77, uGuid), pxSkinObject) << "an unknown shape, then the skin";
	EXPECT_EQ(Lookup(77, 999), &Kelvo_Dynamic_Extents::GetDefaultBox());
	// The entity and its skin still exist; only the destroyed mark changes the answer.
	xEntity.SetAsDestroyed();
	EXPECT_EQ(Lookup(77, uGuid), &Kelvo_Dynamic_Extents::GetDefaultBox());
}

// Handed out by address, so it needs static storage.
const Kelvo_Collision_Box s_xHandlersBox(-2, 2, -2, 2, -2, 2);

const Kelvo_Collision_Object* HandlerForTypeOne(int iType, unsigned int, unsigned int)
{
	return iType == 1 ? &s_xHandlersBox : nullptr;
}

TEST_F(Kelvo_Dynamic_Extents_Test, TheHandlerIsAskedFirstAndANullAnswerLeavesItToTheEngine)
{
	const Kelvo_Shape& rxShape = AddShape(1, 0, true, false, false);
	Kelvo_Dynamic_Extents::SetExtentsHandler(HandlerForTypeOne);
	// Shape 1 could answer too, so getting the handler's box proves the order.
	EXPECT_EQ(Kelvo_Dynamic_Extents::GetCollisionObject(1, 1, 999), &s_xHandlersBox);
	// Type 0 makes the handler return null, and shape 1's mesh is found.
	EXPECT_EQ(Kelvo_Dynamic_Extents::GetCollisionObject(0, 1, 999), rxShape.m_pxLOSCollisionData);
}
} // namespace
