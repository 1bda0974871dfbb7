// A body's shape: the definition and cuboid object mesh made from a collision object, the binding
// of a body to it, the inverse inertia, and the support features of the body's box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyDefinition.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectEdge.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBody_ObjectMesh.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_SphereGroup.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Tests/Support/Test_Maths.h"
#include "Tests/Support/Test_Physics.h"
#include "Tests/Support/Test_RigidBodies.h"

namespace
{
typedef Kelvo_AVector3 V;
typedef Kelvo_Physics_RigidBodyInstance Body;

// The fixture hides the class of the same name inside the tests, hence the leading :: wherever the
// real definition is meant.
class Kelvo_Physics_RigidBodyDefinition : public Test_RigidBodies
{
};

TEST_F(Kelvo_Physics_RigidBodyDefinition, TheBoxGivesHalfExtentsCentreOffsetAndRadii)
{
	// The arguments are minimum and maximum for each axis in turn. Y runs from 0 to 4, so its half
	// extent is 2 and its centre offset is 2.
	const Kelvo_Collision_Box xBox(-1, 1, 0, 4, -2, 2);
	const ::Kelvo_Physics_RigidBodyDefinition xDefinition(&xBox);
	EXPECT_EQ(xDefinition.GetOBBHalfExtents(), V(1, 2, 2));
	EXPECT_EQ(xDefinition.GetOBBCentreOffset(), V(0, 2, 0));
	EXPECT_EQ(xDefinition.GetMinimumRadius(), 1.0f);
	// The radii are the smallest and largest half extents. The maximum is therefore 2, not the
	// distance of 3 from the centre to a corner.
	EXPECT_EQ(xDefinition.GetMaximumRadius(), 2.0f);
	EXPECT_EQ(xDefinition.GetCollisionMesh(), nullptr) << "a plain box has no collision mesh";

	Kelvo_CollisionMesh xMesh;
	// For a mesh the extents come from its bounding box: 0 to 2 on each axis puts the centre at
	// (1, 1, 1).
	xMesh.m_xBoundingBox = Kelvo_Bounding_Box(0, 2, 0, 2, 0, 2);
	const ::Kelvo_Physics_RigidBodyDefinition xPolygonal(&xMesh);
	EXPECT_EQ(xPolygonal.GetCollisionMesh(), &xMesh) << "referred to, not copied";
	EXPECT_EQ(xPolygonal.GetOBBCentreOffset(), V(1, 1, 1));
}

TEST_F(Kelvo_Physics_RigidBodyDefinition, TheCuboidHasItsCornersFacesAndEdgesInTheirFixedOrders)
{
	const Kelvo_Bounding_Box xBB(-1, 3, -2, 0, 1, 2);
	Kelvo_Physics_RigidBody_ObjectMesh* pxMesh = Kelvo_Physics_RigidBody_ObjectMesh::CreateCuboid(xBB);
	ASSERT_EQ(pxMesh->GetNumberOfVertices(), 8u);
	ASSERT_EQ(pxMesh->GetNumberOfFaces(), 12u);
	ASSERT_EQ(pxMesh->GetNumberOfEdges(), 12u);
	// The bits of a corner's index choose its side: 4 for maximum X, 2 for maximum Y, 1 for
	// maximum Z. Corner 4 is thus (3, -2, 1), and corner 7 has all three maxima.
	EXPECT_EQ(pxMesh->GetVertexPosition(0), V(-1, -2, 1));
	EXPECT_EQ(pxMesh->GetVertexPosition(1), V(-1, -2, 2));
	EXPECT_EQ(pxMesh->GetVertexPosition(2), V(-1, 0, 1));
	EXPECT_EQ(pxMesh->GetVertexPosition(4), V(3, -2, 1));
	EXPECT_EQ(pxMesh->GetVertexPosition(7), V(3, 0, 2));
	for (u32 i = 0; i < 8; ++i)
	{
		const V n = pxMesh->GetVertexNormal(i);
		EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-6f);
		// (1, -1, 1.5) is the centre of the box, so a positive dot product means that the normal
		// points away from it.
		EXPECT_GT(n * (pxMesh->GetVertexPosition(i) - V(1, -1, 1.5f)), 0.0f) << "corner " << i << " looks out";
	}
	// Corners 2, 3 and 7 all have the maximum Y bit set, so this triangle lies on the +Y side.
	// Each of the six sides is made of two triangles.
	const u16 ausFace8[3] = {2, 3, 7};
	for (u32 k = 0; k < 3; ++k)
		EXPECT_EQ(pxMesh->GetFaceVertexIndex(8, k), ausFace8[k]);
	for (u32 j = 0; j < 12; ++j)
	{
		const V a = pxMesh->GetVertexPosition(pxMesh->GetFaceVertexIndex(j, 0));
		const V b = pxMesh->GetVertexPosition(pxMesh->GetFaceVertexIndex(j, 1));
		const V c = pxMesh->GetVertexPosition(pxMesh->GetFaceVertexIndex(j, 2));
		// The cross product of two sides gives the normal implied by the corner order. For face 8
		// it is (0, 0, 1) ^ (4, 0, 1) = (0, 4, 0), which points out along +Y; swapping two corners
		// would turn it inwards.
		V xWinding = (b - a) ^ (c - a);
		xWinding.Normalise();
		EXPECT_TRUE(Test_Near(pxMesh->GetFaceNormal(j), xWinding)) << "face " << j << " is wound outwards";
		EXPECT_GT(pxMesh->GetFaceNormal(j) * (a - V(1, -1, 1.5f)), 0.0f);
	}
	// Edge 4 runs along X from corner 0 to corner 4, where the -Y and -Z sides meet. Its normal
	// lies halfway between theirs, so both components are -0.7071.
	const Kelvo_Physics_RigidBody_ObjectEdge& rxEdge4 = pxMesh->GetEdge(4);
	EXPECT_EQ(rxEdge4.m_FirstVertexIndex, 0);
	EXPECT_EQ(rxEdge4.m_SecondVertexIndex, 4);
	EXPECT_TRUE(Test_Near(rxEdge4.m_xNormal, V(0, -0.70710677f, -0.70710677f)));
	for (u32 e = 0; e < 12; ++e)
	{
		const Kelvo_Physics_RigidBody_ObjectEdge& rxEdge = pxMesh->GetEdge(e);
		const V xAlong = pxMesh->GetVertexPosition(rxEdge.m_SecondVertexIndex) -
						 pxMesh->GetVertexPosition(rxEdge.m_FirstVertexIndex);
		EXPECT_NEAR(rxEdge.m_xNormal * xAlong, 0.0f, 1e-6f) << "edge " << e;
		EXPECT_NEAR(rxEdge.m_xNormal.Magnitude(), 1.0f, 1e-6f);
	}
	// The caller owns the mesh that CreateCuboid returns.
	delete pxMesh;
}

