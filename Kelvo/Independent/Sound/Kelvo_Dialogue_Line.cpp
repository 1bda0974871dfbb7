/*
 * Derives a line's two hashes from its name and files it in the store's line tree, then undoes its
 * registrations on destruction.
 */
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Line.h"

#include <cstdio>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Storage.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

Kelvo_Dialogue_Line::Kelvo_Dialogue_Line(const char* szName)
{
	m_uHashID = Kelvo_GetHashID(szName);
	char acPath[256];
	std::snprintf(acPath, sizeof(acPath), "sounds/dialogue/english/%s.wav", szName);
	m_uSoundHash = Kelvo_GetHashID(acPath);
	Kelvo_Dialogue_Storage::s_xHandler.m_xLineTree.Add(m_uHashID, this);
}

Kelvo_Dialogue_Line::~Kelvo_Dialogue_Line()
{
	// Comes before the text is freed: the subtitle keeps a bare pointer to the line and reads its
	// text when drawing.
	Kelvo_Dialogue_System::RemoveCurrentDialogueLine(this);
	delete[] m_wszText;
	Kelvo_Dialogue_Storage::Unfile(Kelvo_Dialogue_Storage::s_xHandler.m_xLineTree, m_uHashID, this);
}

u32 Kelvo_Dialogue_Line::GetSoundID() const { return Kelvo_Sound_System::GetSoundIDFromHash(m_uSoundHash); }
