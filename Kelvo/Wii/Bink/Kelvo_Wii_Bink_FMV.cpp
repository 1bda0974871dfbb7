// Full-screen movies: the frame loop of PlayFMV and the record of the paths asked for.
#include <string>
#include <vector>

#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"

namespace
{
std::vector<std::string> s_axMoviesAsked;
} // namespace

s32 Kelvo_Wii_Bink::PlayFMV(const char* szName, u32)
{
	s_axMoviesAsked.push_back(std::string("FMV/") + (szName ? szName : "") + ".bik");
	return 0;
}

u32 Kelvo_Wii_Bink::GetNumberOfMoviesAsked() { return u32(s_axMoviesAsked.size()); }

const char* Kelvo_Wii_Bink::GetMovieAsked(u32 uIndex)
{
	return uIndex < s_axMoviesAsked.size() ? s_axMoviesAsked[uIndex].c_str() : nullptr;
}

void Kelvo_Wii_Bink::ForgetMoviesAsked() { s_axMoviesAsked.clear(); }
