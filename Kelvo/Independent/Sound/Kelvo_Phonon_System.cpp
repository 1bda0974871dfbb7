#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"

Kelvo_Phonon_Handler Kelvo_Phonon_System::s_xHandler;
u32 Kelvo_Phonon_System::s_uNextGuid = Kelvo_Phonon_System::kuFirstGuid;

void Kelvo_Phonon_System::Reset()
{
	s_xHandler.m_xPhononTree.Reset();
	s_uNextGuid = kuFirstGuid;
}
