#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"

bool Kelvo_Wii_Bink::s_bInitialised = false;

void Kelvo_Wii_Bink::PlayFMV(const char*, u32) {}
void Kelvo_Wii_Bink::Initialise() { s_bInitialised = true; }
s32 Kelvo_Wii_Bink::CreateFromResource(const char*, u32, u32) { return 0; }
void Kelvo_Wii_Bink::Play(bool) {}
void Kelvo_Wii_Bink::SetVolume(f32) {}
void Kelvo_Wii_Bink::Close() {}
void Kelvo_Wii_Bink::Update() {}
