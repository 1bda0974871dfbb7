#pragma once
// The solid shape of something that moves or can be hit, in its own body space: a bounding box with
// the radius of the sphere about its centre that encloses it, the flags and material of the whole
// object, and the ability to answer a line-of-sight ray and to hand out its surface as triangles.
// The base answers as its box; Kelvo_Collision_Box is the plain box of shapes, skins and actors, and
// Kelvo_CollisionMesh answers with real polygons. Bodies and entities only point at their objects.
//
// The LOS operations follow the shared line-of-sight records: the output's distance is the current
// limit, and a test writes the output only when it finds a nearer hit. The caller fills in the
// entity hit.
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"

class Kelvo_CollisionMesh;
class Kelvo_Collision_Poly;
class Kelvo_LOS_InputData;
class Kelvo_LOS_OutputData;

class Kelvo_Collision_Object
{
public:
	Kelvo_Bounding_Box m_xBoundingBox;
	f32 m_fBoundingRadius = 0.0f;
	u16 m_usOverallFlags = 0;
	s16 m_sOverallMaterial = -1;
	u32 m_uOverallMaterialResponse = 0;

	Kelvo_Collision_Object() = default;
	virtual ~Kelvo_Collision_Object() = default;

	// Writes the surface as world-space triangles (turned by *pxOrientation when given, then moved by
	// xPosition) at *ppxPolys, at most iMaxPolys of them, and advances *ppxPolys past them. Returns
	// the number written; 0 for iMaxPolys < 1 or a null cursor.
	virtual s32 FillPolyArray(s32 iMaxPolys, Kelvo_Collision_Poly** ppxPolys, const Kelvo_Vector_3& xPosition,
							  const Kelvo_Matrix_3x3* pxOrientation) const;
	virtual bool LOSTest(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
						 const Kelvo_LOS_InputData& xInput, Kelvo_LOS_OutputData& xOutput) const;
	virtual const Kelvo_CollisionMesh* GetMesh() const { return nullptr; }

	// The ray against the box turned and placed with the body, behind a sphere gate.
	bool LOSTestRotatedBB(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
						  const Kelvo_LOS_InputData& xInput, Kelvo_LOS_OutputData& xOutput) const;
	// The ray against the bounding sphere about the body position plus the box centre (unturned).
	bool LOSTestSphere(const Kelvo_Vector_3& xPosition, const Kelvo_LOS_InputData& xInput,
					   Kelvo_LOS_OutputData& xOutput) const;
	// Widens each flat axis (minimum equal to maximum) by 0.001.
	void ResetBB();

	// Corner k = 4x + 2y + z of the box (0 the minimum, 1 the maximum on each axis); three corner
	// numbers per triangle, two triangles per face, faces -Y, +X, -Z, +Y, -X, +Z.
	static const s32 s_iaTriIndex[12][3];

protected:
	// The ray reaches the object's sphere about xCentre nearer than the output's distance; writes that
	// distance.
	bool SphereGate(const Kelvo_Vector_3& xCentre, const Kelvo_LOS_InputData& xInput, const Kelvo_LOS_OutputData& xOutput,
					f32& rfDistance) const;
	// The ray turned into body space meets the box nearer than the output's distance.
	bool BoxGate(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, const Kelvo_LOS_InputData& xInput,
				 const Kelvo_LOS_OutputData& xOutput, f32& rfDistance, bool& rbInside, Kelvo_Vector_3& rxNormal) const;
	void WriteHit(Kelvo_LOS_OutputData& xOutput, f32 fDistance, u16 usFlags, s16 sMaterial,
				  const Kelvo_Vector_3& xNormal) const;
	bool IgnoredBy(const Kelvo_LOS_InputData& xInput) const;
};
