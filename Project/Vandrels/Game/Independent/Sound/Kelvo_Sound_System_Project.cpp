// The game's hooks of the sound system: the core sound file, and no change to what the engine works out.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

void Kelvo_Sound_System::LoadCoreProjectSounds() { LoadKelvoFile("Sounds\\GmSnd.klvBE"); }
void Kelvo_Sound_System::Project_Update() {}
bool Kelvo_Sound_System::Project_Adjust3dVolumePanAndFade(s32, f32&, f32&, f32&) { return true; }
bool Kelvo_Sound_System::Project_Adjust2dVolume(s32, f32&) { return true; }
bool Kelvo_Sound_System::Project_ShouldLoadSound(u32) { return true; }
