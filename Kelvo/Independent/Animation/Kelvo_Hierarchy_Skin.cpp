/*
 * Looks after a skin's memory, rest pose, bounds and collision object, and mirrors single bone
 * poses. Data runs one way: CalculateRestPose turns parent-relative poses into model space, and
 * SetupBB reads that result to place the section boxes, so it has to come second. The collision
 * flags record what kind of object is held and decide whether SetupBB may resize it. A null
 * m_pxNextHigherSkin marks the skin that frees the shared arrays.
 */
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"

#include <cassert>

#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Maths.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"

Kelvo_Hierarchy_Skin::~Kelvo_Hierarchy_Skin()
{
	Shutdown();
	// A skin being destroyed is never left as the one the hierarchy system works on.
	if (Kelvo_Hierarchy_System::s_pxSkin == this)
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
}

// Overwrites pointers without freeing them, so a filled skin has to go through Shutdown instead.
void Kelvo_Hierarchy_Skin::Initialise()
{
	NumberOfBones = 0;
	NumberOfVertices = 0;
	SectionData = nullptr;
	m_pxSectionBoundingBoxData = nullptr;
	ParentBone = nullptr;
	BoneRestPose = nullptr;
	BoneRestPosition = nullptr;
	BoneRestOrientation = nullptr;
	m_piMirroredBone = nullptr;
	m_uNameHashID = 0;
	NumberOfMarkerPoints = 0;
	MarkerPoint = nullptr;
	m_pxNextHigherSkin = nullptr;
	m_pxNextLowerSkin = nullptr;
	m_fMinDistance = 0.0f;
	m_iNumberOfSoundDefns = 0;
	m_pxSoundDefns = nullptr;
	m_fBoundingRadius = 0.0f;
	m_xBB.Zero();
	m_pxCollisionObject = nullptr;
	m_bHasCollisionBox = m_bHasCollisionMesh = m_bHasCustomCollisionBox = false;
}

void Kelvo_Hierarchy_Skin::FreeSharedArrays()
{
	// Needs NumberOfBones as it was when SectionData was made, and must delete the meshes before
	// the array that points to them.
	if (SectionData)
		for (s32 b = 0; b < NumberOfBones; ++b)
			delete SectionData[b].m_pxCollisionMesh;
	delete[] SectionData;
	delete[] m_pxSectionBoundingBoxData;
	delete[] ParentBone;
	delete[] BoneRestPose;
	delete[] BoneRestPosition;
	delete[] BoneRestOrientation;
	delete[] m_piMirroredBone;
	delete[] MarkerPoint;
}

void Kelvo_Hierarchy_Skin::Shutdown()
{
	Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_ANIMATION);
	// Tested before Initialise clears m_pxNextHigherSkin, after which any skin would count as a
	// root.
	if (IsRootSkin())
		FreeSharedArrays();
	delete[] m_pxSoundDefns;
	delete m_pxCollisionObject;
	// Runs the lower skin's own Shutdown, and so on down the chain. Its link upwards must still be
	// set, or it would free the shared arrays a second time.
	delete m_pxNextLowerSkin;
	Kelvo_ResourceAllocator::PopResource();
	Initialise();
}

void Kelvo_Hierarchy_Skin::CalculateRestPose()
{
	Kelvo_Hierarchy_System::s_pxSkin = this;
	// Parents come before their children, so one pass in bone order visits every parent first: the
	// same results as a depth-first walk from the root.
	for (s32 b = 0; b < NumberOfBones; ++b)
	{
		Kelvo_Matrix_3x3 xParentOrientation = Kelvo_Maths::IdentityMatrix3x3;
		Kelvo_Vector_3 xParentPosition = Kelvo_Maths::ZeroVector3;
		if (b > 0)
		{
			const s32 p = ParentBone[b];
			assert(p >= 0 && p < b);
			// Stored orientations are transposes, so the parent's is turned back before use. With
			// an unrotated parent at (0, 1, 0), a child offset of (0, 0.5, 0) ends at (0, 1.5, 0).
			xParentOrientation = BoneRestOrientation[p];
			xParentOrientation.Transpose();
			xParentPosition = BoneRestPosition[p];
		}
		Kelvo_Matrix_3x3 xLocal;
		BoneRestPose[b].Quat.ToMatrix(xLocal);
		Kelvo_Matrix_3x3 xOrientation = xParentOrientation * xLocal;
		BoneRestPosition[b] = BoneRestPose[b].Position * xParentOrientation + xParentPosition;
		xOrientation.Transpose();
		BoneRestOrientation[b] = xOrientation;
	}
}

