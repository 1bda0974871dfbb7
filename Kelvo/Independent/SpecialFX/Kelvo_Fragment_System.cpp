/*
 * Keeps the fragment types in a fixed table whose slots are the node indices of a hash tree keyed
 * by fragment hash. NewFragmentType fills both, and lookups go from the hash to an index and then
 * to a slot. GenerateFragments starts from a shape instance, finds its shape and passes the work
 * to that shape's type. Initialise has to come first, because without a tree no type can be added
 * or found. Reset and Shutdown clear the table along with the tree, so that no index outlives its
 * type.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"

#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Hierarchy.h"
#include "Kelvo/Independent/Core/Kelvo_HashTree.h"
#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"
#include "Kelvo/Independent/Entity/Ephemera/Kelvo_Entity_AnimatedFragment.h"
#include "Kelvo/Independent/Entity/Ephemera/Kelvo_Entity_Fragment.h"
#include "Kelvo/Independent/Mesh/Kelvo_CollisionMesh.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"

Kelvo_FragmentType* Kelvo_Fragment_System::s_apxFragmentTypes[kiMaxFragmentTypes] = {};
s32 Kelvo_Fragment_System::s_iNumberOfFragmentTypes = 0;
Kelvo_HashTree* Kelvo_Fragment_System::s_pxFragmentTree = nullptr;
// Debris is spawned through these two pointers, which spares the fragment type code from depending
// on the entity classes.
Kelvo_Fragment_System::PieceSpawner Kelvo_Fragment_System::s_pfnSpawnPiece = &Kelvo_Fragment_System::SpawnEntityFragment;
Kelvo_Fragment_System::AnimatedSpawner Kelvo_Fragment_System::s_pfnSpawnAnimated = &Kelvo_Fragment_System::SpawnAnimatedFragment;

void Kelvo_Fragment_System::SpawnEntityFragment(u32 uShapeHash, const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation,
												const Kelvo_Vector_3& xVelocity)
{
	Kelvo_Entity_Fragment::Project_Create(uShapeHash, xPosition, xOrientation, xVelocity);
}

void Kelvo_Fragment_System::SpawnAnimatedFragment(u32 uSkinHash, u32 uAnimHash, const Kelvo_Vector_3& xPosition,
												  const Kelvo_Matrix_3x3& xOrientation)
{
	Kelvo_Entity_AnimatedFragment::Project_Create(uSkinHash, uAnimHash, xPosition, xOrientation);
}

void Kelvo_Fragment_System::Initialise()
{
	delete s_pxFragmentTree;
	s_pxFragmentTree = new Kelvo_HashTree(Kelvo_HashTree::kiUnlimited, 0);
	s_iNumberOfFragmentTypes = 0;
}

// Walks every slot and not just the counted ones. Clearing each pointer makes a second call
// harmless.
void Kelvo_Fragment_System::FreeTypes()
{
	for (Kelvo_FragmentType*& rpxType : s_apxFragmentTypes)
	{
		delete rpxType;
		rpxType = nullptr;
	}
	s_iNumberOfFragmentTypes = 0;
}

void Kelvo_Fragment_System::Reset()
{
	// The tree is emptied but kept, so types can be added again straight away; Shutdown deletes it
	// as well.
	FreeTypes();
	if (s_pxFragmentTree)
		s_pxFragmentTree->Reset();
}

void Kelvo_Fragment_System::Shutdown()
{
	FreeTypes();
	delete s_pxFragmentTree;
	s_pxFragmentTree = nullptr;
}

// Returns true only when a new type was made. For a hash already in the tree it returns false with
// the existing type in rpxType, and on failure false with null, so a caller can tell a duplicate
// from a refusal by the pointer.
bool Kelvo_Fragment_System::NewFragmentType(u32 uFragmentHash, Kelvo_FragmentType*& rpxType)
{
	rpxType = nullptr;
	if (!s_pxFragmentTree)
		return false;
	if (const Kelvo_HashTree_Node* pxKnown = s_pxFragmentTree->Find(uFragmentHash))
	{
		rpxType = pxKnown->m_iIndex >= 0 && pxKnown->m_iIndex < kiMaxFragmentTypes ? s_apxFragmentTypes[pxKnown->m_iIndex] : nullptr;
		return false;
	}
	// The table must not be overrun: the tree gains no node for a type that has no slot.
	if (s_iNumberOfFragmentTypes >= kiMaxFragmentTypes)
		return false;
	// The type is allocated before the tree is touched, so running out of memory here leaves no
	// node without a type.
	Kelvo_FragmentType* pxType = new (std::nothrow) Kelvo_FragmentType(uFragmentHash);
	bool bAdded = false;
	Kelvo_HashTree_Node* pxNode = pxType ? s_pxFragmentTree->FindOrAdd(uFragmentHash, bAdded) : nullptr;
	// The node's index becomes the table slot, so it is checked against the table's size before
	// the write. On refusal the new type is deleted, as nothing else holds it yet.
	if (!pxNode || pxNode->m_iIndex < 0 || pxNode->m_iIndex >= kiMaxFragmentTypes)
	{
		delete pxType;
		return false;
	}
	s_apxFragmentTypes[pxNode->m_iIndex] = pxType;
	++s_iNumberOfFragmentTypes;
	rpxType = pxType;
	return true;
}

// Gives null when there is no tree or when the index falls outside the table.
Kelvo_FragmentType* Kelvo_Fragment_System::GetFragmentType(u32 uFragmentHash)
{
	const s32 iSlot = s_pxFragmentTree ? s_pxFragmentTree->GetIndex(uFragmentHash) : -1;
	return iSlot >= 0 && iSlot < kiMaxFragmentTypes ? s_apxFragmentTypes[iSlot] : nullptr;
}

// The first entry flagged as the destroyed shape wins. The result is 0 when the type is unknown,
// has no entries or has none flagged.
u32 Kelvo_Fragment_System::GetDestroyedShapeHash(u32 uFragmentHash)
{
	const Kelvo_FragmentType* pxType = GetFragmentType(uFragmentHash);
	for (s32 i = 0; pxType && pxType->m_pxFragments && i < pxType->m_iNumberOfFragments; ++i)
		if (pxType->m_pxFragments[i].m_uFlags & Kelvo_Fragment::kuDestroyedShape)
			return pxType->m_pxFragments[i].m_uShapeHash;
	return 0;
}

// Does nothing for an instance without a shape hash, a shape that is not found or a shape whose
// fragment hash names no type.
void Kelvo_Fragment_System::GenerateFragments(const Kelvo_Shape_Instance& rxInstance, const Kelvo_Vector_3* pxImpact, f32 fStrength)
{
	if (rxInstance.m_uShapeHashID == 0)
		return;
	const Kelvo_Shape* pxShape = Kelvo_Shape_System::s_xHandler.GetShape(rxInstance.m_uShapeHashID);
	if (!pxShape)
		return;
	// The box comes from the shape's line-of-sight collision data. Without that data it is null,
	// and pieces with no fixed place are scattered within 0.2 of the centre on each axis.
	const Kelvo_Bounding_Box* pxBox = pxShape->m_pxLOSCollisionData ? &pxShape->m_pxLOSCollisionData->m_xBoundingBox : nullptr;
	if (const Kelvo_FragmentType* pxType = GetFragmentType(pxShape->m_uFragmentHashID))
		pxType->GenerateFragments(rxInstance.m_xPos, rxInstance.m_xOri, pxBox, pxImpact, fStrength);
}
