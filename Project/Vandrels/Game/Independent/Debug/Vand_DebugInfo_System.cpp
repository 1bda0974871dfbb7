#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"

#include <vector>

#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

Kelvo_TemplateHashTree<Vand_DebugInfo*> Vand_DebugInfo_System::s_xHashedInfoTree;
Kelvo_List<Vand_DebugInfo> Vand_DebugInfo_System::s_xUnhashedInfoList;
bool Vand_DebugInfo_System::s_bRenderingEnabled = false;
bool Vand_DebugInfo_System::s_bAIRenderingEnabled = false;

void Vand_DebugInfo_System::Initialise()
{
	Kelvo_CommandConsole::AddVar(u"Rendering.Vand_DebugInfo_System", &s_bRenderingEnabled,
								 Kelvo_CommandConsole::REMOVE_AT_RESET, 0);
	DeleteAll();
}

void Vand_DebugInfo_System::Shutdown() { DeleteAll(); }

// The containers are emptied first, so that each entry's destructor finds itself in neither.
void Vand_DebugInfo_System::DeleteAll()
{
	std::vector<Vand_DebugInfo*> apxEntries;
	s_xHashedInfoTree.Traverse([&](u32, Vand_DebugInfo** ppxInfo) { apxEntries.push_back(*ppxInfo); });
	s_xHashedInfoTree.Reset();
	for (auto* pxNode = s_xUnhashedInfoList.GetHead(); pxNode; pxNode = pxNode->m_pxNext)
		apxEntries.push_back(pxNode->m_pxObject);
	s_xUnhashedInfoList.RemoveAll();
	for (Vand_DebugInfo* pxInfo : apxEntries)
		delete pxInfo;
}

void Vand_DebugInfo_System::Update()
{
	// An entry whose time is up deletes itself: out of the tree after the walk, out of the list at
	// once (its successor was read before).
	s_xHashedInfoTree.Traverse([](u32, Vand_DebugInfo** ppxInfo) { (*ppxInfo)->Update(); });
	for (auto* pxNode = s_xUnhashedInfoList.GetHead(); pxNode;)
	{
		auto* pxNext = pxNode->m_pxNext;
		pxNode->m_pxObject->Update();
		pxNode = pxNext;
	}
}

void Vand_DebugInfo_System::Render()
{
	if (!s_bRenderingEnabled && !s_bAIRenderingEnabled)
		return;
	s_xHashedInfoTree.Traverse([](u32, Vand_DebugInfo** ppxInfo) { (*ppxInfo)->Render(); });
	for (auto* pxNode = s_xUnhashedInfoList.GetHead(); pxNode;)
	{
		auto* pxNext = pxNode->m_pxNext;
		pxNode->m_pxObject->Render();
		pxNode = pxNext;
	}
}

Vand_DebugInfo* Vand_DebugInfo_System::Find(u32 uID)
{
	Vand_DebugInfo** ppxInfo = s_xHashedInfoTree.GetDataByHash(uID, false);
	return ppxInfo ? *ppxInfo : nullptr;
}

bool Vand_DebugInfo_System::Add(Vand_DebugInfo* pxInfo)
{
	if (pxInfo->m_uID == 0)
		return s_xUnhashedInfoList.AddHead(pxInfo) != nullptr;
	return s_xHashedInfoTree.Add(pxInfo->m_uID, pxInfo);
}

void Vand_DebugInfo_System::Remove(Vand_DebugInfo* pxInfo)
{
	if (pxInfo->m_uID == 0)
	{
		s_xUnhashedInfoList.Remove(pxInfo);
		return;
	}
	// Only the entry filed under the ID (an entry that was never filed leaves the tree alone).
	if (Find(pxInfo->m_uID) == pxInfo)
		s_xHashedInfoTree.Remove(pxInfo->m_uID);
}

u32 Vand_DebugInfo_System::GetNumEntries()
{
	return u32(s_xHashedInfoTree.GetNumberOfNodes() + s_xUnhashedInfoList.GetNumEntries());
}
