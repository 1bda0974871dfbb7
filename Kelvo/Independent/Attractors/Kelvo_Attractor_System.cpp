#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"

#include "Kelvo/Independent/Network/Kelvo_Message.h"

namespace
{
Kelvo_Attractor_System s_xSystem;
} // namespace

Kelvo_Attractor_System* Kelvo_Attractor_System::s_pxInstance = nullptr;

void Kelvo_Attractor_System::Initialise()
{
	s_xSystem.SetCompiledAttractors(nullptr, 0);
	s_pxInstance = &s_xSystem;
}

void Kelvo_Attractor_System::Reset() { s_xSystem.SetCompiledAttractors(nullptr, 0); }

void Kelvo_Attractor_System::Shutdown()
{
	s_xSystem.SetCompiledAttractors(nullptr, 0);
	s_pxInstance = nullptr;
}

void Kelvo_Attractor_System::SetCompiledAttractors(Kelvo_Attractor_Compiled* pxAttractors, u32 uCount)
{
	m_pxCompiledAttractors = pxAttractors;
	m_uNumCompiledAttractors = pxAttractors ? uCount : 0;
	if (pxAttractors != m_axLevelAttractors.data())
	{
		m_axLevelAttractors.clear();
		m_auLevelLinks.clear();
	}
}

void Kelvo_Attractor_System::TakeLevelAttractors(std::vector<u32>&& auLinks, std::vector<Kelvo_Attractor_Compiled>&& axAttractors)
{
	// Moving the vectors keeps their buffers, so the link pointers stay good.
	m_auLevelLinks = std::move(auLinks);
	m_axLevelAttractors = std::move(axAttractors);
	m_pxCompiledAttractors = m_axLevelAttractors.empty() ? nullptr : m_axLevelAttractors.data();
	m_uNumCompiledAttractors = u32(m_axLevelAttractors.size());
}

Kelvo_Attractor_Compiled* Kelvo_Attractor_System::FindCompiledAttractor(u32 uID) const
{
	if (uID == Kelvo_Attractor_Data::kuNoAttractor)
		return nullptr;
	for (u32 i = 0; i < m_uNumCompiledAttractors; ++i)
		if (m_pxCompiledAttractors[i].m_uID == uID)
			return &m_pxCompiledAttractors[i];
	return nullptr;
}

void Kelvo_Attractor_System::CollectAttractors(const Kelvo_Bounding_Box& xBox, CollectCallback pfnCallback,
											   void* pData) const
{
	for (u32 i = 0; i < m_uNumCompiledAttractors; ++i)
	{
		const Kelvo_Attractor_Compiled& rxAttractor = m_pxCompiledAttractors[i];
		if (rxAttractor.IsEnabled() && rxAttractor.CouldIntersect(xBox))
			pfnCallback(pData, &rxAttractor);
	}
}

void Kelvo_Attractor_System::HandleMessage(const Kelvo_Message* pxMsg)
{
	if (!pxMsg || pxMsg->GetMsgID() != MSG_ATTRACTOR_FLAGS)
		return;
	const Kelvo_Message_AttractorFlags* pxHead = pxMsg->GetPayload<Kelvo_Message_AttractorFlags>();
	if (!pxHead)
		return;
	const u32 uCount = pxHead->m_uNumAttractorIDs;
	if (sizeof(Kelvo_Message_AttractorFlags) + u64(uCount) * 4 > pxMsg->GetDataSize())
		return;
	const u32 uMask = pxHead->m_uFlagsToSet;
	const u32 uValues = pxHead->m_uFlags;
	const u8* pucIDs = static_cast<const u8*>(pxMsg->GetData()) + sizeof(Kelvo_Message_AttractorFlags);
	for (u32 i = 0; i < uCount; ++i)
	{
		const u32 uID = Kelvo_Endian::Load<u32>(pucIDs + 4 * i);
		if (Kelvo_Attractor_Compiled* pxAttractor = FindCompiledAttractor(uID))
			pxAttractor->m_uFlags = (pxAttractor->m_uFlags & ~uMask) | (uValues & uMask);
	}
}
