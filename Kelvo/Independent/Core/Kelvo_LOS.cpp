/*
 * Answers ray queries by resetting the shared record and the polygon filters, then letting the
 * world walk, the entity walk or both narrow that record. StartTest has to run first, because it
 * sets the distance limit that the walks work against.
 */
#include "Kelvo/Independent/Core/Kelvo_LOS.h"

#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Environment.h"

Kelvo_LOS_OutputData Kelvo_LOS::s_xData = {};
u32 Kelvo_LOS::s_uLOSTestCount = 0;
u32 Kelvo_LOS::s_uPolyFlagsToIgnore = 0;
u32 Kelvo_LOS::s_uPolyFlagsToTestFor = 0xFFFFFFFFu;

void Kelvo_LOS::StartTest(const Kelvo_LOS_InputData* pxInput)
{
	s_uLOSTestCount++;
	s_xData.Reset(pxInput->m_fInitialMaximumRange);
	s_uPolyFlagsToIgnore = pxInput->m_uPolyFlagsToIgnore;
	s_uPolyFlagsToTestFor = pxInput->m_uPolyFlagsToTestFor;
}

Kelvo_LOS_OutputData* Kelvo_LOS::TestAgainstEnvironment(const Kelvo_LOS_InputData* pxInput)
{
	StartTest(pxInput);
	s_xData.m_bHitEnvironment = Kelvo_Physics_Environment::FindPolyInLOS(pxInput, &s_xData);
	return &s_xData;
}

Kelvo_LOS_OutputData* Kelvo_LOS::TestAgainstEntities(const Kelvo_LOS_InputData* pxInput)
{
	StartTest(pxInput);
	Kelvo_Entity_System::FindEntityInLOS(pxInput, &s_xData);
	return &s_xData;
}

Kelvo_LOS_OutputData* Kelvo_LOS::TestAgainstEverything(const Kelvo_LOS_InputData* pxInput)
{
	StartTest(pxInput);
	s_xData.m_bHitEnvironment = Kelvo_Physics_Environment::FindPolyInLOS(pxInput, &s_xData);
	Kelvo_Entity_System::FindEntityInLOS(pxInput, &s_xData);
	// With a range of 100, a wall at 40 and an entity at 25, the record ends with the entity's
	// GUID, so the flag left by the wall is cleared.
	if (s_xData.m_uHitEntity != 0)
		s_xData.m_bHitEnvironment = false;
	return &s_xData;
}
