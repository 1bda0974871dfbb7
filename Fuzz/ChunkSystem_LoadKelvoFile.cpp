// Feeds the chunk loader arbitrary files: plain and compressed chunk files, with every registered
// chunk reader, and with a server and a client running so that entity chunks make their entities.
// Hierarchy meshes are built with the game's display-list builder. Each input is written as a disc
// file and loaded; the sanitizers catch any read out of bounds, and the fuzzer any hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Fuzz/Fuzz_Folders.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_LocalisedText.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/FileAccess/Kelvo_FileAccess.h"
#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_ShapeRenderer.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Wii_SpecialFX.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Tools/Lib/Tool_ChunkWriter.h"

namespace
{
void IgnoreMessage(const Kelvo_Message*) {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	Kelvo_Core::s_xMainThread = Kelvo_Thread_System::Platform_GetCurrentThreadID();
	Kelvo_ClassifiedList_System::Initialise();
	Kelvo_Entity_System::Initialise();
	Kelvo_Network::Initialise(false, true, IgnoreMessage, IgnoreMessage, 2, 2, 1, nullptr);
	Kelvo_FileAccess::Initialise();
	Kelvo_Sound_System::Initialise();
	SetProjectSpecificChunkParser(Vand_ChunkLoading_System::ParseChunk);
	// Hierarchy meshes get the game's display lists, as the game's start-up installs its builder.
	Kelvo_GX_Hierarchy::s_pfnCalcDisplayList = Vand_Wii_SpecialFX::CreateHierarchyDisplayList;
	// What the inputs loaded is let go at the end as the engine's shutdown would.
	std::atexit([] {
		Kelvo_Entity_System::Shutdown();
		Kelvo_Network::Shutdown();
		Kelvo_Font_System::Shutdown();
		Kelvo_Animation_System::Shutdown();
		Kelvo_Sound_System::Shutdown();
		Kelvo_HashedLocalisedText::Shutdown();
		Kelvo_LocalisedText::Shutdown();
	});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uSize)
{
	Tool_WriteFile(Fuzz_DiscFolder() + "/input.klv", std::vector<u8>(pucData, pucData + uSize));
	LoadKelvoFile("input.klv");
	// Every input starts with no entities, from an empty animation store, as every level does, and with
	// both font slots free.
	Kelvo_Entity_System::Reset();
	Kelvo_Animation_System::Reset();
	Kelvo_Font_System::Shutdown();
	// And without the shapes, meshes, lights and samples of the input before.
	Kelvo_Shape_System::Reset();
	Kelvo_GX_ShapeRenderer::Reset();
	Kelvo_GX_HierarchyRenderer::Reset();
	Kelvo_Lighting_System::Reset();
	Kelvo_GI_Solution::Reset();
	Kelvo_Sound_System::Reset();
	Kelvo_ModuleReverb_System::Reset();
	// And with no cutscene of the input before (a name read again would be skipped).
	Kelvo_Cutscene_System::Reset();
	return 0;
}
