#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Object.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"

Kelvo_Hashed_List<Kelvo_ServerEntity_PhysicalObject> Kelvo_ServerEntity_PhysicalObject::s_xList(
	Kelvo_ServerEntity_PhysicalObject::kuHashSize);

Kelvo_ServerEntity_PhysicalObject::Kelvo_ServerEntity_PhysicalObject(int iBBIndex, u32 uGuid)
	: Kelvo_Entity_Server(uGuid), m_iBBIndex(iBBIndex)
{
	s_xList.Add(this);
}

Kelvo_ServerEntity_PhysicalObject::~Kelvo_ServerEntity_PhysicalObject()
{
	Kelvo_Physics_Object::Destroy(m_pxDynamicObject);
	s_xList.Remove(this);
}

const Kelvo_Vector_3& Kelvo_ServerEntity_PhysicalObject::GetPosition() const
{
	static const Kelvo_Vector_3 s_xOrigin(0.0f, 0.0f, 0.0f);
	return m_pxDynamicObject ? m_pxDynamicObject->GetPosition() : s_xOrigin;
}

const Kelvo_Matrix_3x3& Kelvo_ServerEntity_PhysicalObject::GetOrientation() const
{
	static const Kelvo_Matrix_3x3 s_xIdentity(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
	return m_pxDynamicObject ? m_pxDynamicObject->GetOrientation() : s_xIdentity;
}

bool Kelvo_ServerEntity_PhysicalObject::LOSTest(const Kelvo_LOS_InputData* pxInput, Kelvo_LOS_OutputData* pxOutput) const
{
	if (pxInput->m_uEntityToIgnore == GetGuid() ||
		(m_uPhysicalObjectFlags & (kuFlagNoModelNoCollision | kuFlagIgnoredByLOS)) != 0 || !m_pxDynamicObject ||
		!m_pxDynamicObject->m_pxCollisionObject)
		return false;
	if (!m_pxDynamicObject->m_pxCollisionObject->LOSTest(GetPosition(), GetOrientation(), *pxInput, *pxOutput))
		return false;
	pxOutput->m_uHitEntity = GetGuid();
	return true;
}

Kelvo_ServerEntity_PhysicalObject* Kelvo_ServerEntity_PhysicalObject::FindEntity(u32 uGuid)
{
	if (uGuid == 999)
		return nullptr;
	return s_xList.Find(uGuid, [](const Kelvo_ServerEntity_PhysicalObject& rx) { return !rx.IsReadyToBeDestroyed(); });
}
