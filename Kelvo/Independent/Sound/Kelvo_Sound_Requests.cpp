#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"

namespace
{
Kelvo_Sound_Requests s_xNoSounds;
}

Kelvo_Sound_Requests* Kelvo_Sound_Requests::s_pxRequests = &s_xNoSounds;
