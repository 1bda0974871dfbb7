/*
 * Gives the game core its platform's fixed language and level extension, the start of the seeded
 * random numbers and the stop for a front end that cannot be loaded.
 */
#include "Host/OS/OS.h"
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

// Seeding again discards draws made since the early call, so they do not shift the later sequence.
void Vand_Core::Platform_LateInitialise() { SeedGenerator(); }

u32 Vand_Core::Platform_GetLanguage() { return 0; }

const char* Vand_Core::Platform_GetLevelExtension() { return ".wii"; }

void Vand_Core::Platform_StopWithoutFrontEnd(const char* szLevelName)
{
	OSPanic("Vand_Core", __LINE__,
			"The front end's level %s cannot be loaded (logfiles/loads.txt says why): the game has no menus to "
			"return to and stops\n",
			szLevelName);
}