TEST_F(Kelvo_Physics_RigidBodyDefinition, BindingPlacesTheCornersAndCentreOfMassAboutTheReferencePoint)
{
	const Kelvo_Collision_Box xBox(0, 2, -1, 0, 0, 1);
	Body* px = MakeBareBody(TEST_BODY_DYNAMIC);
	// The pose is written straight into the fields before the shape is given, so binding itself
	// has to work out everything that depends on it.
	px->m_xInstancePosition = V(10, 0, 0);
	px->m_xInstanceOrientation = Test_TurnAboutZ(1.5707964f);
	GiveShape(px, xBox);
	// The centre offset is (1, -0.5, 0.5). A quarter turn about Z takes (x, y) to (-y, x), giving
	// (0.5, 1, 0.5), and the position adds 10 to X.
	EXPECT_TRUE(Test_Near(px->m_xCentreOfMass, V(10.5f, 1, 0.5f)));
	// The previous state starts equal to the current one, so a newly bound body shows no motion.
	EXPECT_EQ(px->m_xPreviousCentreOfMass, px->m_xCentreOfMass);
	EXPECT_TRUE(px->m_bPrevPositionValid);
	EXPECT_TRUE(Test_Near(px->m_pxObjectVertexPosition[7], V(10, 2, 1))) << "corner (2, 0, 1) turned by a quarter";
	EXPECT_TRUE(Test_Near(px->m_pxObjectVertexPrevPosition[7], V(10, 2, 1)));
	// After the turn, the box's Y range of -1 to 0 becomes X from 10 to 11, and its X range of 0
	// to 2 becomes Y.
	EXPECT_TRUE(Test_Near(px->m_xBoundingBox, Kelvo_Bounding_Box(10, 11, 0, 2, 0, 1)));
	// The rendering position is the reference point the body was placed by, not its centre of
	// mass.
	EXPECT_TRUE(Test_Near(px->GetRenderingPosition(), V(10, 0, 0)));
}

