/*
 * Fills one row of a list box from the row template, element by element. PopulateElements walks
 * the template's children and, for an image, text or animation, either runs the console command
 * stored under that child's hash or copies the template's own content. A command answers through a
 * static callback, which finds the row and the current item in the population statics, so only one
 * row can be filled at a time. The container overrides keep the list box's command tree in step
 * with the template's children; on ordinary rows they add nothing to it.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_ListBoxEntry.h"

#include <cstdio>

#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Animation.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Image.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_ListBox.h"

// The callbacks receive nothing but a text, so the row, the template and the item index travel in
// these statics. PopulateElements sets them and clears them again; outside a fill the pointers are
// null and the callbacks do nothing.
Kelvo_GUIMenu_Widget_ListBoxEntry* Kelvo_GUIMenu_Widget_ListBoxEntry::s_pxPopulationEntry = nullptr;
Kelvo_GUIMenu_Widget_ListBoxEntry* Kelvo_GUIMenu_Widget_ListBoxEntry::s_pxPopulationTemplate = nullptr;
u32 Kelvo_GUIMenu_Widget_ListBoxEntry::s_uPopulationItem = 0;

namespace
{
// Reads numbers one after the other from a space-separated text: after a number it moves to the next
// space and over the spaces; a number that does not parse leaves it where it was.
class NumberReader
{
public:
	explicit NumberReader(const char16_t* wszText) : m_pwc(wszText ? wszText : u"") {}
	bool Int(int& riValue)
	{
		if (!Kelvo_StringUtil::GetIntValue(m_pwc, &riValue))
			return false;
		Skip();
		return true;
	}
	bool Float(f32& rfValue)
	{
		if (!Kelvo_StringUtil::GetFloatValue(m_pwc, &rfValue))
			return false;
		Skip();
		return true;
	}

private:
	// Passes leading spaces, then the number just read, then the spaces behind it: on "12  0.5"
	// the pointer goes from the 1 to the 0.
	void Skip()
	{
		while (*m_pwc == u' ')
			++m_pwc;
		while (*m_pwc && *m_pwc != u' ')
			++m_pwc;
		while (*m_pwc == u' ')
			++m_pwc;
	}
	const char16_t* m_pwc;
};

void Widen(const char* szText, char16_t* wszOut, u32 uChars)
{
	u32 i = 0;
	// One place is kept back for the terminator, so uChars must be at least 1, and a longer text
	// is cut. The u8 step keeps bytes above 127 from being sign-extended.
	for (; i + 1 < uChars && szText[i]; ++i)
		wszOut[i] = char16_t(u8(szText[i]));
	wszOut[i] = 0;
}
} // namespace

Kelvo_GUIMenu_Widget_ListBoxEntry::Kelvo_GUIMenu_Widget_ListBoxEntry()
{
	m_uType = KELVO_GUIMENU_TYPE_WIDGET_LISTBOXENTRY;
}

bool Kelvo_GUIMenu_Widget_ListBoxEntry::IsTemplate() const
{
	// The template is a member of the list box, so comparing addresses is enough to tell it from
	// the rows.
	return m_pxParentListBox && &m_pxParentListBox->m_xEntryTemplate == this;
}

void Kelvo_GUIMenu_Widget_ListBoxEntry::CalculateWorldPos()
{
	if (!m_pxParentListBox)
	{
		Kelvo_GUIMenu_Widget_Base::CalculateWorldPos();
		return;
	}
	// The list box's world position is worked out first, because the row's is its own local
	// position added to it.
	m_pxParentListBox->CalculateWorldPos();
	Kelvo_Vector_3 xPos = GetLocalPos();
	xPos += m_pxParentListBox->GetWorldPos();
	SetWorldPos(xPos);
}

bool Kelvo_GUIMenu_Widget_ListBoxEntry::AddToThisContainer(Kelvo_GUIMenu_Root* pxChild)
{
	if (!Kelvo_GUIMenu_Widget_Base::AddToThisContainer(pxChild))
		return false;
	if (IsTemplate())
	{
		// The hash is the key into the command tree, so it must be made before the look-up. A key
		// already present keeps its command, and nothing is added while the tree is being walked.
		pxChild->GenerateHashID();
		auto& rxTree = m_pxParentListBox->m_xPopulationFunctionTree;
		if (!rxTree.IsTraversalInProgress() && !rxTree.GetDataByHash(pxChild->m_uHashID, false))
			rxTree.Add(pxChild->m_uHashID, Kelvo_GUIMenu_ConsoleCmd());
	}
	return true;
}

bool Kelvo_GUIMenu_Widget_ListBoxEntry::RemoveFromThisContainer(Kelvo_GUIMenu_Root* pxChild)
{
	if (!Kelvo_GUIMenu_Widget_Base::RemoveFromThisContainer(pxChild))
		return false;
	if (IsTemplate())
		m_pxParentListBox->m_xPopulationFunctionTree.Remove(pxChild->m_uHashID);
	return true;
}

void Kelvo_GUIMenu_Widget_ListBoxEntry::ChildIDChanged(u32 uOldID, u32 uNewID)
{
	if (!IsTemplate())
		return;
	auto& rxTree = m_pxParentListBox->m_xPopulationFunctionTree;
	Kelvo_GUIMenu_ConsoleCmd* pxOld = rxTree.GetDataByHash(uOldID, false);
	if (!pxOld || rxTree.GetDataByHash(uNewID, false) || rxTree.IsTraversalInProgress())
		return;
	// pxOld points into the tree, so the command is copied out before Remove takes the old key
	// away.
	Kelvo_GUIMenu_ConsoleCmd xMoved;
	xMoved.Copy(pxOld);
	rxTree.Remove(uOldID);
	rxTree.Add(uNewID, std::move(xMoved));
}

bool Kelvo_GUIMenu_Widget_ListBoxEntry::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
															  u32 uVersion)
{
	return Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) &&
		   ReadAllChildObjects(rxStream, this);
}

// Stops at the first command that fails; elements filled before that keep their new content.
// pxTemplate must not be null. A command run from here must not fill another row, since that would
// overwrite the statics and then clear them.
bool Kelvo_GUIMenu_Widget_ListBoxEntry::PopulateElements(u32 uIndex, Kelvo_GUIMenu_Widget_ListBoxEntry* pxTemplate)
{
	char acIndex[INDEX_CHARS];
	// The largest u32, 4294967295, takes ten digits and a terminator, which fits the 12
	// characters.
	std::snprintf(acIndex, sizeof(acIndex), "%u", uIndex);
	s_pxPopulationEntry = this;
	s_pxPopulationTemplate = pxTemplate;
	s_uPopulationItem = 0;
	const auto* pxTree = m_pxParentListBox ? &m_pxParentListBox->m_xPopulationFunctionTree : nullptr;
	bool bResult = true;
	for (u32 uItem = 0; bResult && uItem < pxTemplate->GetContainerCount(); ++uItem)
	{
		s_uPopulationItem = uItem;
		Kelvo_GUIMenu_Root* pxElement = pxTemplate->GetContainerItem(uItem);
		const Kelvo_GUIMenu_ConsoleCmd* pxCommand =
			pxTree ? pxTree->GetDataByHash(pxElement->m_uHashID, true) : nullptr;
		const bool bRun = pxCommand && !pxCommand->m_xConsoleCmdName.IsEmpty();
		switch (pxElement->GetType())
		{
		case KELVO_GUIMENU_TYPE_ELEMENT_IMAGE:
			if (bRun)
				bResult = pxCommand->Execute(acIndex, AddImageElementCallback);
			else
			{
				const auto* pxImage = static_cast<const Kelvo_GUIMenu_Element_Image*>(pxElement);
				char acText[IMAGE_TEXT_CHARS];
				// These are the first five numbers a command would answer with, so both ways share
				// the parsing in AddImageElement. No place or size is given, so that function
				// returns before changing them.
				std::snprintf(acText, sizeof(acText), "%d %f %f %f %f", pxImage->GetTexture(),
							  double(pxImage->m_axUV[0].u), double(pxImage->m_axUV[0].v), double(pxImage->m_axUV[1].u),
							  double(pxImage->m_axUV[1].v));
				char16_t awcText[IMAGE_TEXT_CHARS];
				Widen(acText, awcText, IMAGE_TEXT_CHARS);
				AddImageElement(awcText);
			}
			break;
		case KELVO_GUIMENU_TYPE_ELEMENT_TEXT:
			if (bRun)
				bResult = pxCommand->Execute(acIndex, AddTextElementCallback);
			else
			{
				const auto* pxText = static_cast<const Kelvo_GUIMenu_Element_Text*>(pxElement);
				// The template's literal text is preferred; the text ID is used only when there is
				// none.
				const char16_t* wszText = pxText->GetText() ? pxText->GetText() : pxText->GetTextUsingTextID();
				if (auto* pxTarget = dynamic_cast<Kelvo_GUIMenu_Element_Text*>(GetElementToPopulate(pxElement)))
					pxTarget->SetText(wszText);
			}
			break;
		case KELVO_GUIMENU_TYPE_ELEMENT_ANIMATION:
			if (bRun)
				bResult = pxCommand->Execute(acIndex, AddAnimElementCallback);
			else
			{
				const auto* pxAnim = static_cast<const Kelvo_GUIMenu_Element_Animation*>(pxElement);
				char acText[ANIM_TEXT_CHARS];
				std::snprintf(acText, sizeof(acText), "%d %d %d", int(pxAnim->m_uSkinID), int(pxAnim->m_uAnimID),
							  int(pxAnim->m_uAnimFlags));
				char16_t awcText[ANIM_TEXT_CHARS];
				Widen(acText, awcText, ANIM_TEXT_CHARS);
				AddAnimElement(awcText);
			}
			break;
		default: break;
		}
	}
	s_pxPopulationEntry = nullptr;
	s_pxPopulationTemplate = nullptr;
	s_uPopulationItem = 0;
	return bResult;
}

// Reuses the row's child at the current index when its type matches, so that refilling it needs no
// new element; only the position is then taken from the template again. A child of another type is
// removed and deleted, and a new one gets the template element's content, modifiers and animators.
Kelvo_GUIMenu_Root* Kelvo_GUIMenu_Widget_ListBoxEntry::GetElementToPopulate(Kelvo_GUIMenu_Root* pxTemplateElement)
{
	if (!pxTemplateElement)
		return nullptr;
	const Kelvo_Vector_3 xPos = pxTemplateElement->GetLocalPos();
	Kelvo_GUIMenu_Root* pxChild = GetContainerItem(s_uPopulationItem);
	if (pxChild && pxChild->GetType() == pxTemplateElement->GetType())
	{
		pxChild->SetLocalPos(xPos.x, xPos.y, xPos.z);
		return pxChild;
	}
	if (pxChild)
	{
		// Taken out before the delete, so that the container is not left with a dangling pointer.
		RemoveFromThisContainer(pxChild);
		delete pxChild;
	}
	const Kelvo_Bounding_Rectangle xZero{0.0f, 0.0f, 0.0f, 0.0f};
	Kelvo_GUIMenu_Root* pxNew = Kelvo_GUIMenu_System::Create(pxTemplateElement->GetType(), xZero);
	if (!pxNew)
		return nullptr;
	pxNew->Copy(pxTemplateElement);
	pxNew->CopyModifiers(*pxTemplateElement);
	pxNew->CopyAnimators(*pxTemplateElement);
	if (!AddToThisContainer(pxNew))
	{
		// The container did not take the element, so it is still owned here.
		delete pxNew;
		return nullptr;
	}
	pxNew->SetLocalPos(xPos.x, xPos.y, xPos.z);
	return pxNew;
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_Widget_ListBoxEntry::CurrentElement()
{
	if (!s_pxPopulationTemplate)
		return nullptr;
	return GetElementToPopulate(s_pxPopulationTemplate->GetContainerItem(s_uPopulationItem));
}

void Kelvo_GUIMenu_Widget_ListBoxEntry::AddImageElement(const char16_t* wszText)
{
	auto* pxImage = dynamic_cast<Kelvo_GUIMenu_Element_Image*>(CurrentElement());
	if (!pxImage)
		return;
	NumberReader xReader(wszText);
	int iTexture = -1;
	xReader.Int(iTexture);
	pxImage->m_iTextureID = iTexture;
	// The starting corners span the whole texture, for a text that stops after the texture number.
	f32 afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	for (f32& rfUV : afUV)
		xReader.Float(rfUV);
	pxImage->SetUV(0, Kelvo_GUIMenu_UV{afUV[0], afUV[1]});
	pxImage->SetUV(1, Kelvo_GUIMenu_UV{afUV[2], afUV[3]});
	const Kelvo_Vector_3 xEntryPos = GetLocalPos();
	const Kelvo_GUIMenu_Dims xDims = pxImage->GetDims();
	f32 afPlace[4] = {xEntryPos.x, xEntryPos.y, xDims.width, xDims.height};
	bool bAny = false;
	// Float stands before bAny so that it runs for each value; the other way round, the first
	// success would end the reading. In "3 0 0 1 1 10 20" this loop meets 10 and 20 and the image
	// is placed.
	for (f32& rfValue : afPlace)
		bAny = xReader.Float(rfValue) || bAny;
	if (!bAny)
		return;
	pxImage->SetLocalPos(afPlace[0], afPlace[1], xEntryPos.z);
	pxImage->SetDims(afPlace[2], afPlace[3]);
}

void Kelvo_GUIMenu_Widget_ListBoxEntry::AddAnimElement(const char16_t* wszText)
{
	// Null when no row is being filled or the element is not an animation; the text is then
	// dropped.
	auto* pxAnim = dynamic_cast<Kelvo_GUIMenu_Element_Animation*>(CurrentElement());
	if (!pxAnim)
		return;
	NumberReader xReader(wszText);
	int aiValues[3] = {0, 0, 0};
	for (int& riValue : aiValues)
		xReader.Int(riValue);
	pxAnim->SetSkin(u32(aiValues[0]));
	pxAnim->SetAnim(u32(aiValues[1]), u32(aiValues[2]));
}

void Kelvo_GUIMenu_Widget_ListBoxEntry::AddTextElementCallback(const char16_t* wszText)
{
	if (!s_pxPopulationEntry || !s_pxPopulationTemplate)
		return;
	auto* pxText = dynamic_cast<Kelvo_GUIMenu_Element_Text*>(s_pxPopulationEntry->CurrentElement());
	if (pxText)
		pxText->SetText(wszText);
}

void Kelvo_GUIMenu_Widget_ListBoxEntry::AddImageElementCallback(const char16_t* wszText)
{
	if (s_pxPopulationEntry)
		s_pxPopulationEntry->AddImageElement(wszText);
}

void Kelvo_GUIMenu_Widget_ListBoxEntry::AddAnimElementCallback(const char16_t* wszText)
{
	if (s_pxPopulationEntry)
		s_pxPopulationEntry->AddAnimElement(wszText);
}
