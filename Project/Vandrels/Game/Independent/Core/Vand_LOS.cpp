/*
 * Runs a line test against the environment, then lets each eligible static object refine the same
 * result. The caller gets a pointer to that shared record, so what it needs must be read before
 * testing again.
 */
#include "Project/Vandrels/Game/Independent/Core/Vand_LOS.h"

#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_LOS.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ServerEntity_PhysicsObject.h"

Kelvo_LOS_OutputData Vand_LOS::s_xOutputData;

namespace
{
bool IsTestedStatic(const Vand_ServerEntity_PhysicsObject& rxObject)
{
	const u32 uFlags = rxObject.m_uPhysicalObjectFlags;
	// The body pointer is checked before IsIgnore is called through it. Flags 0x2 pass on to that
	// check; 0x1002 fail at once.
	return (uFlags & Vand_LOS::kuFlagIgnoredByLOS) == 0 && (uFlags & Vand_LOS::kuFlagStaticBody) != 0 &&
		   rxObject.m_pxDynamicObject && !rxObject.m_pxDynamicObject->IsIgnore();
}
} // namespace

Kelvo_LOS_OutputData* Vand_LOS::TestAgainstEnvironmentAndStatics(const Kelvo_LOS_InputData* pxInput)
{
	s_xOutputData = *Kelvo_LOS::TestAgainstEnvironment(pxInput);
	for (Kelvo_Hashed_List_It<Vand_ServerEntity_PhysicsObject> xIt(Vand_ServerEntity_PhysicsObject::s_xList); !xIt.Done();
		 xIt.Next())
	{
		const Vand_ServerEntity_PhysicsObject& rxObject = *xIt.GetCurrent();
		if (IsTestedStatic(rxObject))
			rxObject.LOSTest(pxInput, &s_xOutputData);
	}
	return &s_xOutputData;
}
