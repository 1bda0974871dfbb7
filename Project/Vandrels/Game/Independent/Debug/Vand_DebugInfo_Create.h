#pragma once
// The procedure the three entry kinds share for Create: the gate, the ID's lookup (another kind's ID
// answers null, the same kind's entry is refreshed), and a new entry filed in its container.
#include <new>

#include "Project/Vandrels/Game/Independent/Debug/Vand_DebugInfo_System.h"

// fnRefresh(Entry&) replaces the geometry of an existing entry; fnMake() makes a new one (or null).
template <class Entry, class Refresh, class Make>
Entry* Vand_DebugInfo_CreateOrRefresh(bool bGateOpen, u32 uID, INFO_TYPE eType, f32 fRenderTime, const Kelvo_RGBA& xColour,
									  Refresh&& fnRefresh, Make&& fnMake)
{
	if (!bGateOpen)
		return nullptr;
	if (uID != 0)
	{
		if (Vand_DebugInfo* pxFound = Vand_DebugInfo_System::Find(uID))
		{
			if (pxFound->m_eType != eType)
				return nullptr;
			Entry* pxEntry = static_cast<Entry*>(pxFound);
			fnRefresh(*pxEntry);
			pxEntry->m_fRenderTime = fRenderTime;
			pxEntry->m_xBaseColour = xColour;
			return pxEntry;
		}
	}
	Entry* pxEntry = fnMake();
	if (!pxEntry)
		return nullptr;
	if (!Vand_DebugInfo_System::Add(pxEntry))
	{
		delete pxEntry;
		return nullptr;
	}
	return pxEntry;
}
