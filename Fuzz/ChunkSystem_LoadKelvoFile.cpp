// Feeds the chunk loader arbitrary files: plain and compressed chunk files, with every registered
// chunk reader, and with a server and a client running so that entity chunks make their entities.
// The engine and the game are brought up as the program brings them up, and every input is loaded
// into an engine reset as for a new level, so that nothing an input loaded (entities, meshes, the sky
// box, samples, cutscenes) is left to the next. Each input is written as a disc file and loaded; the
// sanitizers catch any read out of bounds, and the fuzzer any hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Fuzz/Fuzz_Folders.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Kelvo/Wii/Rendering/Kelvo_Wii_ROMFont.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
void IgnoreMessage(const Kelvo_Message*) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Kelvo_Wii_ROMFont::Initialise();
	Kelvo_Viewport::Width = 640;
	Kelvo_Viewport::Height = 480;
	Kelvo_Core::EarlyInitialise();
	Vand_Core::EarlyInitialise();
	Kelvo_Core::LateInitialise();
	Vand_Core::LateInitialise();
	Kelvo_Network::Initialise(false, true, IgnoreMessage, IgnoreMessage, 2, 2, 1, nullptr);
	// What the last input loaded is let go at the end by the program's own shutdown.
	std::atexit([] {
		Vand_Core::Shutdown();
		Kelvo_Core::Shutdown();
	});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Fuzz_StartInput();
	Tool_WriteFile(Fuzz_DiscFolder() + "/input.klv", std::vector<u8>(pucData, pucData + uSize));
	Kelvo_Core::Reset();
	LoadKelvoFile("input.klv");
	return 0;
}
