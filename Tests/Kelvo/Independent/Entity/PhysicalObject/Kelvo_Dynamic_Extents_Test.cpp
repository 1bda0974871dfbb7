// The engine's collision-extents lookup: the installed handler, then a shape's collision data, then
// the entity's skin, else the default box.
#include <gtest/gtest.h>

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
class Kelvo_Dynamic_Extents_Test : public ::testing::Test
{
protected:
	~Kelvo_Dynamic_Extents_Test() override
	{
		Kelvo_Dynamic_Extents::SetExtentsHandler(nullptr);
		Kelvo_Shape_System::Reset();
		Kelvo_Animation_System::Reset();
	}
	static void AddShape(u32 uHash, u32 uFlags, const Kelvo_CollisionMesh* pxLOS, const Kelvo_CollisionMesh* pxDynamics,
						 const Kelvo_Collision_Box* pxBox)
	{
		Kelvo_Shape xShape;
		xShape.m_uFlags = uFlags;
		xShape.m_pxLOSCollisionData = pxLOS;
		xShape.m_pxDynamicsCollisionMesh = pxDynamics;
		xShape.m_pxDynamicsCollisionData = pxBox;
		ASSERT_TRUE(Kelvo_Shape_System::s_xHandler.m_xShapeTree.Add(uHash, xShape));
	}
	// A skin owning a collision mesh, and a live physical object wearing it.
	static const Kelvo_Collision_Object* SkinnedEntity(Kelvo_ServerEntity_PhysicalObject& rxEntity)
	{
		Kelvo_Hierarchy_Skin* pxSkin = nullptr;
		EXPECT_TRUE(Kelvo_Animation_System::s_xHandler.NewSkin("hero", pxSkin));
		pxSkin->SetCollisionMesh(new Kelvo_CollisionMesh);
		rxEntity.m_uSkinID = Kelvo_GetHashID("hero");
		return pxSkin->GetCollisionObject();
	}
	static const Kelvo_Collision_Object* Lookup(u32 uHash, u32 uGuid)
	{
		return Kelvo_Dynamic_Extents::GetCollisionObject(0, uHash, uGuid);
	}

	Kelvo_CollisionMesh m_xLOS, m_xDynamics;
	const Kelvo_Collision_Box m_xBox{-1, 1, -1, 1, -1, 1};
};

TEST_F(Kelvo_Dynamic_Extents_Test, AShapeGivesItsDynamicsMeshElseItsBoxWhenAskedElseItsLineOfSightMesh)
{
	AddShape(1, 0, &m_xLOS, nullptr, &m_xBox);
	AddShape(2, 1, &m_xLOS, nullptr, &m_xBox);
	AddShape(3, 0, &m_xLOS, &m_xDynamics, &m_xBox);
	AddShape(4, 1, nullptr, nullptr, nullptr);
	EXPECT_EQ(Lookup(1, 999), &m_xLOS);
	EXPECT_EQ(Lookup(2, 999), &m_xBox);
	EXPECT_EQ(Lookup(3, 999), &m_xDynamics);
	EXPECT_EQ(Lookup(4, 999), &Kelvo_Dynamic_Extents::GetDefaultBox()) << "a shape with nothing falls through";

	const Kelvo_Collision_Box& rxDefault = Kelvo_Dynamic_Extents::GetDefaultBox();
	EXPECT_EQ(Lookup(0, 999), &rxDefault);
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
	xEntity.SetAsDestroyed();
	EXPECT_EQ(Lookup(77, uGuid), &Kelvo_Dynamic_Extents::GetDefaultBox());
}

const Kelvo_Collision_Box s_xHandlersBox(-2, 2, -2, 2, -2, 2);

const Kelvo_Collision_Object* HandlerForTypeOne(int iType, unsigned int, unsigned int)
{
	return iType == 1 ? &s_xHandlersBox : nullptr;
}

TEST_F(Kelvo_Dynamic_Extents_Test, TheHandlerIsAskedFirstAndANullAnswerLeavesItToTheEngine)
{
	AddShape(1, 0, &m_xLOS, nullptr, nullptr);
	Kelvo_Dynamic_Extents::SetExtentsHandler(HandlerForTypeOne);
	EXPECT_EQ(Kelvo_Dynamic_Extents::GetCollisionObject(1, 1, 999), &s_xHandlersBox);
	EXPECT_EQ(Kelvo_Dynamic_Extents::GetCollisionObject(0, 1, 999), &m_xLOS);
}
} // namespace
