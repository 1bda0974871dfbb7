// The sound system's samples: loading them into the current handler, their IDs (dynamic ones included),
// mappings, lookups, and unloading a handler's samples at its reset.
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"
#include "Kelvo/Independent/Debugging/Kelvo_DebugOutput.h"
#include "Kelvo/Independent/Sound/Kelvo_SoundProperties.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Handler.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

s32 g_iFailedSoundsSize = 0;
u32 Kelvo_Sound_System::s_uNextDynamicSIDIndex = 1;

namespace
{
u32 Reverse16(u32 u)
{
	u32 uReversed = 0;
	for (u32 uBit = 0; uBit < 16; ++uBit)
		uReversed |= ((u >> uBit) & 1) << (15 - uBit);
	return uReversed;
}

// The file name's hash, with its leading slashes of either kind left out.
u32 NameHash(const char* szFilename)
{
	if (!szFilename)
		return 0;
	while (*szFilename == '\\' || *szFilename == '/')
		++szFilename;
	return Kelvo_GetHashID(szFilename);
}
} // namespace

s32 Kelvo_Sound_System::LoadSoundFromResourceFile(int iFileHandle, s32 iSize, u32 uSoundID, const char* szFilename,
												  u32 uBytesAvailable)
{
	if (!s_pxCurrentHandler || !Project_ShouldLoadSound(uSoundID))
		return 0;
	const u32 uHash = NameHash(szFilename);
	if (uSoundID == KELVO_SID_DYNAMIC)
		uSoundID = MakeDynamicSoundID();
	const s32 iIndex = TakeLoadedIndex(uSoundID);
	if (iIndex < 0)
		return 0;
	if (!PlatformLoadSoundFromResource(iFileHandle, iSize, iIndex, uBytesAvailable))
	{
		GiveBackLoadedIndex(uSoundID);
		LogFailedLoad(uSoundID, iSize);
		return 0;
	}
	// A hash that another sample recorded first keeps that sample's ID.
	if (uHash != 0 && s_pxCurrentHandler->m_xHashToIDTree.Add(uHash, int(uSoundID)))
		s_pxSoundProperties[iIndex].m_uHashID = uHash;
	return 1;
}

// The running total wraps rather than overflowing, whatever sizes the data gives.
void Kelvo_Sound_System::LogFailedLoad(u32 uSoundID, s32 iSize)
{
	g_iFailedSoundsSize = s32(u32(g_iFailedSoundsSize) + u32(iSize));
	__Kelvo_SimpleLogfileOutput(kszFailedSoundsLog, "Failed to LoadSoundFromResourceFile \tID %i\tSize %i \tTotal %i \n",
								s32(uSoundID), iSize, g_iFailedSoundsSize);
}

// 0x10000000 plus the counter's low 16 bits reversed, skipping IDs the current handler knows; the
// counter wraps after 0xFFFF.
u32 Kelvo_Sound_System::MakeDynamicSoundID()
{
	for (;;)
	{
		if (s_uNextDynamicSIDIndex >= 0x10000)
			s_uNextDynamicSIDIndex = 0;
		const u32 uSoundID = KELVO_SID_DYNAMIC_FIRST + Reverse16(s_uNextDynamicSIDIndex & 0xFFFF);
		++s_uNextDynamicSIDIndex;
		if (!s_pxCurrentHandler->m_xSoundIDToLoadedIndexTree.GetDataByHash(uSoundID, true))
			return uSoundID;
	}
}

void Kelvo_Sound_System::LoadSoundIDMapping(u32 uNewSoundID, u32 uTargetSoundID, u32 uTargetHash)
{
	if (!s_pxCurrentHandler)
		return;
	if (uTargetHash != 0)
	{
		const int* piTargetID = s_pxCurrentHandler->m_xHashToIDTree.GetDataByHash(uTargetHash, true);
		if (!piTargetID)
			return;
		uTargetSoundID = u32(*piTargetID);
	}
	s32 iTarget = FindLoadedIndex(uTargetSoundID);
	if (iTarget < 0)
		return;
	// A mapping of a mapping plays the real sample. Mappings always name a real sample, so the chain
	// is one step; the bound only guards the walk.
	for (u32 uStep = 0; uStep < kuNumLoadedSampleSlots && s_pxSoundProperties[iTarget].m_iLoadedSoundIndexMapping != -1;
		 ++uStep)
		iTarget = s_pxSoundProperties[iTarget].m_iLoadedSoundIndexMapping;
	const s32 iIndex = TakeLoadedIndex(uNewSoundID);
	if (iIndex >= 0)
		s_pxSoundProperties[iIndex].m_iLoadedSoundIndexMapping = iTarget;
}

