#include "Kelvo/Independent/Input/Kelvo_ControlManager.h"

#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

typedef Kelvo_List<Kelvo_ControlMap> ControlMapList;

u32 Kelvo_ControlManager::s_uDefaultControlsUniqueHash = 0;

namespace
{
// The default stacks, one per registration, keyed by the registration's number; each list's head is
// the map that updates.
Kelvo_TemplateHashTree<ControlMapList> s_xDefaultStackTree;
// Its head is the top.
ControlMapList s_xOverrideControlMapStack;

// The first map of the list updates unless bResetOnly; every other one is reset.
void UpdateFirstResetRest(const ControlMapList& rxList, bool bResetOnly)
{
	for (ControlMapList::Node* pxNode = rxList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
	{
		if (pxNode == rxList.GetHead() && !bResetOnly)
			pxNode->m_pxObject->Update();
		else
			pxNode->m_pxObject->ResetValues();
	}
}
} // namespace

void Kelvo_ControlManager::Initialise() {}
void Kelvo_ControlManager::Reset() {}
void Kelvo_ControlManager::Shutdown() {}

void Kelvo_ControlManager::AddDefaultControls(Kelvo_ControlMap* pxGameControlMap)
{
	const u32 uHash = ++s_uDefaultControlsUniqueHash;
	if (!s_xDefaultStackTree.Add(uHash, ControlMapList()))
		return;
	s_xDefaultStackTree.GetDataByHash(uHash, false)->AddHead(pxGameControlMap);
}

// Every stack that holds the map goes, not only one of them: a map registered twice would otherwise
// leave a pointer behind when its owner destroys it. Removals asked for during the walk wait for its
// end.
void Kelvo_ControlManager::RemoveDefaultControls(Kelvo_ControlMap* pxGameControlMap)
{
	s_xDefaultStackTree.Traverse([pxGameControlMap](u32 uHash, ControlMapList* pxList) {
		if (pxList->Find(pxGameControlMap))
			s_xDefaultStackTree.Remove(uHash);
	});
}

void Kelvo_ControlManager::PushOverrideControls(Kelvo_ControlMap* pxControlMap)
{
	s_xOverrideControlMapStack.AddHead(pxControlMap);
	ResetAllMapsAndUpdateTwice();
}

// The caller's own entry, wherever it sits: two owners that pop out of order must not take each
// other's maps off the stack.
Kelvo_ControlMap* Kelvo_ControlManager::PopOverrideControls(Kelvo_ControlMap* pxControlMap)
{
	if (pxControlMap && s_xOverrideControlMapStack.Remove(pxControlMap))
	{
		pxControlMap->ResetValues();
		ResetAllMapsAndUpdateTwice();
	}
	const ControlMapList::Node* pxTop = s_xOverrideControlMapStack.GetHead();
	return pxTop ? pxTop->m_pxObject : nullptr;
}

void Kelvo_ControlManager::ResetAllControlMapValues() { ResetAllMapsAndUpdateTwice(); }

void Kelvo_ControlManager::Update()
{
	if (Kelvo_CommandConsole::IsConsoleDown())
	{
		ResetAllMaps();
		return;
	}
	const bool bOverride = !s_xOverrideControlMapStack.IsEmpty();
	UpdateDefaultStacks(bOverride);
	UpdateOverrideStack(false);
}

void Kelvo_ControlManager::ResetAllMaps()
{
	UpdateDefaultStacks(true);
	UpdateOverrideStack(true);
}

// Twice with the same keys: every key mapping's old and new values then equal the key's state.
void Kelvo_ControlManager::ResetAllMapsAndUpdateTwice()
{
	ResetAllMaps();
	Update();
	Update();
}

// Each stack's first map updates (unless bResetOnly), the rest are reset. A walk of the tree: lower
// side, higher side, then the node.
void Kelvo_ControlManager::UpdateDefaultStacks(bool bResetOnly)
{
	s_xDefaultStackTree.Traverse(
		[bResetOnly](u32, ControlMapList* pxList) { UpdateFirstResetRest(*pxList, bResetOnly); });
}

void Kelvo_ControlManager::UpdateOverrideStack(bool bResetOnly)
{
	UpdateFirstResetRest(s_xOverrideControlMapStack, bResetOnly);
}
