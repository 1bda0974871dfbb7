// Collision reports: which bodies and world faces a body touched in this frame, at most one report
// per other body or face, for the bodies that ask for them.
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_EnvironmentCollisionReport.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_ObjectCollisionReport.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_RigidBodyInstance.h"

Kelvo_ResizingMempool g_xObjectCollisionReportsPool(Kelvo_Physics_RigidBodyInstance::kuReportsPerBlock,
													sizeof(Kelvo_Physics_ObjectCollisionReport));
Kelvo_ResizingMempool g_xEnvironmentCollisionReportsPool(Kelvo_Physics_RigidBodyInstance::kuReportsPerBlock,
														 sizeof(Kelvo_Physics_EnvironmentCollisionReport));

void Kelvo_Physics_RigidBodyInstance::ClearCollisionReports()
{
	m_pxObjectCollisionReports = nullptr;
	m_pxEnvironmentCollisionReports = nullptr;
}

void Kelvo_Physics_RigidBodyInstance::ResetAllCollisionReports()
{
	g_xObjectCollisionReportsPool.FreeAll();
	g_xEnvironmentCollisionReportsPool.FreeAll();
}

namespace
{
// Pushes a report from the pool at the head of the list unless fnSame finds one about the same
// thing; a pool that cannot grow drops the report silently.
template <class Report, class Same, class Fill>
void AddReport(Report*& rpxHead, Kelvo_ResizingMempool& rxPool, Same&& fnSame, Fill&& fnFill)
{
	for (const Report* px = rpxHead; px; px = px->m_pxNextReport)
		if (fnSame(*px))
			return;
	Report* pxReport = static_cast<Report*>(rxPool.Allocate());
	if (!pxReport)
		return;
	fnFill(*pxReport);
	pxReport->m_pxNextReport = rpxHead;
	rpxHead = pxReport;
}
} // namespace

void Kelvo_Physics_RigidBodyInstance::AddObjectCollisionReport(const Kelvo_Physics_RigidBodyInstance* xCollidee)
{
	m_bHasHitSomething = true;
	m_bHasHitAnObject = true;
	if (!m_bReportObjectCollisions || m_bStatic)
		return;
	AddReport(
		m_pxObjectCollisionReports, g_xObjectCollisionReportsPool,
		[xCollidee](const Kelvo_Physics_ObjectCollisionReport& rx)
		{ return rx.m_iPhysicsHandle == xCollidee->m_iHandle; },
		[xCollidee](Kelvo_Physics_ObjectCollisionReport& rx)
		{
			rx.m_iPhysicsHandle = xCollidee->m_iHandle;
			rx.m_uEntityGuid = xCollidee->m_uEntityGuid;
		});
}

void Kelvo_Physics_RigidBodyInstance::AddEnvironmentCollisionReport(unsigned int uFaceID, const Kelvo_AVector3& xNormal)
{
	if (m_xStaticContactMemo.m_bRecording)
		RecordStaticContactEvent(xNormal, xNormal, 0.0f, uFaceID, true);
	m_bHasHitSomething = true;
	if (!m_bReportEnvironmentCollisions || m_bStatic)
		return;
	AddReport(
		m_pxEnvironmentCollisionReports, g_xEnvironmentCollisionReportsPool,
		[uFaceID](const Kelvo_Physics_EnvironmentCollisionReport& rx) { return rx.m_uFaceID == uFaceID; },
		[uFaceID, &xNormal](Kelvo_Physics_EnvironmentCollisionReport& rx)
		{
			rx.m_xNormal = xNormal;
			rx.m_uFaceID = uFaceID;
		});
}
