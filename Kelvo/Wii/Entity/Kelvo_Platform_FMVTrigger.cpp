// The video trigger's movie on this platform: the movie player's full-screen loop, sound track 0.
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_FMVTrigger.h"
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"

void Kelvo_ServerEntity_FMVTrigger::PlatformProject_PlayFMV() const
{
	if (m_xFMVName.IsEmpty())
		return;
	Kelvo_Wii_Bink::PlayFMV(m_xFMVName.Buffer, 0);
}
