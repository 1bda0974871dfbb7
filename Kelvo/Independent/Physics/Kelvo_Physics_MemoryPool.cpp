#include "Kelvo/Independent/Physics/Kelvo_Physics_MemoryPool.h"

#include <new>

namespace
{
size_t RoundUp(size_t uBytes, size_t uTo) { return (uBytes + uTo - 1) & ~(uTo - 1); }

// A block's header sits in front of its storage, rounded so that the storage stays aligned.
const size_t kuHeaderBytes = RoundUp(sizeof(void*) + sizeof(size_t), Kelvo_Physics_MemoryPool::kuAlignment);

u8* NewStorage(size_t uBytes)
{
	return static_cast<u8*>(::operator new(uBytes, std::align_val_t(Kelvo_Physics_MemoryPool::kuAlignment), std::nothrow));
}

void FreeStorage(u8* puc) { ::operator delete(puc, std::align_val_t(Kelvo_Physics_MemoryPool::kuAlignment)); }
} // namespace

Kelvo_Physics_MemoryPool::~Kelvo_Physics_MemoryPool() { Release(); }

void* Kelvo_Physics_MemoryPool::Allocate(size_t uBytes)
{
	uBytes = RoundUp(uBytes, kuGrain);
	if (static_cast<size_t>(m_pucEndOfBuffer - m_pucFreeMem) < uBytes || !m_pucBuffer)
	{
		if (!TakeBlock(uBytes))
			return nullptr;
	}
	void* p = m_pucFreeMem;
	m_pucFreeMem += uBytes;
	return p;
}

// The current block (if any) joins the full ones and a new block of at least uAtLeast bytes, and
// no smaller than everything held so far, becomes current.
bool Kelvo_Physics_MemoryPool::TakeBlock(size_t uAtLeast)
{
	size_t uBytes = m_uBytesInAllBlocks ? m_uBytesInAllBlocks : RoundUp(m_uInitialBytes, kuGrain);
	if (uBytes < uAtLeast)
		uBytes = uAtLeast;
	u8* puc = NewStorage(kuHeaderBytes + uBytes);
	if (!puc)
		return false;
	if (m_pucBuffer)
	{
		Block* pxFull = reinterpret_cast<Block*>(m_pucBuffer - kuHeaderBytes);
		pxFull->m_pxPrevious = m_pxFullBlocks;
		m_pxFullBlocks = pxFull;
		m_uBytesInFullBlocks += static_cast<size_t>(m_pucFreeMem - m_pucBuffer);
	}
	Block* pxBlock = ::new (puc) Block{nullptr, uBytes};
	m_pucBuffer = m_pucFreeMem = puc + kuHeaderBytes;
	m_pucEndOfBuffer = m_pucBuffer + pxBlock->m_uBytes;
	m_uBytesInAllBlocks += uBytes;
	return true;
}

void Kelvo_Physics_MemoryPool::Reset()
{
	m_pucFreeMem = m_pucBuffer;
	if (!m_pxFullBlocks)
		return;
	const size_t uTotal = m_uBytesInAllBlocks;
	Release();
	m_uInitialBytes = uTotal;
}

void Kelvo_Physics_MemoryPool::Release()
{
	while (Block* pxBlock = m_pxFullBlocks)
	{
		m_pxFullBlocks = pxBlock->m_pxPrevious;
		FreeStorage(reinterpret_cast<u8*>(pxBlock));
	}
	if (m_pucBuffer)
		FreeStorage(m_pucBuffer - kuHeaderBytes);
	m_pucBuffer = m_pucFreeMem = m_pucEndOfBuffer = nullptr;
	m_uBytesInFullBlocks = m_uBytesInAllBlocks = 0;
}

