#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"

namespace
{
// The engine's seeded generator back to its start: high -1, low 0.
void SeedGenerator()
{
	Kelvo_Random::s_xSeededGenerator.m_xGenerator.m_iHigh = -1;
	Kelvo_Random::s_xSeededGenerator.m_xGenerator.m_iLow = 0;
}
} // namespace

void Vand_Core::Platform_EarlyInitialise() { SeedGenerator(); }

void Vand_Core::Platform_LateInitialise() { SeedGenerator(); }

u32 Vand_Core::Platform_GetLanguage() { return 0; }

const char* Vand_Core::Platform_GetLevelExtension() { return ".wii"; }
