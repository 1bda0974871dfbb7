/*
 * Stores the console's commands and runs them from text. Each command is one heap node reachable
 * in two ways: through the name-ordered list at s_pxRoot and through a hash tree from name key to
 * node, so adding and removing must keep both in step. Exec looks a name up by key, checks its
 * restrictions and hands the parameter text to Call, which converts it to the type the command was
 * registered with.
 */
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_CmdList.h"

#include <new>

#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_Name.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"

Kelvo_CommandConsole_CmdList::Node* Kelvo_CommandConsole_CmdList::s_pxRoot = nullptr;

namespace
{
// Holds plain pointers to the list's nodes; the nodes are freed through the list, in Unlink and
// RemoveAll.
Kelvo_TemplateHashTree<Kelvo_CommandConsole_CmdList::Node*> s_xNodeTree;

bool InvalidParameter(const Kelvo_CommandConsole_CmdList::Node& rxNode)
{
	Kelvo_CommandConsole::Printf(u"%s: ERROR: Invalid parameter.", rxNode.wszName);
	return false;
}
} // namespace

bool Kelvo_CommandConsole_CmdList::Add(const char16_t* wszName, CMDTYPE eType, const CmdFn& rxCmdFn,
									   Kelvo_CommandConsole::REMOVE eRemove, u32 uRestrictions)
{
	// Testing pfnVoid covers the other function types too, since the union's members share the
	// same storage.
	if (!wszName || !wszName[0] || !rxCmdFn.pfnVoid)
		return false;
	const u32 uKey = Kelvo_CommandConsole_Name::GetKey(wszName);
	// Identity is decided by key, so a name is also refused when a different name already has the
	// same key.
	if (FindByKey(uKey) || Kelvo_CommandConsole_VarRepository::Find(uKey))
		return false;
	Node* pxNode = new (std::nothrow) Node{wszName, eType, rxCmdFn, eRemove, uRestrictions, nullptr};
	// The tree comes before the list, so when either step fails nothing is linked yet and deleting
	// the node undoes everything. Deleting null is harmless.
	if (!pxNode || !s_xNodeTree.Add(uKey, pxNode))
	{
		delete pxNode;
		return false;
	}
	// Walks the links rather than the nodes, so inserting at the head needs no special case. With
	// Clear and Quit present, Help stops at Clear's pxNext, takes over its pointer to Quit and is
	// stored there.
	Node** ppxLink = &s_pxRoot;
	while (*ppxLink && Kelvo_CommandConsole_Name::Compare((*ppxLink)->wszName, wszName) < 0)
		ppxLink = &(*ppxLink)->pxNext;
	pxNode->pxNext = *ppxLink;
	*ppxLink = pxNode;
	return true;
}

Kelvo_CommandConsole_CmdList::Node* Kelvo_CommandConsole_CmdList::Find(const char16_t* wszName,
																	   bool bAcceptPrefixMatches)
{
	if (!wszName)
		return nullptr;
	if (!bAcceptPrefixMatches)
		return FindByKey(Kelvo_CommandConsole_Name::GetKey(wszName));
	for (Node* pxNode = s_pxRoot; pxNode; pxNode = pxNode->pxNext)
	{
		if (Kelvo_CommandConsole_Name::StartsWith(pxNode->wszName, wszName))
			return pxNode;
	}
	return nullptr;
}

Kelvo_CommandConsole_CmdList::Node* Kelvo_CommandConsole_CmdList::FindByKey(u32 uKey)
{
	Node** ppxNode = s_xNodeTree.GetDataByHash(uKey, true);
	return ppxNode ? *ppxNode : nullptr;
}

bool Kelvo_CommandConsole_CmdList::Exec(const char16_t* wszName, const char16_t* wszParameter, bool bHelpReq,
										bool* pbReturnValue)
{
	const Node* pxNode = Find(wszName, false);
	if (!pxNode)
		return false;
	// Stays false when the restrictions forbid the command; Exec still returns true, because the
	// name was found.
	bool bResult = false;
	if (pxNode->uRestrictions == 0 || Kelvo_CommandConsole::Project_CheckRestrictions(pxNode->uRestrictions, true))
		bResult = Call(*pxNode, wszParameter ? wszParameter : u"", bHelpReq);
	if (pbReturnValue)
		*pbReturnValue = bResult;
	return true;
}