s32 Kelvo_Sound_System::TakeLoadedIndex(u32 uSoundID)
{
	if (!s_pxCurrentHandler)
		return -1;
	Kelvo_TemplateHashTree<int>& rxTree = s_pxCurrentHandler->m_xSoundIDToLoadedIndexTree;
	if (!rxTree.Add(uSoundID, -1))
		return -1;
	const int iIndex = s_pxLoadedIndexList->GetHandle();
	if (iIndex < 0)
	{
		rxTree.Remove(uSoundID);
		return -1;
	}
	*rxTree.GetDataByHash(uSoundID, false) = iIndex;
	s_pxSoundProperties[iIndex] = Kelvo_SoundProperties();
	return iIndex;
}

// The slot back to the pool and the ID out of the current handler's tree (queued during a walk).
void Kelvo_Sound_System::GiveBackLoadedIndex(u32 uSoundID)
{
	const s32 iIndex = FindLoadedIndex(uSoundID);
	if (iIndex >= 0)
		s_pxLoadedIndexList->ReleaseHandle(iIndex);
	s_pxCurrentHandler->m_xSoundIDToLoadedIndexTree.Remove(uSoundID);
}

u32 Kelvo_Sound_System::GetSoundIDFromHash(u32 uHash)
{
	if (!s_pxCurrentHandler)
		return KELVO_SID_NO_SOUND;
	const int* piSoundID = s_pxCurrentHandler->m_xHashToIDTree.GetDataByHash(uHash, true);
	return piSoundID ? u32(*piSoundID) : KELVO_SID_NO_SOUND;
}

Kelvo_SoundProperties* Kelvo_Sound_System::GetSoundPropertiesByID(u32 uSoundID)
{
	const s32 iIndex = FindLoadedIndex(uSoundID);
	return iIndex < 0 ? nullptr : &s_pxSoundProperties[iIndex];
}

// Through the current handler and on into the permanent one; a slot of -1 counts as absent.
s32 Kelvo_Sound_System::FindLoadedIndex(u32 uSoundID)
{
	if (!s_pxCurrentHandler)
		return -1;
	const int* piIndex = s_pxCurrentHandler->m_xSoundIDToLoadedIndexTree.GetDataByHash(uSoundID, true);
	return piIndex && *piIndex >= 0 ? *piIndex : -1;
}

// Every sample and mapping of the handler unloaded (its tree walked lower, higher, then the node),
// then both trees emptied. The handler must be the current one.
void Kelvo_Sound_System::ResetHandler(Kelvo_Sound_Handler& rxHandler)
{
	rxHandler.m_xSoundIDToLoadedIndexTree.Traverse(
		[](u32 uSoundID, int* piIndex) { TraverseUnloadSound(uSoundID, *piIndex); });
	rxHandler.m_xSoundIDToLoadedIndexTree.Reset();
	rxHandler.m_xHashToIDTree.Reset();
}

// The sample's sounds go first; a sample the platform keeps keeps its entries too.
void Kelvo_Sound_System::TraverseUnloadSound(u32 uSoundID, s32 iLoadedIndex)
{
	if (iLoadedIndex < 0)
		return;
	s_iUnloadingIndex = iLoadedIndex;
	DestroyActiveSounds(TraverseDestroyUnloadedSound);
	const Kelvo_SoundProperties& rxProperties = s_pxSoundProperties[iLoadedIndex];
	if (rxProperties.m_iLoadedSoundIndexMapping == -1 && !PlatformUnloadSound(iLoadedIndex))
		return;
	GiveBackLoadedIndex(uSoundID);
	if (rxProperties.m_uHashID != 0)
		s_pxCurrentHandler->m_xHashToIDTree.Remove(rxProperties.m_uHashID);
}
