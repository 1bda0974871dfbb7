/*
 * Runs one shared handler for the level's phonons. Each frame the playing count is zeroed before
 * the walk, since each phonon's step adds to it. Reset frees the phonons before the GUID counter
 * goes back to its start, so reused GUIDs find an empty tree.
 */
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"

Kelvo_Phonon_Handler Kelvo_Phonon_System::s_xHandler;
u32 Kelvo_Phonon_System::s_uNextGuid = Kelvo_Phonon_System::kuFirstGuid;
bool Kelvo_Phonon_System::s_bDisablePhonons = false;
u32 Kelvo_Phonon_System::s_uNumPlayingPhonons = 0;

void Kelvo_Phonon_System::Silence()
{
	s_xHandler.m_xPhononTree.Traverse(
		[](u32 uGuid, Kelvo_Phonon* pxPhonon) { s_xHandler.SilencePhonon(uGuid, pxPhonon); });
}

void Kelvo_Phonon_System::Reset()
{
	s_xHandler.Clear();
	s_uNextGuid = kuFirstGuid;
}

void Kelvo_Phonon_System::Update()
{
	s_uNumPlayingPhonons = 0;
	s_xHandler.m_xPhononTree.Traverse(
		[](u32 uGuid, Kelvo_Phonon* pxPhonon) { s_xHandler.UpdatePhonon(uGuid, pxPhonon); });
}