TEST_F(Kelvo_Physics_RigidBodyDefinition, TheInverseInertiaIsThatOfASolidBoxOrSphere)
{
	// For a box each entry is 3 * inverse mass / (sum of the squares of the other two half
	// extents): the unit box gives 3 / (0.25 + 0.25) = 6. For a sphere it is 2.5 * inverse mass /
	// radius squared. Sizes below 0.05 are raised to 0.05, which keeps the result bounded: the
	// tiny sphere gives 2.5 / 0.0025 = 1000.
	const struct
	{
		const char* m_szName;
		Test_BodyKind m_eKind;
		V m_xHalfExtents;
		COLLISION_PROXY m_eProxy;
		f32 m_fInvMass;
		V m_xDiagonal;
	} axCases[] = {
		{"unit box", TEST_BODY_DYNAMIC, V(0.5f, 0.5f, 0.5f), COLLISION_PROXY_OBB, 1.0f, V(6, 6, 6)},
		{"a thin side counts as 0.05", TEST_BODY_DYNAMIC, V(0.5f, 0.01f, 0.5f), COLLISION_PROXY_OBB, 1.0f,
		 V(3.0f / 0.2525f, 6, 3.0f / 0.2525f)},
		{"half the inverse mass", TEST_BODY_DYNAMIC, V(1, 2, 3), COLLISION_PROXY_POLYGONAL, 0.5f,
		 V(1.5f / 13, 1.5f / 10, 1.5f / 5)},
		{"a stack uses its box", TEST_BODY_DYNAMIC, V(0.3f, 1, 0.3f), COLLISION_PROXY_SPHERESTACK, 1.0f,
		 V(3.0f / 1.09f, 3.0f / 0.18f, 3.0f / 1.09f)},
		{"a sphere of the largest half extent", TEST_BODY_DYNAMIC, V(0.5f, 1, 0.2f), COLLISION_PROXY_SPHERE, 1.0f,
		 V(2.5f, 2.5f, 2.5f)},
		{"a tiny sphere counts as 0.05", TEST_BODY_DYNAMIC, V(0.01f, 0.01f, 0.01f), COLLISION_PROXY_SPHERE, 1.0f,
		 V(1000, 1000, 1000)},
		{"static bodies count as no mass", TEST_BODY_STATIC, V(0.5f, 0.5f, 0.5f), COLLISION_PROXY_OBB, 1.0f,
		 V(0, 0, 0)},
		{"so do externally controlled ones", TEST_BODY_EXTERNAL, V(0.5f, 0.5f, 0.5f), COLLISION_PROXY_OBB, 1.0f,
		 V(0, 0, 0)},
	};
	for (const auto& rxCase : axCases)
	{
		const Kelvo_Collision_Box xBox =
			Box(rxCase.m_xHalfExtents.m_fX, rxCase.m_xHalfExtents.m_fY, rxCase.m_xHalfExtents.m_fZ);
		Body* px = MakeBody(rxCase.m_eKind, xBox, V(0, 0, 0));
		// Set before SetInvMass, which recalculates the tensor from the proxy; assigning the field
		// alone updates nothing.
		px->m_eCollisionProxy = rxCase.m_eProxy;
		px->SetInvMass(rxCase.m_fInvMass);
		EXPECT_TRUE(Test_Near(px->m_xInvInertiaTensorDiagonal, rxCase.m_xDiagonal, 1e-3f)) << rxCase.m_szName;
		const bool bDynamic = rxCase.m_eKind == TEST_BODY_DYNAMIC;
		// The body is not turned, so the first world entry equals the body's own X entry. The
		// tolerance scales with the expected value and is 0 for the massless cases, which must
		// match exactly.
		EXPECT_NEAR(px->m_xWorldInvInertiaTensor.m_xCol1.m_fX, bDynamic ? rxCase.m_xDiagonal.m_fX : 0.0f,
					1e-4f * rxCase.m_xDiagonal.m_fX)
			<< rxCase.m_szName;
	}
	// A body without a shape has no extents to divide by, so it gets a zero tensor and zero half
	// extents.
	Body* pxBare = MakeBareBody(TEST_BODY_DYNAMIC);
	pxBare->CalculateInvInertiaTensorDiagonal();
	EXPECT_EQ(pxBare->m_xInvInertiaTensorDiagonal, V(0, 0, 0));
	EXPECT_EQ(pxBare->GetHalfExtents(), V(0, 0, 0));
}