// Parses the parameter as the command's type asks; a parameter that does not parse is reported and
// the command is not called.
bool Kelvo_CommandConsole_CmdList::Call(const Node& rxNode, const char16_t* wszParameter, bool bHelpReq)
{
	const bool bNoParameter = wszParameter[0] == 0;
	const CmdFn& rxFn = rxNode.xCmdFn;
	switch (rxNode.eType)
	{
	case CMDTYPE_VOID:
		return rxFn.pfnVoid(bHelpReq);
	case CMDTYPE_BOOL:
	{
		// A missing parameter skips the parsing, and the command gets this default together with
		// bNoParameter set.
		bool bValue = false;
		if (!bNoParameter && !Kelvo_StringUtil::GetBoolValue(wszParameter, &bValue))
			return InvalidParameter(rxNode);
		return rxFn.pfnBool(bValue, bNoParameter, bHelpReq);
	}
	// Both integer types are parsed as signed, which lets a negative number be reported for
	// CMDTYPE_UINT instead of wrapping to a huge value.
	case CMDTYPE_INT:
	case CMDTYPE_UINT:
	{
		int iValue = 0;
		if (!bNoParameter && !Kelvo_StringUtil::GetIntValue(wszParameter, &iValue))
			return InvalidParameter(rxNode);
		if (rxNode.eType == CMDTYPE_INT)
			return rxFn.pfnInt(iValue, bNoParameter, bHelpReq);
		if (iValue < 0)
		{
			Kelvo_CommandConsole::Printf(u"%s: ERROR: Parameter cannot be negative.", rxNode.wszName);
			return false;
		}
		return rxFn.pfnUint(static_cast<unsigned int>(iValue), bNoParameter, bHelpReq);
	}
	case CMDTYPE_FLOAT:
	{
		float fValue = 0.0f;
		if (!bNoParameter && !Kelvo_StringUtil::GetFloatValue(wszParameter, &fValue))
			return InvalidParameter(rxNode);
		return rxFn.pfnFloat(fValue, bNoParameter, bHelpReq);
	}
	case CMDTYPE_STRING:
	{
		// The narrow copy lasts only for the call, so a command that wants to keep the text has to
		// copy it.
		char szValue[Kelvo_CommandConsole::LINE_CHARS];
		Kelvo_PrintfToBfr(szValue, "%S", Kelvo_CommandConsole::LINE_CHARS, true, wszParameter);
		return rxFn.pfnString(szValue, bNoParameter, bHelpReq);
	}
	case CMDTYPE_WSTRING:
		return rxFn.pfnWString(wszParameter, bNoParameter, bHelpReq);
	}
	return false;
}

// The command's name belongs to its registrant and is not freed.
void Kelvo_CommandConsole_CmdList::Unlink(Node** ppxLink)
{
	// The name is read for its key before the node is deleted. Afterwards *ppxLink already holds
	// the following node.
	Node* pxNode = *ppxLink;
	*ppxLink = pxNode->pxNext;
	s_xNodeTree.Remove(Kelvo_CommandConsole_Name::GetKey(pxNode->wszName));
	delete pxNode;
}

void Kelvo_CommandConsole_CmdList::RemoveLevelCommands()
{
	Node** ppxLink = &s_pxRoot;
	while (*ppxLink)
	{
		// After Unlink the same link leads to the next node, so it is not advanced; this way two
		// neighbouring level commands are both removed.
		if ((*ppxLink)->eRemove == Kelvo_CommandConsole::REMOVE_AT_RESET)
			Unlink(ppxLink);
		else
			ppxLink = &(*ppxLink)->pxNext;
	}
}

void Kelvo_CommandConsole_CmdList::RemoveAll()
{
	// Emptied first so that the tree holds no pointers to freed nodes.
	s_xNodeTree.Reset();
	while (s_pxRoot)
	{
		Node* pxNext = s_pxRoot->pxNext;
		delete s_pxRoot;
		s_pxRoot = pxNext;
	}
}
