#pragma once
// The game's line of sight: the static world, then the game's static physics objects (crates, doors,
// anything a level places with a static body). Used by the non-player characters' vision, the
// damage system's fan targeting and the revive test. The answer is one static record, valid until
// the next test: main thread only.
#include "Kelvo/Independent/Core/Kelvo_LOS_OutputData.h"

class Kelvo_LOS_InputData;

class Vand_LOS
{
public:
	// Physical-object flags the walk reads: a static body, and an object line of sight ignores.
	static constexpr u32 kuFlagStaticBody = 0x2;
	static constexpr u32 kuFlagIgnoredByLOS = 0x1000;

	static Kelvo_LOS_OutputData* TestAgainstEnvironmentAndStatics(const Kelvo_LOS_InputData* pxInput);

	static Kelvo_LOS_OutputData s_xOutputData;
};