TEST_F(Kelvo_Physics_RigidBodyDefinition, TheWorldTensorTurnsWithTheBodyAndPlainActorsHaveNone)
{
	const Kelvo_Collision_Box xBox = Box(1, 0.5f, 0.5f);
	Body* px = MakeBody(TEST_BODY_DYNAMIC, xBox, V(0, 0, 0));
	px->SetOrientation(Test_TurnAboutZ(1.5707964f)); // body X along world Y
	const V D = px->m_xInvInertiaTensorDiagonal;
	// With body X along world Y, the X and Y entries change places: D is (6, 2.4, 2.4), so the
	// world diagonal is (2.4, 6, 2.4).
	EXPECT_TRUE(Test_Near(px->m_xWorldInvInertiaTensor,
						  Kelvo_AMatrix3x3(V(D.m_fY, 0, 0), V(0, D.m_fX, 0), V(0, 0, D.m_fZ)), 1e-4f));
	const V w = V(0.3f, -0.2f, 0.7f);
	const V xBodySpace = px->m_xInstanceOrientation.ApplyTranspose(w);
	// The long way round: take the vector into body space, scale it by the diagonal, and turn it
	// back. The getter's matrix has to do the same in one product.
	const V xExpected =
		V(xBodySpace.m_fX * D.m_fX, xBodySpace.m_fY * D.m_fY, xBodySpace.m_fZ * D.m_fZ) * px->m_xInstanceOrientation;
	EXPECT_TRUE(Test_Near(w * px->GetInvInertiaTensorDiagonal(), xExpected, 1e-4f));

	px->m_bActor = true;
	// Setting a flag does not touch the stored tensor, so it must be recalculated after each
	// change.
	px->CalculateWorldInvInertiaTensor();
	EXPECT_TRUE(Test_Near(px->m_xWorldInvInertiaTensor.m_xCol1, V(0, 0, 0), 0.0f));
	px->m_bActor_MoveAsVehicle = true;
	px->CalculateWorldInvInertiaTensor();
	EXPECT_NEAR(px->m_xWorldInvInertiaTensor.m_xCol1.m_fX, D.m_fY, 1e-4f) << "a vehicle actor turns under contacts";
}

TEST_F(Kelvo_Physics_RigidBodyDefinition, GetInvMassCountsStaticAndExternalBodiesAsImmovableOnlyWhenAsked)
{
	Body* pxStatic = MakeBareBody(TEST_BODY_STATIC);
	Body* pxExternal = MakeBareBody(TEST_BODY_EXTERNAL);
	Body* pxDynamic = MakeBareBody(TEST_BODY_DYNAMIC);
	pxStatic->m_fInvMass = pxExternal->m_fInvMass = pxDynamic->m_fInvMass = 0.25f;
	// The argument decides whether the kind of body counts. With true, static and external bodies
	// give 0; with false, the stored 0.25 comes back whatever the kind.
	EXPECT_EQ(pxStatic->GetInvMass(true), 0.0f);
	EXPECT_EQ(pxExternal->GetInvMass(true), 0.0f);
	EXPECT_EQ(pxDynamic->GetInvMass(true), 0.25f);
	EXPECT_EQ(pxStatic->GetInvMass(false), 0.25f);
}

