#pragma once
// One page of hashed localised text: up to m_iArraySize wide strings, each found by the hash of its
// name. The strings take their slots in the order they are added and point into the page's character
// block, which the page frees whole.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_HashedLocalisedText_Page
{
public:
	// Slots for iNumEntries strings and a character block of uNumBytes bytes. Check IsValid: the
	// block or the slots may not have been had.
	Kelvo_HashedLocalisedText_Page(int iNumEntries, u32 uNumBytes);
	~Kelvo_HashedLocalisedText_Page();
	Kelvo_HashedLocalisedText_Page(const Kelvo_HashedLocalisedText_Page&) = delete;
	Kelvo_HashedLocalisedText_Page& operator=(const Kelvo_HashedLocalisedText_Page&) = delete;

	bool IsValid() const { return m_pwszStrings && m_pcStringBuffer && m_pxHashTree; }
	// Not added when the page is full or already holds the hash.
	bool AddString(u32 uHash, char16_t* wszString);
	const char16_t* GetString(u32 uHash) const;

	char16_t* GetStringBuffer() const { return m_pcStringBuffer; }
	u32 GetStringBufferBytes() const { return m_uStringBufferBytes; }
	int GetNumberOfStrings() const { return m_pxHashTree ? m_pxHashTree->GetNumberOfNodes() : 0; }

private:
	int m_iArraySize;
	char16_t** m_pwszStrings;
	char16_t* m_pcStringBuffer;
	u32 m_uStringBufferBytes;
	// String hash to slot index.
	Kelvo_TemplateHashTree<int>* m_pxHashTree;
};
