/*
 * Finds a string in two steps: the tree turns its hash into a slot number, and the slot holds the
 * pointer. AddString stores the pointer it is given without copying the text.
 */
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText_Page.h"

#include <new>

// The buffer gets one zeroed character beyond the whole ones: 10 bytes make 6.
Kelvo_HashedLocalisedText_Page::Kelvo_HashedLocalisedText_Page(int iNumEntries, u32 uNumBytes)
	: m_iArraySize(iNumEntries > 0 ? iNumEntries : 0),
	  m_pwszStrings(new (std::nothrow) char16_t*[m_iArraySize ? m_iArraySize : 1]()),
	  m_pcStringBuffer(new (std::nothrow) char16_t[uNumBytes / sizeof(char16_t) + 1]()),
	  m_uStringBufferBytes(uNumBytes), m_pxHashTree(new (std::nothrow) Kelvo_TemplateHashTree<int>)
{
}

Kelvo_HashedLocalisedText_Page::~Kelvo_HashedLocalisedText_Page()
{
	delete[] m_pcStringBuffer;
	delete[] m_pwszStrings;
	delete m_pxHashTree;
}

bool Kelvo_HashedLocalisedText_Page::AddString(u32 uHash, char16_t* wszString)
{
	if (!IsValid())
		return false;
	// The node count is the next free slot.
	const int iIndex = m_pxHashTree->GetNumberOfNodes();
	if (iIndex >= m_iArraySize || !m_pxHashTree->Add(uHash, iIndex))
		return false;
	m_pwszStrings[iIndex] = wszString;
	return true;
}

const char16_t* Kelvo_HashedLocalisedText_Page::GetString(u32 uHash) const
{
	if (!IsValid())
		return nullptr;
	const int* piIndex = m_pxHashTree->GetDataByHash(uHash, false);
	return piIndex ? m_pwszStrings[*piIndex] : nullptr;
}
