#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_axMoviesAsked;
} // namespace

void Kelvo_Wii_Bink::PlayFMV(const char* szName, u32)
{
	s_axMoviesAsked.push_back(std::string("FMV/") + (szName ? szName : "") + ".bik");
}

u32 Kelvo_Wii_Bink::GetNumberOfMoviesAsked() { return u32(s_axMoviesAsked.size()); }

const char* Kelvo_Wii_Bink::GetMovieAsked(u32 uIndex)
{
	return uIndex < s_axMoviesAsked.size() ? s_axMoviesAsked[uIndex].c_str() : nullptr;
}

void Kelvo_Wii_Bink::ForgetMoviesAsked() { s_axMoviesAsked.clear(); }

bool Kelvo_Wii_Bink::s_bInitialised = false;

void Kelvo_Wii_Bink::Initialise() { s_bInitialised = true; }
s32 Kelvo_Wii_Bink::CreateFromResource(const char*, u32, u32) { return 0; }
void Kelvo_Wii_Bink::Play(bool) {}
void Kelvo_Wii_Bink::SetVolume(f32) {}
void Kelvo_Wii_Bink::Close() {}
void Kelvo_Wii_Bink::Update() {}