void Kelvo_Hierarchy_Skin::SetupBB()
{
	if (!m_pxSectionBoundingBoxData)
		return;
	m_xBB.Reset();
	bool bAnyValid = false;
	// A smooth skin with a single bone skips that bone and so ends with the zero box.
	for (s32 b = NumberOfVertices != 0 ? 1 : 0; b < NumberOfBones; ++b)
	{
		const Kelvo_Hierarchy_SectionBoundingBox& rxSection = m_pxSectionBoundingBoxData[b];
		if (!rxSection.IsValid())
			continue;
		Kelvo_Matrix_3x3 xOrientation = BoneRestOrientation[b];
		xOrientation.Transpose();
		Kelvo_Bounding_Box xBox;
		xBox.FromOBB(rxSection.m_xBB, xOrientation, false);
		const Kelvo_Vector_3& p = BoneRestPosition[b];
		m_xBB.Set(Kelvo_Vector_3(xBox.MinX, xBox.MinY, xBox.MinZ) + p);
		m_xBB.Set(Kelvo_Vector_3(xBox.MaxX, xBox.MaxY, xBox.MaxZ) + p);
		bAnyValid = true;
	}
	if (!bAnyValid)
		m_xBB.Zero();
	m_fBoundingRadius = m_xBB.CalculateRadius();
	// A mesh or custom box is left alone. The cast below depends on m_bHasCollisionBox being set
	// only while the object is a Kelvo_Collision_Box.
	if (!m_pxCollisionObject)
	{
		m_bHasCollisionBox = true;
		m_pxCollisionObject = new Kelvo_Collision_Box(m_xBB);
	}
	else if (m_bHasCollisionBox && !m_bHasCustomCollisionBox)
		static_cast<Kelvo_Collision_Box*>(m_pxCollisionObject)->ChangeBB(m_xBB);
}

// Copies pointers, not arrays, so the root must outlive this skin's use of them. The section boxes
// are not copied: SetupBB does nothing here unless this skin has boxes of its own.
void Kelvo_Hierarchy_Skin::CopyFromRootSkin(const Kelvo_Hierarchy_Skin& rxRoot)
{
	NumberOfBones = rxRoot.NumberOfBones;
	ParentBone = rxRoot.ParentBone;
	BoneRestPose = rxRoot.BoneRestPose;
	BoneRestPosition = rxRoot.BoneRestPosition;
	BoneRestOrientation = rxRoot.BoneRestOrientation;
	m_piMirroredBone = rxRoot.m_piMirroredBone;
	NumberOfMarkerPoints = rxRoot.NumberOfMarkerPoints;
	MarkerPoint = rxRoot.MarkerPoint;
	SectionData = rxRoot.SectionData;
}

const Kelvo_Bounding_Box& Kelvo_Hierarchy_Skin::GetCollisionBB() const
{
	// The reference points into the collision object when there is one, so it ends with that
	// object.
	return m_pxCollisionObject ? m_pxCollisionObject->m_xBoundingBox : m_xBB;
}

void Kelvo_Hierarchy_Skin::DestroyCollisionObject()
{
	// The flags must still describe the old object here, so the setters call this before changing
	// them.
	if (m_bHasCollisionBox || m_bHasCollisionMesh)
	{
		delete m_pxCollisionObject;
		m_pxCollisionObject = nullptr;
	}
}

void Kelvo_Hierarchy_Skin::SetCollisionBB(const Kelvo_Bounding_Box& rxBox)
{
	DestroyCollisionObject();
	m_bHasCollisionBox = m_bHasCustomCollisionBox = true;
	m_bHasCollisionMesh = false;
	m_pxCollisionObject = new Kelvo_Collision_Box(rxBox);
}

void Kelvo_Hierarchy_Skin::SetCollisionMesh(Kelvo_CollisionMesh* pxMesh)
{
	DestroyCollisionObject();
	m_pxCollisionObject = pxMesh;
	m_bHasCollisionMesh = true;
	m_bHasCollisionBox = m_bHasCustomCollisionBox = false;
}

void Kelvo_Hierarchy_Skin::ApplyMirroring(s32 iBone, bool, Kelvo_Quat& rxQuat, Kelvo_Vector_3& rxPos) const
{
	// A centre bone is its own partner. If bone 4 is one and its parent 3 has partner 7, the walk
	// meets 3 and leaves bone 4 unchanged; with centre bones all the way up it is reflected.
	if (m_piMirroredBone && m_piMirroredBone[iBone] == iBone)
	{
		// The walk stops at the root as well as at bone 0's own parent (-1), which has no entry.
		for (s32 p = ParentBone[iBone]; p > 0; p = ParentBone[p])
			if (m_piMirroredBone[p] != p)
				return;
	}
	rxQuat.y = -rxQuat.y;
	rxQuat.z = -rxQuat.z;
	rxPos.x = -rxPos.x;
}
