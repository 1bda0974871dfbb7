/*
 * Keeps the registry of force fields, which the constructor joins and the destructor leaves. The
 * static functions walk that registry to update, draw, count or empty it. UpdateAll and ResetAll
 * delete fields, so both take care over how they move through the list.
 */
#include "Kelvo/Independent/Physics/ForceFields/Kelvo_Physics_ForceField.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"

Kelvo_Hashed_List<Kelvo_Physics_ForceField> Kelvo_Physics_ForceField::s_xForceFieldList(Kelvo_Physics_ForceField::kuHashSize);
u32 Kelvo_Physics_ForceField::s_uNextGuid = 0;

Kelvo_Physics_ForceField::Kelvo_Physics_ForceField() : m_uGuid(s_uNextGuid++), m_bIsDestroyed(false), m_bIsActive(true)
{
	s_xForceFieldList.Add(this);
}

Kelvo_Physics_ForceField::~Kelvo_Physics_ForceField() { s_xForceFieldList.Remove(this); }

void Kelvo_Physics_ForceField::UpdateAll()
{
	for (Kelvo_Hashed_List_It<Kelvo_Physics_ForceField> xIt(s_xForceFieldList); !xIt.Done();)
	{
		Kelvo_Physics_ForceField* pxField = xIt.GetCurrent();
		if (pxField->m_bIsActive)
			pxField->Update();
		// The iterator steps on before the field may be deleted, so it never advances from a
		// deleted one. Inactive fields are not updated but are still deleted when marked.
		xIt.Next();
		if (pxField->m_bIsDestroyed)
			delete pxField;
	}
}

namespace
{
// The first field of the bucket not already on its way out.
Kelvo_Physics_ForceField* FirstLiveField(u32 uBucket)
{
	for (Kelvo_Hashed_List_Node<Kelvo_Physics_ForceField>* pxNode =
			 Kelvo_Physics_ForceField::s_xForceFieldList.GetBucketHead(uBucket);
		 pxNode; pxNode = pxNode->m_pxNext)
		if (!pxNode->m_bDeleted)
			return pxNode->m_pxObject;
	return nullptr;
}
} // namespace

void Kelvo_Physics_ForceField::ResetAll()
{
	for (u32 uBucket = 0; uBucket < s_xForceFieldList.GetHashSize(); ++uBucket)
		while (Kelvo_Physics_ForceField* pxField = FirstLiveField(uBucket))
			delete pxField;
	s_uNextGuid = 0;
}

void Kelvo_Physics_ForceField::DebugRenderAll()
{
	for (Kelvo_Hashed_List_It<Kelvo_Physics_ForceField> xIt(s_xForceFieldList); !xIt.Done(); xIt.Next())
		xIt.GetCurrent()->DebugRender();
}

u32 Kelvo_Physics_ForceField::GetNumberOfFields()
{
	u32 uCount = 0;
	for (Kelvo_Hashed_List_It<Kelvo_Physics_ForceField> xIt(s_xForceFieldList); !xIt.Done(); xIt.Next())
		++uCount;
	return uCount;
}
