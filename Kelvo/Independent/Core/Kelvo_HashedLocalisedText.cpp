/*
 * Keeps one shared tree of page pointers. AllocateStorage files an empty page for its caller to
 * fill, GetString goes from page hash to page to string, and Shutdown deletes what remains.
 * Pointers from GetPage or GetString last only until their page is deleted.
 */
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText_Page.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

namespace
{
// The pages by page hash; lookups go on into its parent trees.
Kelvo_TemplateHashTree<Kelvo_HashedLocalisedText_Page*> s_xPageTree;

Kelvo_HashedLocalisedText_Page** FindPageSlot(u32 uPageID) { return s_xPageTree.GetDataByHash(uPageID, true); }
} // namespace

void Kelvo_HashedLocalisedText::Initialise() {}

void Kelvo_HashedLocalisedText::Shutdown()
{
	// Pages go first, while the tree can still reach them.
	s_xPageTree.Traverse([](u32 uPageID, Kelvo_HashedLocalisedText_Page** ppxSlot) { DeletePage(uPageID, ppxSlot); });
	s_xPageTree.Reset();
}

void Kelvo_HashedLocalisedText::DeletePage(u32, Kelvo_HashedLocalisedText_Page** ppxSlot)
{
	if (!ppxSlot)
		return;
	delete *ppxSlot;
	*ppxSlot = nullptr;
}

Kelvo_HashedLocalisedText_Page* Kelvo_HashedLocalisedText::AllocateStorage(u32 uPageID, int iNumEntries, u32 uNumBytes)
{
	if (iNumEntries <= 0)
		return nullptr;
	Kelvo_HashedLocalisedText_Page** ppxSlot = FindPageSlot(uPageID);
	// A known hash keeps its slot and loses its page before the new one is made, so a failure
	// below leaves null there.
	if (ppxSlot)
		DeletePage(uPageID, ppxSlot);
	else if (!s_xPageTree.Add(uPageID, nullptr) || !(ppxSlot = FindPageSlot(uPageID)))
		return nullptr;
	Kelvo_HashedLocalisedText_Page* pxPage = new (std::nothrow) Kelvo_HashedLocalisedText_Page(iNumEntries, uNumBytes);
	// The object can exist without its arrays; such a page is dropped.
	if (pxPage && !pxPage->IsValid())
	{
		delete pxPage;
		pxPage = nullptr;
	}
	*ppxSlot = pxPage;
	return pxPage;
}

const Kelvo_HashedLocalisedText_Page* Kelvo_HashedLocalisedText::GetPage(u32 uPageID)
{
	Kelvo_HashedLocalisedText_Page** ppxSlot = FindPageSlot(uPageID);
	return ppxSlot ? *ppxSlot : nullptr;
}

const char16_t* Kelvo_HashedLocalisedText::GetString(u32 uPageID, u32 uStringID)
{
	const Kelvo_HashedLocalisedText_Page* pxPage = GetPage(uPageID);
	return pxPage ? pxPage->GetString(uStringID) : nullptr;
}
