/*
 * Maps names to indices with a binary search tree that is never rebalanced, so its shape follows
 * the order of adding. FindLink serves both adding and finding: it returns the link to the
 * matching node, or the null link where a new one belongs. Indices come from the handle list if
 * there is one, otherwise from the node count.
 */
#include "Kelvo/Independent/Core/Kelvo_NameTree.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_CharClass.h"
#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"

Kelvo_NameTree::Kelvo_NameTree(s32 iMaxNodes, Kelvo_Handle_List* pxHandleList, bool bIgnoreExtensions)
	: m_iMaxNodes(iMaxNodes), m_pxHandleList(pxHandleList), m_bIgnoreExtensions(bIgnoreExtensions)
{
}

Kelvo_NameTree::~Kelvo_NameTree() { Reset(); }

s32 Kelvo_NameTree::AddName(const char* szName)
{
	if (!szName)
		return -1;
	// The cast lets this method write the new node through the link, which is the root pointer
	// itself in an empty tree.
	Node** ppxLink = const_cast<Node**>(FindLink(szName));
	if (*ppxLink)
		return (*ppxLink)->m_iIndex;
	// The limit is checked after the lookup, so a name already present still gets its index from a
	// full tree.
	if (m_iNumberOfNodes >= m_iMaxNodes)
		return -1;
	const s32 iIndex = m_pxHandleList ? m_pxHandleList->GetHandle() : m_iNumberOfNodes;
	if (iIndex < 0)
		return -1;
	const size_t uLength = std::strlen(szName);
	char* szCopy = new char[uLength + 1];
	std::memcpy(szCopy, szName, uLength + 1);
	*ppxLink = new Node{szCopy, iIndex, nullptr, nullptr};
	++m_iNumberOfNodes;
	return iIndex;
}

s32 Kelvo_NameTree::FindIndex(const char* szName) const
{
	const Node* pxNode = szName ? *FindLink(szName) : nullptr;
	return pxNode ? pxNode->m_iIndex : -1;
}

const char* Kelvo_NameTree::FindNodeNameByIndexRecursive(s32 iIndex) const { return FindInNode(m_pxRoot, iIndex); }

void Kelvo_NameTree::Reset()
{
	FreeNode(m_pxRoot);
	m_pxRoot = nullptr;
	m_iNumberOfNodes = 0;
}

Kelvo_NameTree::Node* const* Kelvo_NameTree::FindLink(const char* szName) const
{
	Node* const* ppxLink = &m_pxRoot;
	while (*ppxLink)
	{
		const int iOrder = Compare(szName, (*ppxLink)->m_szName);
		if (iOrder == 0)
			break;
		ppxLink = iOrder < 0 ? &(*ppxLink)->m_pxLower : &(*ppxLink)->m_pxHigher;
	}
	return ppxLink;
}

// Byte order, letter case folded when extensions are ignored; then only the stored name's text up to
// and including its last '.' counts.
int Kelvo_NameTree::Compare(const char* szName, const char* szStored) const
{
	if (!m_bIgnoreExtensions)
		return Kelvo_CharClass::CompareText(szName, szStored, false);
	const char* szDot = std::strrchr(szStored, '.');
	// A stored "door.txt" compares five characters, so "door.dds" matches it. A stored "door" has
	// no dot, so its terminator counts too and "door.dds" does not match.
	const size_t uCompared = szDot ? size_t(szDot - szStored) + 1 : std::strlen(szStored) + 1;
	for (size_t i = 0; i < uCompared; ++i)
	{
		const u8 a = Kelvo_CharClass::ToLower(u8(szName[i])), b = Kelvo_CharClass::ToLower(u8(szStored[i]));
		if (a != b)
			return a < b ? -1 : 1;
		if (!a)
			return 0;
	}
	return 0;
}

const char* Kelvo_NameTree::FindInNode(const Node* pxNode, s32 iIndex)
{
	if (!pxNode)
		return nullptr;
	if (pxNode->m_iIndex == iIndex)
		return pxNode->m_szName;
	// The tree is ordered by name, not by index, so both branches may have to be searched.
	if (const char* szName = FindInNode(pxNode->m_pxLower, iIndex))
		return szName;
	return FindInNode(pxNode->m_pxHigher, iIndex);
}

void Kelvo_NameTree::FreeNode(Node* pxNode)
{
	if (!pxNode)
		return;
	// The children go first, because their links are lost once this node is deleted.
	FreeNode(pxNode->m_pxLower);
	FreeNode(pxNode->m_pxHigher);
	if (m_pxHandleList)
		m_pxHandleList->ReleaseHandle(pxNode->m_iIndex);
	delete[] pxNode->m_szName;
	delete pxNode;
}
