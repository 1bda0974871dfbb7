#pragma once
// A loaded skin: a skeleton with its rest pose, per-bone sections and section boxes, marker points,
// mirror table, level-of-detail chain, sound definitions, bounds and collision object. Skins are made
// through the game's allocation hook (Kelvo_Hierarchy_System::Project_AllocateSkin), filled by the
// hierarchy chunk readers and owned by the animation store, which keeps the root of each
// level-of-detail chain; every instance of a model shares its skin.
//
// Ownership: a root skin owns its sections (and their meshes), section boxes, parents, rest poses,
// mirror table and marker points. A lower-detail skin shares these with its root (CopyFromRootSkin)
// and never frees them. Every skin owns its sound definitions, its collision object and the skin
// below it in the chain, so destroying a skin destroys the whole chain below it.
//
// Bone 0 is the root; every other bone's parent comes before it (ParentBone[i] < i), which the reader
// checks. Skins have 1 to kiMaxBones bones: the bone workspaces are that long.
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Bone_RestFrame.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Marker_Point.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Section.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_SectionBoundingBox.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Sound.h"

class Kelvo_Collision_Object;
class Kelvo_CollisionMesh;

class Kelvo_Hierarchy_Skin
{
public:
	static constexpr s32 kiMaxBones = 45;

	s32 NumberOfBones;
	s32 NumberOfVertices; // non-zero for a smooth skin, zero for a rigid one drawn section by section
	Kelvo_Hierarchy_Section* SectionData;
	Kelvo_Hierarchy_SectionBoundingBox* m_pxSectionBoundingBoxData;
	s32* ParentBone;
	Kelvo_Hierarchy_Bone_RestFrame* BoneRestPose;
	Kelvo_Vector_3* BoneRestPosition;		 // model space, computed
	Kelvo_Matrix_3x3* BoneRestOrientation; // the transpose of each bone's model-space orientation
	s32* m_piMirroredBone;				 // null: every bone is its own partner
	Kelvo_String Name;
	u32 m_uNameHashID;
	s32 NumberOfMarkerPoints;
	Kelvo_Hierarchy_Marker_Point* MarkerPoint;
	Kelvo_Hierarchy_Skin* m_pxNextHigherSkin;
	Kelvo_Hierarchy_Skin* m_pxNextLowerSkin;
	f32 m_fMinDistance;
	s32 m_iNumberOfSoundDefns;
	Kelvo_Hierarchy_Sound* m_pxSoundDefns;
	f32 m_fBoundingRadius;
	Kelvo_Bounding_Box m_xBB;
	Kelvo_Collision_Object* m_pxCollisionObject;
	bool m_bHasCollisionBox;
	bool m_bHasCollisionMesh;
	bool m_bHasCustomCollisionBox;

	Kelvo_Hierarchy_Skin() { Initialise(); }
	virtual ~Kelvo_Hierarchy_Skin();
	Kelvo_Hierarchy_Skin(const Kelvo_Hierarchy_Skin&) = delete;
	Kelvo_Hierarchy_Skin& operator=(const Kelvo_Hierarchy_Skin&) = delete;

	virtual s32 GetMirroredBone(s32 iBone) const { return m_piMirroredBone ? m_piMirroredBone[iBone] : iBone; }
	// Reflects one bone's rotation and position through the plane x = 0 in place, unless the bone is
	// a centre bone below a side bone (whose mirroring already carries it). The flag has no effect.
	virtual void ApplyMirroring(s32 iBone, bool bFlag, Kelvo_Quat& rxQuat, Kelvo_Vector_3& rxPos) const;

	// Every count zero, every array and pointer null, no collision object.
	void Initialise();
	// Frees what the skin owns (Ownership above) and initialises it again.
	void Shutdown();

	// Model-space rest positions and orientations from the parent-relative rest pose; makes this the
	// hierarchy system's current skin.
	void CalculateRestPose();
	// The skin's box and radius from the valid section boxes in the rest pose (the root's box left out
	// on a smooth skin; no valid box gives an all-zero box), then the collision box kept in step
	// unless it is a custom one. Nothing happens while the skin has no section boxes.
	void SetupBB();
	// Shares the root skin's bones, rest pose, mirror table, marker points and sections.
	void CopyFromRootSkin(const Kelvo_Hierarchy_Skin& rxRoot);

	Kelvo_Collision_Object* GetCollisionObject() const { return m_pxCollisionObject; }
	// The texture of layer 0 of the material of the skin's mesh (-1 none), and whether the skin draws
	// opaque (always on this platform): the sorted render keys and sorts a model by them.
	int Platform_GetTextureIndex() const;
	bool Platform_IsOpaque() const { return true; }
	const Kelvo_Bounding_Box& GetCollisionBB() const;
	// Replace the collision object: a custom box (never overwritten by SetupBB) or a mesh, which the
	// skin then owns.
	void SetCollisionBB(const Kelvo_Bounding_Box& rxBox);
	void SetCollisionMesh(Kelvo_CollisionMesh* pxMesh);

	const Kelvo_Hierarchy_Sound* GetSoundPropertiesFromAnimSoundID(s32 iAnimSoundID) const
	{
		return Kelvo_Hierarchy_Sound::Find(m_pxSoundDefns, m_iNumberOfSoundDefns, iAnimSoundID);
	}

	bool IsRootSkin() const { return m_pxNextHigherSkin == nullptr; }

private:
	void DestroyCollisionObject();
	void FreeSharedArrays();
};
