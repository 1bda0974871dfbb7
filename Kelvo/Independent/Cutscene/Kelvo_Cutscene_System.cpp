#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"

void Kelvo_Cutscene_System::Initialise() {}
void Kelvo_Cutscene_System::Reset() {}
void Kelvo_Cutscene_System::Shutdown() {}

void Kelvo_Cutscene_System::RequestSkipCutscenes() {}
void Kelvo_Cutscene_System::Update() {}
bool Kelvo_Cutscene_System::CheckAndRequestSkipCutscenes(f32) { return false; }
