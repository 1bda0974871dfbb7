/*
 * Registers textures by the hash of their name and hands out indices that also select the Loaded
 * and TextureFlags entries. Registering only records the name; LoadTextures later walks the tree
 * and has the platform load. Initialise must come first: without the tree, registering and hash
 * lookups give -1 and loading does nothing. The shared state is guarded by one lock that nested
 * calls take again, so the mutex must let the same thread lock it more than once.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

Kelvo_TemplateHashTree<Kelvo_TextureTreeData>* Kelvo_Texture_Management::s_pxTextureTree = nullptr;
Kelvo_Handle_List* Kelvo_Texture_Management::s_pxTextureHandleList = nullptr;
int Kelvo_Texture_Management::NumberOfTextures = 0;
// kiFree where no texture is registered and 0 on registration; Reset compares larger values with
// the persistent reset group.
int Kelvo_Texture_Management::Loaded[kiMaxTextures];
unsigned int Kelvo_Texture_Management::TextureFlags[kiMaxTextures];
unsigned int Kelvo_Texture_Management::s_uCurResetGroup = 0;
bool Kelvo_Texture_Management::s_bTexturesAddedSinceLastLoad = false;
int Kelvo_Texture_Management::s_iLastAddedTextureID = -1;
int* Kelvo_Texture_Management::ConversionList = nullptr;
int Kelvo_Texture_Management::ConversionListSize = 0;
Kelvo_Mutex Kelvo_Texture_Management::s_xMutex;

namespace
{
// Holds the registry lock for a scope.
class RegistryLock
{
public:
	RegistryLock() { Kelvo_Texture_Management::s_xMutex.Lock(); }
	~RegistryLock() { Kelvo_Texture_Management::s_xMutex.Unlock(); }
	RegistryLock(const RegistryLock&) = delete;
	RegistryLock& operator=(const RegistryLock&) = delete;
};

// Makes a reset group current for a scope: pending textures are loaded in the old group first, and
// those registered meanwhile in the new one before the old group comes back.
class ResetGroupScope
{
public:
	explicit ResetGroupScope(unsigned int uGroup)
		: m_uPrevious(Kelvo_Texture_Management::s_uCurResetGroup),
		  m_bChanged(uGroup != Kelvo_Texture_Management::s_uCurResetGroup)
	{
		// With the group unchanged nothing is loaded here, and new textures wait for the next
		// LoadTextures.
		if (!m_bChanged)
			return;
		Kelvo_Texture_Management::LoadTextures();
		Kelvo_Texture_Management::s_uCurResetGroup = uGroup;
	}
	~ResetGroupScope()
	{
		if (!m_bChanged)
			return;
		Kelvo_Texture_Management::LoadTextures();
		Kelvo_Texture_Management::s_uCurResetGroup = m_uPrevious;
	}
	ResetGroupScope(const ResetGroupScope&) = delete;
	ResetGroupScope& operator=(const ResetGroupScope&) = delete;

private:
	unsigned int m_uPrevious;
	bool m_bChanged;
};

struct FindByIndex
{
	int m_iIndex;
	Kelvo_TextureTreeData* m_pxFound;
};
} // namespace

void Kelvo_Texture_Management::Initialise()
{
	RegistryLock xLock;
	s_pxTextureTree = new Kelvo_TemplateHashTree<Kelvo_TextureTreeData>();
	s_pxTextureHandleList = new Kelvo_Handle_List(kiMaxTextures);
	NumberOfTextures = 0;
	NewConversionList(0);
	s_uCurResetGroup = kuLevelResetGroup;
	s_bTexturesAddedSinceLastLoad = false;
	s_iLastAddedTextureID = -1;
	for (int i = 0; i < kiMaxTextures; ++i)
	{
		Loaded[i] = kiFree;
		TextureFlags[i] = 0;
	}
	Platform_Initialise();
	PlatformProject_Initialise();
}

void Kelvo_Texture_Management::PlatformProject_Initialise() {}

void Kelvo_Texture_Management::Reset()
{
	RegistryLock xLock;
	for (int i = 0; i < kiMaxTextures; ++i)
		if (Loaded[i] == 0 || Loaded[i] > int(kuPersistentResetGroup))
			Destroy(i);
	// The list may hold indices of textures just destroyed, so it is dropped too.
	NewConversionList(0);
	Platform_Reset();
}

void Kelvo_Texture_Management::Shutdown()
{
	RegistryLock xLock;
	if (!s_pxTextureTree)
		return;
	// This comes before the tree and the handle list are deleted, because Destroy searches the one
	// and releases into the other.
	for (int i = 0; i < kiMaxTextures; ++i)
		Destroy(i);
	delete s_pxTextureTree;
	s_pxTextureTree = nullptr;
	delete s_pxTextureHandleList;
	s_pxTextureHandleList = nullptr;
	NumberOfTextures = 0;
	NewConversionList(0);
	Platform_Shutdown();
}

int Kelvo_Texture_Management::AddTextureWithResetGroup(const char* szName, unsigned int uResetGroup, bool* pbNew)
{
	if (pbNew)
		*pbNew = false;
	if (!szName || !szName[0])
		return -1;
	RegistryLock xLock;
	// Declared after the lock and so destroyed before it: the loading and the return to the old
	// group still happen under the lock.
	ResetGroupScope xGroup(uResetGroup);
	return Register(szName, pbNew);
}

int Kelvo_Texture_Management::Register(const char* szName, bool* pbNew)
{
	if (!s_pxTextureTree)
		return -1;
	const unsigned int uHash = Kelvo_GetHashID_IgnoreExtension(szName);
	// A known texture keeps its index, and asking for it with another group does not move it
	// there.
	if (const Kelvo_TextureTreeData* pxKnown = s_pxTextureTree->GetDataByHash(uHash, false))
		return pxKnown->m_iTextureID;
	if (pbNew)
		*pbNew = true;
	if (NumberOfTextures >= kiMaxTextures)
		return -1;
	const int iIndex = s_pxTextureHandleList->GetHandle();
	if (iIndex < 0 || !s_pxTextureTree->Add(uHash, Kelvo_TextureTreeData{iIndex, uHash, Kelvo_String(szName)}))
	{
		// When the tree refuses the entry, the handle goes back so that the index can be used
		// again.
		s_pxTextureHandleList->ReleaseHandle(iIndex);
		return -1;
	}
	++NumberOfTextures;
	Loaded[iIndex] = 0;
	TextureFlags[iIndex] = 0;
	s_bTexturesAddedSinceLastLoad = true;
	s_iLastAddedTextureID = iIndex;
	return iIndex;
}

int Kelvo_Texture_Management::AddTexture(const char* szName, int iLocalIndex)
{
	RegistryLock xLock;
	const int iIndex = AddTextureWithResetGroup(szName, s_uCurResetGroup, nullptr);
	// A failed registration stores its -1 as well; a local index outside the list leaves the
	// texture registered but unmapped.
	if (iLocalIndex >= 0 && iLocalIndex < ConversionListSize)
		ConversionList[iLocalIndex] = iIndex;
	return iIndex;
}

void Kelvo_Texture_Management::LoadTextures()
{
	RegistryLock xLock;
	LoadPending();
}

// Lower subtree, higher subtree, then the node: every texture the platform has not loaded yet.
void Kelvo_Texture_Management::LoadPending()
{
	if (!s_bTexturesAddedSinceLastLoad || !s_pxTextureTree)
		return;
	// Cleared before the walk, so a texture registered during it sets the flag again for the next
	// load.
	s_bTexturesAddedSinceLastLoad = false;
	s_pxTextureTree->Traverse(LoadTexturesCallback, nullptr);
}

bool Kelvo_Texture_Management::LoadTexturesCallback(unsigned int, Kelvo_TextureTreeData* pxData, void*)
{
	// Every registered texture comes through here, not just new ones; passing over those already
	// loaded is left to the platform.
	Platform_LoadTexture(pxData->m_xFilename, pxData->m_iTextureID);
	return true;
}

bool Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup(const char* szFile, unsigned int uResetGroup)
{
	RegistryLock xLock;
	ResetGroupScope xGroup(uResetGroup);
	return LoadKelvoFile(szFile);
}

void Kelvo_Texture_Management::NewConversionList(int iSize)
{
	RegistryLock xLock;
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(ConversionList);
	// A negative size counts as 0. The old mapping is lost, and new entries stay -1 until
	// AddTexture fills them.
	ConversionListSize = iSize > 0 ? iSize : 0;
	Kelvo_ResourceAllocator::AllocateMemoryBlock(ConversionList, size_t(ConversionListSize), sizeof(int), 4);
	for (int i = 0; i < ConversionListSize; ++i)
		ConversionList[i] = -1;
}

int Kelvo_Texture_Management::ConvertIndex(int iLocalIndex)
{
	RegistryLock xLock;
	if (iLocalIndex < 0 || iLocalIndex >= ConversionListSize)
		return 0;
	return ConversionList[iLocalIndex];
}

int Kelvo_Texture_Management::GetIndexFromHashID(unsigned int uHash)
{
	RegistryLock xLock;
	if (uHash == 0 || !s_pxTextureTree)
		return -1;
	const Kelvo_TextureTreeData* pxData = s_pxTextureTree->GetDataByHash(uHash, false);
	return pxData ? pxData->m_iTextureID : -1;
}

int Kelvo_Texture_Management::GetLastAddedTexID()
{
	RegistryLock xLock;
	return s_iLastAddedTextureID;
}

void Kelvo_Texture_Management::AddTextureFlags(int iLocalIndex, unsigned int uFlags)
{
	RegistryLock xLock;
	const int iIndex = ConvertIndex(iLocalIndex);
	// Flags add up until Register clears them for the next texture given this index; an unfilled
	// local index (-1) is ignored.
	if (iIndex >= 0 && iIndex < kiMaxTextures)
		TextureFlags[iIndex] |= uFlags;
}

void Kelvo_Texture_Management::DestroyTexture(int iIndex)
{
	RegistryLock xLock;
	Destroy(iIndex);
}

bool Kelvo_Texture_Management::GetTextureTreeDataCallback(unsigned int, Kelvo_TextureTreeData* pxData, void* pvIndex)
{
	FindByIndex& rxFind = *static_cast<FindByIndex*>(pvIndex);
	// True goes on with the walk and false ends it. The tree is keyed by hash, so finding an index
	// means visiting entries one by one.
	if (pxData->m_iTextureID != rxFind.m_iIndex)
		return true;
	rxFind.m_pxFound = pxData;
	return false;
}

void Kelvo_Texture_Management::Destroy(int iIndex)
{
	// The caller must hold the lock. An index without a registered texture changes nothing, which
	// lets Shutdown simply try them all.
	if (!s_pxTextureTree || iIndex < 0 || iIndex >= kiMaxTextures)
		return;
	FindByIndex xFind{iIndex, nullptr};
	s_pxTextureTree->Traverse(GetTextureTreeDataCallback, &xFind);
	if (!xFind.m_pxFound)
		return;
	// The platform lets go of the texture before the handle is released, so the index cannot be
	// handed out again too early. The entry is removed only now, after the walk, so the tree does
	// not change while it is being traversed.
	Platform_DestroyTexture(iIndex);
	Loaded[iIndex] = kiFree;
	s_pxTextureTree->Remove(xFind.m_pxFound->m_uInternalHash);
	s_pxTextureHandleList->ReleaseHandle(iIndex);
	if (s_iLastAddedTextureID == iIndex)
		s_iLastAddedTextureID = -1;
	--NumberOfTextures;
}
