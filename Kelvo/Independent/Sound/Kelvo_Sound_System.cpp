#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"

#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"
#include "Kelvo/Independent/Sound/Kelvo_SoundProperties.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Handler.h"

Kelvo_Handle_List* Kelvo_Sound_System::s_pxPlayingSoundHandleListWithEQ = nullptr;
Kelvo_Handle_List* Kelvo_Sound_System::s_pxPlayingSoundHandleListWithoutEQ = nullptr;
Kelvo_Sound_Handler Kelvo_Sound_System::s_xPermanentHandler;
Kelvo_Sound_Handler Kelvo_Sound_System::s_xResettableHandler;
Kelvo_Sound_Handler* Kelvo_Sound_System::s_pxCurrentHandler = nullptr;
Kelvo_Handle_List* Kelvo_Sound_System::s_pxLoadedIndexList = nullptr;
Kelvo_SoundProperties* Kelvo_Sound_System::s_pxSoundProperties = nullptr;

// The tables, with the permanent handler current while the core sounds load (none are loaded yet),
// then the reset point: the level's handler is current from here on.
void Kelvo_Sound_System::Initialise()
{
	if (s_pxSoundProperties)
		Shutdown();
	s_pxCurrentHandler = &s_xPermanentHandler;
	s_xResettableHandler.SetParent(&s_xPermanentHandler);
	s_pxLoadedIndexList = new Kelvo_Handle_List(int(kuNumLoadedSampleSlots));
	s_pxSoundProperties = new Kelvo_SoundProperties[kuNumLoadedSampleSlots];
	s_pxCurrentHandler = &s_xResettableHandler;
}

void Kelvo_Sound_System::Reset()
{
	if (s_pxCurrentHandler)
		ResetHandler(s_xResettableHandler);
}

void Kelvo_Sound_System::Shutdown()
{
	if (!s_pxSoundProperties)
		return;
	s_pxCurrentHandler = &s_xResettableHandler;
	ResetHandler(s_xResettableHandler);
	s_pxCurrentHandler = &s_xPermanentHandler;
	ResetHandler(s_xPermanentHandler);
	s_pxCurrentHandler = nullptr;
	delete s_pxLoadedIndexList;
	s_pxLoadedIndexList = nullptr;
	delete[] s_pxSoundProperties;
	s_pxSoundProperties = nullptr;
}

// The playing sounds come with the sound's playback.
void Kelvo_Sound_System::Update() {}

Kelvo_SoundProperties* Kelvo_Sound_System::GetSoundPropertiesByID(u32 uSoundID)
{
	const s32 iIndex = FindLoadedIndex(uSoundID);
	return iIndex < 0 ? nullptr : &s_pxSoundProperties[iIndex];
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
	rxHandler.m_xSoundIDToLoadedIndexTree.Traverse([](u32 uSoundID, int* piIndex) { UnloadSound(uSoundID, *piIndex); });
	rxHandler.m_xSoundIDToLoadedIndexTree.Reset();
	rxHandler.m_xHashToIDTree.Reset();
}

// No sound plays and no sample data is held yet: unloading gives the slot back and forgets the ID and
// its file's hash.
void Kelvo_Sound_System::UnloadSound(u32 uSoundID, s32 iLoadedIndex)
{
	const s32 iIndex = FindLoadedIndex(uSoundID);
	if (iIndex >= 0)
		s_pxLoadedIndexList->ReleaseHandle(iIndex);
	s_pxCurrentHandler->m_xSoundIDToLoadedIndexTree.Remove(uSoundID);
	if (iLoadedIndex >= 0 && s_pxSoundProperties[iLoadedIndex].m_uHashID != 0)
		s_pxCurrentHandler->m_xHashToIDTree.Remove(s_pxSoundProperties[iLoadedIndex].m_uHashID);
}
