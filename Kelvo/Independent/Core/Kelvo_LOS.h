#pragma once
// Line of sight for the whole program: the first thing a ray hits in the static world, among the
// entities, or both. Every test fills the one shared answer record s_xData and returns it; it stays
// valid until the next test, so a caller that needs it longer copies it. Main thread only.
//
// The static world is walked by Kelvo_Physics_Environment::FindPolyInLOS and the entities by
// Kelvo_Entity_System::FindEntityInLOS, which offers the ray to each entity's collision object. The
// world's face callbacks read the current test's polygon filters from s_uPolyFlagsToIgnore and
// s_uPolyFlagsToTestFor.
#include "Kelvo/Independent/Core/Kelvo_LOS_InputData.h"
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"

class Kelvo_LOS
{
public:
	static Kelvo_LOS_OutputData* TestAgainstEnvironment(const Kelvo_LOS_InputData* pxInput);
	static Kelvo_LOS_OutputData* TestAgainstEntities(const Kelvo_LOS_InputData* pxInput);
	// The world first, then the entities on the same record, so an entity counts only when nearer
	// than the world's hit; an entity hit clears m_bHitEnvironment.
	static Kelvo_LOS_OutputData* TestAgainstEverything(const Kelvo_LOS_InputData* pxInput);

	static Kelvo_LOS_OutputData s_xData;
	static u32 s_uLOSTestCount;
	static u32 s_uPolyFlagsToIgnore;
	static u32 s_uPolyFlagsToTestFor;

private:
	static void StartTest(const Kelvo_LOS_InputData* pxInput);
};