TEST_F(Kelvo_Physics_RigidBodyDefinition, ABodysSphereGroupFollowsItsProxy)
{
	const Kelvo_Collision_Box xFlat = Box(1, 0.5f, 2), xTall = Box(0.3f, 1.0f, 0.3f);
	Body* pxBox = MakeBody(TEST_BODY_DYNAMIC, xFlat, V(1, 2, 3));
	const Kelvo_Physics_SphereGroup xBoxGroup(*pxBox);
	EXPECT_EQ(xBoxGroup.GetNumberOfSpheres(), 1u);
	EXPECT_EQ(xBoxGroup.GetSphereRadius(), 0.25f) << "half the smallest half extent";
	EXPECT_EQ(xBoxGroup.GetSphereCentres()[0], V(1, 2, 3));
	pxBox->m_eCollisionProxy = COLLISION_PROXY_SPHERE;
	EXPECT_EQ(Kelvo_Physics_SphereGroup(*pxBox).GetSphereRadius(), 2.0f) << "the largest half extent";

	Body* pxStack = MakeBody(TEST_BODY_DYNAMIC, xTall, V(0, 0, 0));
	pxStack->m_eCollisionProxy = COLLISION_PROXY_SPHERESTACK;
	pxStack->SetOrientation(Test_TurnAboutZ(1.5707964f)); // body Y along world -X
	const Kelvo_Physics_SphereGroup xStack(*pxStack);
	ASSERT_EQ(xStack.GetNumberOfSpheres(), 4u);
	EXPECT_FLOAT_EQ(xStack.GetSphereRadius(), 0.3f);
	// The end spheres sit one radius inside the ends, at 1 - 0.3 = 0.7, and the others are evenly
	// spaced between them. The gap of 1.4 / 3 = 0.47 is less than the diameter of 0.6, so
	// neighbours overlap.
	const f32 afOffsets[4] = {0.7f, 0.7f / 3.0f, -0.7f / 3.0f, -0.7f};
	for (u32 i = 0; i < 4; ++i)
		EXPECT_TRUE(Test_Near(xStack.GetSphereCentres()[i], V(-afOffsets[i], 0, 0))) << "sphere " << i;
}

// The points as a set: the order around a face is the box's own.
std::vector<V> Sorted(const V* pxPoints, u32 uCount)
{
	std::vector<V> ax(pxPoints, pxPoints + uCount);
	// Rounded to four places because both the sort and the final comparison are exact; a tiny
	// error in X could otherwise change the order of two points.
	for (V& v : ax)
		v.Set(std::round(v.m_fX * 1e4f) / 1e4f, std::round(v.m_fY * 1e4f) / 1e4f, std::round(v.m_fZ * 1e4f) / 1e4f);
	std::sort(ax.begin(), ax.end(),
			  [](const V& a, const V& b)
			  { return a.m_fX != b.m_fX ? a.m_fX < b.m_fX : (a.m_fY != b.m_fY ? a.m_fY < b.m_fY : a.m_fZ < b.m_fZ); });
	return ax;
}

TEST_F(Kelvo_Physics_RigidBodyDefinition, TheSupportFeatureIsTheFaceEdgeOrCornerFurthestAgainstTheAxis)
{
	const Kelvo_Collision_Box xBox(0, 2, 0, 4, 0, 6); // half extents (1, 2, 3), centre offset (1, 2, 3)
	Body* px = MakeBody(TEST_BODY_DYNAMIC, xBox, V(9, 8, 7));
	const V c(10, 10, 10);
	// The body's position is the box's minimum corner, so the box spans (9, 8, 7) to (11, 12, 13)
	// around this centre.
	ASSERT_EQ(px->GetCollisionMeshCentre(), c);
	const f32 s = 0.70710677f, t = 0.57735026f;
	// The feature is made of the corners with the lowest dot product with the axis. For (s, s, 0)
	// these have minimum X and Y, with Z free, which leaves the edge from (9, 8, 7) to (9, 8, 13).
	// The expected points must be listed in the order Sorted gives: by X, then Y, then Z.
	const struct
	{
		const char* m_szName;
		V m_xAxis;
		std::vector<V> m_axPoints;
	} axCases[] = {
		{"along -Y: the +Y face", V(0, -1, 0), {V(9, 12, 7), V(9, 12, 13), V(11, 12, 7), V(11, 12, 13)}},
		{"along +Z: the -Z face", V(0, 0, 1), {V(9, 8, 7), V(9, 12, 7), V(11, 8, 7), V(11, 12, 7)}},
		{"between X and Y: an edge along Z", V(s, s, 0), {V(9, 8, 7), V(9, 8, 13)}},
		{"along the diagonal: one corner", V(t, t, t), {V(9, 8, 7)}},
	};
	for (const auto& rxCase : axCases)
	{
		// Four is enough, as the largest feature of a box is a face; uCount tells how many entries
		// were filled in.
		V axPoints[4];
		const u32 uCount = px->GetSupportFeature(axPoints, rxCase.m_xAxis);
		EXPECT_EQ(Sorted(axPoints, uCount), rxCase.m_axPoints) << rxCase.m_szName;
	}
}
} // namespace
