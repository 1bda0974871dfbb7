// The platform's part of the level start.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"

// The platform's menu pages, read on the main thread once the level is loaded.
void Vand_Game_Core::Platform_InitialiseAfterLoad() { Kelvo_ChunkLoading_System::LoadKelvoFile("GUIMenu\\wii.guiBE", nullptr); }
