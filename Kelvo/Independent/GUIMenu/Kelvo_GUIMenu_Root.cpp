/*
 * Builds and runs the tree of menu objects: each object owns its child, modifier and animator
 * arrays and points back at its parent without owning it. Adding a child sets that link; world
 * positions, name paths and the search for the top object climb it, while updating, id generation,
 * logging and animator restarts go down the child array. Positions flow from SetLocalPos through
 * CalculateWorldPos, ids from SetName through BuildPath to GenerateHashID. A renamed object keeps
 * its stored id until GenerateHashID runs again.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Root.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConditionVar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Modifier.h"

namespace
{
// Grows an owned pointer array by uGrowth cleared slots; false (the array unchanged) when the
// allocation fails.
template <class T> bool GrowArray(T**& rppxArray, u32& ruCapacity, u32 uGrowth)
{
	T** ppxNew = new (std::nothrow) T*[ruCapacity + uGrowth];
	if (!ppxNew)
		return false;
	// The new slots hold no defined value, so they are cleared before the old pointers are copied
	// over the front. A full array of 5 grown by 5 ends as 5 old pointers and 5 nulls.
	std::fill(ppxNew, ppxNew + ruCapacity + uGrowth, nullptr);
	if (rppxArray)
		std::copy(rppxArray, rppxArray + ruCapacity, ppxNew);
	// Frees just the old array; the objects it pointed to are now held by the new one.
	delete[] rppxArray;
	rppxArray = ppxNew;
	ruCapacity += uGrowth;
	return true;
}

// Deletes the first ruCount objects, then the array. The pointer and both counts are reset, so a
// second call finds nothing to delete and the array can grow again from empty.
template <class T> void DeleteArray(T**& rppxArray, u32& ruCount, u32& ruCapacity)
{
	for (u32 i = 0; i < ruCount; ++i)
		delete rppxArray[i];
	delete[] rppxArray;
	rppxArray = nullptr;
	ruCount = 0;
	ruCapacity = 0;
}

// Climbs to the topmost ancestor before writing, so the names come out top first. An unnamed
// object still gets its separator: "Main", an unnamed child and "Ok" below it give "Main//Ok".
void AppendPath(const Kelvo_GUIMenu_Root& rxObject, std::string& rxPath)
{
	if (rxObject.m_pxParent)
	{
		AppendPath(*rxObject.m_pxParent, rxPath);
		rxPath += '/';
	}
	if (rxObject.m_xName.Buffer)
		rxPath += rxObject.m_xName.Buffer;
}
} // namespace

// The object does not take itself out of its parent's array, so a child deleted on its own has to
// go through RemoveFromThisContainer first, or the parent would delete it a second time.
Kelvo_GUIMenu_Root::~Kelvo_GUIMenu_Root()
{
	m_xName = nullptr;
	DeleteChildren();
	DeleteArray(m_ppxModifiers, m_uModifierCount, m_uMaxModifierCount);
	DeleteArray(m_ppxAnimators, m_uAnimatorCount, m_uMaxAnimatorCount);
	m_xDisplayConditions.DestroyConditionVars();
}

void Kelvo_GUIMenu_Root::DeleteChildren()
{
	DeleteArray(m_ppxContainerParts, m_uContainerPartsCount, m_uMaxContainerPartsCount);
}

void Kelvo_GUIMenu_Root::Update(f32 fDeltaTime)
{
	const bool bHidden = !m_xDisplayConditions.IsConditionMet();
	// The flags are touched just when the outcome changes, so a FLAG_HIDDEN set by other code
	// stays while the conditions keep their result. Once they hold again after failing, the flag
	// is cleared whoever set it.
	if (bHidden != GetFlag(FLAG_HIDDEN_BY_CONDITION))
	{
		SetHiddenByConditionVar(bHidden);
		ChangeFlag(FLAG_HIDDEN, bHidden);
	}
	// Children are updated under a hidden object too, so their own conditions stay current.
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->Update(fDeltaTime);
}

// The name, ids, positions, parent and children stay the target's own. Modifiers and animators are
// left out as well and have CopyModifiers and CopyAnimators.
void Kelvo_GUIMenu_Root::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	m_uFlags = pxSource->m_uFlags;
	m_xColour = pxSource->m_xColour;
	SetTranslucencyMode(pxSource->GetTranslucencyMode());
	m_xDisplayConditions.Copy(&pxSource->m_xDisplayConditions);
	m_uDisplayConditionCount = std::min(pxSource->m_uDisplayConditionCount, MAX_DISPLAY_CONDITIONS);
	for (u32 i = 0; i < m_uDisplayConditionCount; ++i)
		m_axDisplayConditions[i] = pxSource->m_axDisplayConditions[i];
}

void Kelvo_GUIMenu_Root::SetLocalPos(f32 fX, f32 fY, f32 fZ)
{
	m_xLocalPos = Kelvo_Vector_3(fX, fY, fZ);
	CalculateWorldPos();
	RecurseCalcWorldPosOnChildren();
}

void Kelvo_GUIMenu_Root::GetWorldPos(f32* pfX, f32* pfY, f32* pfZ) const
{
	if (!pfX || !pfY)
		return;
	const Kelvo_Vector_3 xPos = GetWorldPos();
	*pfX = xPos.x;
	*pfY = xPos.y;
	if (pfZ)
		*pfZ = xPos.z;
}

void Kelvo_GUIMenu_Root::GetWorldPos(f32& rfX, f32& rfY, f32& rfZ) const { GetWorldPos(&rfX, &rfY, &rfZ); }

void Kelvo_GUIMenu_Root::CalculateWorldPos()
{
	Kelvo_Vector_3 xPos = GetLocalPos();
	if (m_pxParent)
	{
		// The ancestors are refreshed first, since the sum is right only with a current parent
		// position. Local x values of 10, 20 and 5 from the top down put the lowest object at
		// world x 35.
		m_pxParent->CalculateWorldPos();
		xPos += m_pxParent->GetWorldPos();
	}
	SetWorldPos(xPos);
}

void Kelvo_GUIMenu_Root::SetName(const Kelvo_String& rxName) { SetName(rxName.Buffer); }

// Null and empty text both leave the object unnamed and hash as the empty string. m_uHashName
// covers this name alone; m_uHashID, which covers the path, is not touched here.
void Kelvo_GUIMenu_Root::SetName(const char* szName)
{
	m_xName = (szName && szName[0]) ? szName : nullptr;
	m_uHashName = Kelvo_GetHashID(szName ? szName : "");
}

Kelvo_String Kelvo_GUIMenu_Root::BuildPath() const
{
	std::string xPath;
	AppendPath(*this, xPath);
	return Kelvo_String(xPath.c_str());
}

void Kelvo_GUIMenu_Root::GenerateHashID()
{
	const Kelvo_String xPath = BuildPath();
	const u32 uNewID = Kelvo_GetHashID(xPath.Buffer ? xPath.Buffer : "");
	// The parent is told before the stored id is replaced, and not at all when the path hashes to
	// the same id.
	if (m_pxParent && uNewID != m_uHashID)
		m_pxParent->ChildIDChanged(m_uHashID, uNewID);
	m_uHashID = uNewID;
}

void Kelvo_GUIMenu_Root::ForceGenerateAllSubIDs()
{
	GenerateHashID();
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->ForceGenerateAllSubIDs();
}

void Kelvo_GUIMenu_Root::OutputGUIMenuIDInfo(const Kelvo_String& rxLogFile)
{
	const Kelvo_String xPath = BuildPath();
	__Kelvo_SimpleLogfileOutput(rxLogFile.Buffer, "0x%08x - %s\n", m_uHashID, xPath.Buffer ? xPath.Buffer : "");
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->OutputGUIMenuIDInfo(rxLogFile);
}

bool Kelvo_GUIMenu_Root::CheckAndExpandContainerIfNecessary()
{
	if (m_uContainerPartsCount < m_uMaxContainerPartsCount)
		return true;
	return GrowArray(m_ppxContainerParts, m_uMaxContainerPartsCount, CONTAINER_GROWTH);
}

bool Kelvo_GUIMenu_Root::AddToThisContainer(Kelvo_GUIMenu_Root* pxChild)
{
	CheckAndExpandContainerIfNecessary();
	// When growing failed, the child is left untouched, parent link included, and stays the
	// caller's to delete. ReadChildObject recognises a refused child by that link.
	if (m_uContainerPartsCount >= m_uMaxContainerPartsCount)
		return false;
	m_ppxContainerParts[m_uContainerPartsCount++] = pxChild;
	pxChild->m_pxParent = this;
	CalculateWorldPos();
	RecurseCalcWorldPosOnChildren();
	return true;
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_Root::GetContainerItem(u32 uIndex) const
{
	return uIndex < m_uContainerPartsCount ? m_ppxContainerParts[uIndex] : nullptr;
}

bool Kelvo_GUIMenu_Root::RemoveFromThisContainer(Kelvo_GUIMenu_Root* pxChild)
{
	Kelvo_GUIMenu_Root** ppxEnd = m_ppxContainerParts + m_uContainerPartsCount;
	Kelvo_GUIMenu_Root** ppxFound = std::find(m_ppxContainerParts, ppxEnd, pxChild);
	if (!m_ppxContainerParts || ppxFound == ppxEnd)
		return false;
	// Closes the gap so the remaining children keep their order: taking B out of A, B, C leaves A,
	// C and a null slot. From here the caller has to delete the child or give it to another
	// container.
	std::copy(ppxFound + 1, ppxEnd, ppxFound);
	m_ppxContainerParts[--m_uContainerPartsCount] = nullptr;
	return true;
}

bool Kelvo_GUIMenu_Root::IsContainerFull()
{
	CheckAndExpandContainerIfNecessary();
	return false;
}

f32 Kelvo_GUIMenu_Root::GetLongestAnimatorDuration(u32 uStateMask) const
{
	f32 fLongest = 0.0f;
	for (u32 i = 0; i < m_uAnimatorCount; ++i)
	{
		const Kelvo_GUIMenu_Animator* pxAnimator = m_ppxAnimators[i];
		// A looping animator has no end to wait for and is left out. With matching animators of
		// 0.5 and 0.8 here and 0.6 in a child, the answer is 0.8.
		if (!pxAnimator->IsLooping() && (pxAnimator->GetStateFlags() & uStateMask) != 0)
			fLongest = std::max(fLongest, pxAnimator->GetDuration());
	}
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		fLongest = std::max(fLongest, m_ppxContainerParts[i]->GetLongestAnimatorDuration(uStateMask));
	return fLongest;
}

void Kelvo_GUIMenu_Root::ChangeFlag(u32 uMask, bool bSet)
{
	if (bSet)
		m_uFlags |= uMask;
	else
		m_uFlags &= ~uMask;
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_Root::FindOwnerMenu() const
{
	if (!m_pxParent)
		return nullptr;
	Kelvo_GUIMenu_Root* pxTop = m_pxParent;
	while (pxTop->m_pxParent)
		pxTop = pxTop->m_pxParent;
	return pxTop;
}

Kelvo_GUIMenu_Root* Kelvo_GUIMenu_Root::FindContainerObject(u32 uID) const
{
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
	{
		Kelvo_GUIMenu_Root* pxChild = m_ppxContainerParts[i];
		if (pxChild->m_uHashID == uID)
			return pxChild;
		if (Kelvo_GUIMenu_Root* pxFound = pxChild->FindContainerObject(uID))
			return pxFound;
	}
	return nullptr;
}

// Goes through the virtual count and item, so a kind that overrides them decides which children
// are found; an item may be null and is skipped. FindContainerObject reads the array directly
// instead.
Kelvo_GUIMenu_Root* Kelvo_GUIMenu_Root::FindContainerItemByID(u32 uID) const
{
	const u32 uCount = GetContainerCount();
	for (u32 i = 0; i < uCount; ++i)
	{
		Kelvo_GUIMenu_Root* pxChild = GetContainerItem(i);
		if (!pxChild)
			continue;
		if (pxChild->m_uHashID == uID)
			return pxChild;
		if (Kelvo_GUIMenu_Root* pxFound = pxChild->FindContainerItemByID(uID))
			return pxFound;
	}
	return nullptr;
}

// Matches an object's own name, not its path. With duplicate names the first one in tree order
// wins.
Kelvo_GUIMenu_Root* Kelvo_GUIMenu_Root::FindContainerItemByLocalName(const Kelvo_String& rxName) const
{
	const u32 uCount = GetContainerCount();
	for (u32 i = 0; i < uCount; ++i)
	{
		Kelvo_GUIMenu_Root* pxChild = GetContainerItem(i);
		if (!pxChild)
			continue;
		if (pxChild->m_xName.Compare(rxName, true) == 0)
			return pxChild;
		if (Kelvo_GUIMenu_Root* pxFound = pxChild->FindContainerItemByLocalName(rxName))
			return pxFound;
	}
	return nullptr;
}

bool Kelvo_GUIMenu_IsConditionHeld(s32 iValue, const Kelvo_GUIMenu_Display_Condition_Params& rxCondition)
{
	const s32 iThreshold = rxCondition.m_iDisplayConditionThreshold;
	switch (rxCondition.m_eConditionCompare)
	{
	case KELVO_GUIMENU_DISPLAY_CONDITION_EQUAL: return iValue == iThreshold;
	case KELVO_GUIMENU_DISPLAY_CONDITION_GREATER: return iValue > iThreshold;
	case KELVO_GUIMENU_DISPLAY_CONDITION_GREATER_EQUAL: return iValue >= iThreshold;
	case KELVO_GUIMENU_DISPLAY_CONDITION_LESS: return iValue < iThreshold;
	case KELVO_GUIMENU_DISPLAY_CONDITION_LESS_EQUAL: return iValue <= iThreshold;
	default: return true;
	}
}

// All the conditions must hold, and an object without conditions passes. GREATER_EQUAL 1 together
// with LESS 10 accepts 1 to 9.
bool Kelvo_GUIMenu_Root::IsDisplayConditionMet(s32 iValue) const
{
	for (u32 i = 0; i < m_uDisplayConditionCount; ++i)
	{
		if (!Kelvo_GUIMenu_IsConditionHeld(iValue, m_axDisplayConditions[i]))
			return false;
	}
	return true;
}

Kelvo_GUIMenu_Modifier* Kelvo_GUIMenu_Root::GetModifier(u32 uIndex) const
{
	// The bound is the capacity, which is 0 while there is no array, so the array is not read
	// then.
	return uIndex < m_uMaxModifierCount ? m_ppxModifiers[uIndex] : nullptr;
}

// The source must be another object, because each slot here is deleted before the source's entry
// is read. The copies are new objects owned by this one.
void Kelvo_GUIMenu_Root::CopyModifiers(const Kelvo_GUIMenu_Root& rxSource)
{
	if (!m_ppxModifiers)
	{
		m_ppxModifiers = new Kelvo_GUIMenu_Modifier*[rxSource.m_uModifierCount]();
		m_uMaxModifierCount = rxSource.m_uModifierCount;
	}
	// An array that already exists keeps its size, so a source with 4 modifiers copied into room
	// for 2 gives 2.
	const u32 uCount = std::min(rxSource.m_uModifierCount, m_uMaxModifierCount);
	for (u32 i = 0; i < uCount; ++i)
	{
		delete m_ppxModifiers[i];
		m_ppxModifiers[i] = new Kelvo_GUIMenu_Modifier();
		*m_ppxModifiers[i] = *rxSource.m_ppxModifiers[i];
	}
	m_uModifierCount = uCount;
}

void Kelvo_GUIMenu_Root::RecurseRestartAnimators()
{
	for (u32 i = 0; i < m_uAnimatorCount; ++i)
		m_ppxAnimators[i]->Restart();
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->RecurseRestartAnimators();
}

// Works as CopyModifiers does, with the same limit by existing capacity, but builds each animator
// with its copy constructor.
void Kelvo_GUIMenu_Root::CopyAnimators(const Kelvo_GUIMenu_Root& rxSource)
{
	if (!m_ppxAnimators)
	{
		m_ppxAnimators = new Kelvo_GUIMenu_Animator*[rxSource.m_uAnimatorCount]();
		m_uMaxAnimatorCount = rxSource.m_uAnimatorCount;
	}
	const u32 uCount = std::min(rxSource.m_uAnimatorCount, m_uMaxAnimatorCount);
	for (u32 i = 0; i < uCount; ++i)
	{
		delete m_ppxAnimators[i];
		m_ppxAnimators[i] = new Kelvo_GUIMenu_Animator(*rxSource.m_ppxAnimators[i]);
	}
	m_uAnimatorCount = uCount;
}
