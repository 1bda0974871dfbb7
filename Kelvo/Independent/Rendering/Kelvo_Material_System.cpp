/*
 * Keeps the level's materials in a fixed table and turns a level file's own indices into material
 * IDs. After Initialise, ReadMaterialChunk starts a conversion list, has CreateMaterial take a
 * slot for each record and fills the slot through ReadRecord. Lookups by ID go through
 * GetMaterial, where a slot's load group decides whether the material exists. The conversion list
 * belongs to the latest chunk, so local indices must be converted before the next chunk is read.
 */
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"

#include <initializer_list>

#include "Kelvo/Independent/Animation/Kelvo_TextureAnimation_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Kelvo_Handle_List.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"

Kelvo_Material* Kelvo_Material_System::s_pxMaterials = nullptr;
Kelvo_Handle_List* Kelvo_Material_System::s_pxHandleList = nullptr;
s32* Kelvo_Material_System::s_piLoadGroups = nullptr;
s32* Kelvo_Material_System::s_piConversionArray = nullptr;
s32 Kelvo_Material_System::s_iConversionArraySize = 0;

namespace
{
// The entries the conversion array's block holds, which a later, shorter list reuses.
s32 s_iConversionArrayCapacity = 0;
} // namespace

void Kelvo_Material_System::Initialise()
{
	// The slots are not blanked here: a zero load group hides them from GetMaterial, and
	// CreateMaterial blanks a slot when it hands it out.
	Kelvo_ResourceAllocator::AllocateMemoryBlock(s_pxMaterials, kiNumberOfMaterials, sizeof(Kelvo_Material), 4);
	Kelvo_ResourceAllocator::AllocateMemoryBlock(s_piLoadGroups, kiNumberOfMaterials, sizeof(s32), 4);
	s_pxHandleList = new Kelvo_Handle_List(kiNumberOfMaterials);
	for (s32 i = 0; i < kiNumberOfMaterials; i++)
		s_piLoadGroups[i] = 0;
}

void Kelvo_Material_System::Reset()
{
	if (!s_pxHandleList)
		return;
	// A new list hands the slots out again from 0 in order.
	delete s_pxHandleList;
	s_pxHandleList = new Kelvo_Handle_List(kiNumberOfMaterials);
	for (s32 i = 0; i < kiNumberOfMaterials; i++)
		s_piLoadGroups[i] = 0;
	NewConversionList(0);
}

void Kelvo_Material_System::Shutdown()
{
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(s_pxMaterials);
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(s_piLoadGroups);
	delete s_pxHandleList;
	s_pxHandleList = nullptr;
	Kelvo_ResourceAllocator::DeallocateMemoryBlock(s_piConversionArray);
	// Zero sizes make ConvertIndex answer -1 and make the next list that is not empty allocate a
	// new block.
	s_iConversionArraySize = s_iConversionArrayCapacity = 0;
}

s32 Kelvo_Material_System::CreateMaterial(s32 iLocalIndex)
{
	const s32 iSlot = s_pxHandleList ? s_pxHandleList->GetHandle() : -1;
	s32 iID = -1;
	if (iSlot >= 0)
	{
		// The reset group must not be 0 here, or GetMaterial would take the new slot for a free
		// one.
		s_piLoadGroups[iSlot] = static_cast<s32>(Kelvo_Texture_Management::s_uCurResetGroup);
		// ReadRecord relies on these -1 values for the layers and maps that an older chunk version
		// does not hold.
		s_pxMaterials[iSlot] = Kelvo_Material{{-1, -1}, {-1, -1}, {-1, -1}, 0, 0, 0};
		iID = iSlot + kiFirstMaterialID;
	}
	// A full table stores -1 for the index. An index outside the list still gets its material, but
	// no entry leads to it.
	if (iLocalIndex >= 0 && iLocalIndex < s_iConversionArraySize)
		s_piConversionArray[iLocalIndex] = iID;
	return iID;
}

Kelvo_Material* Kelvo_Material_System::GetMaterial(s32 iID)
{
	const s32 iSlot = iID - kiFirstMaterialID;
	if (iSlot < 0 || iSlot >= kiNumberOfMaterials || !s_piLoadGroups || s_piLoadGroups[iSlot] == 0)
		return nullptr;
	return &s_pxMaterials[iSlot];
}

s32 Kelvo_Material_System::GetTextureID(s32 iID, s32 iLayer)
{
	const Kelvo_Material* pxMaterial = GetMaterial(iID);
	return pxMaterial && (iLayer == 0 || iLayer == 1) ? pxMaterial->m_iTextureID[iLayer] : -1;
}

// Every material chunk of a level starts a list: a block that holds the new list is kept.
void Kelvo_Material_System::NewConversionList(s32 iSize)
{
	s_iConversionArraySize = iSize > 0 ? iSize : 0;
	// After a list of 40, one of 25 reuses the block and one of 60 replaces it. Nothing is copied
	// over, since the entries are set to -1 below.
	if (s_iConversionArraySize > s_iConversionArrayCapacity)
	{
		Kelvo_ResourceAllocator::DeallocateMemoryBlock(s_piConversionArray);
		Kelvo_ResourceAllocator::AllocateMemoryBlock(s_piConversionArray, s_iConversionArraySize, sizeof(s32), 4);
		s_iConversionArrayCapacity = s_iConversionArraySize;
	}
	for (s32 i = 0; i < s_iConversionArraySize; i++)
		s_piConversionArray[i] = -1;
}

s32 Kelvo_Material_System::ConvertIndex(s32 iLocalIndex)
{
	if (iLocalIndex < 0 || iLocalIndex >= s_iConversionArraySize)
		return -1;
	return s_piConversionArray[iLocalIndex];
}

int Kelvo_Material_System::GetTextureAnimationState(s32 iID, const Kelvo_TextureAnimationController* pxController,
													  Kelvo_TextureAnimationOutput* pxOutput)
{
	const Kelvo_Material* pxMaterial = GetMaterial(iID);
	if (!pxMaterial || pxMaterial->m_uAnimHash == 0)
		return 0;
	return Kelvo_TextureAnimation_System::s_xHandler.GetAnimationState(pxMaterial->m_uAnimHash, pxController, pxOutput) ? 1 : 0;
}

u32 Kelvo_Material_System::GetAnimatedMaterialFlags(const Kelvo_Material* pxMaterial)
{
	// The material must not be null; GetCurrentMaterialFlags tests that first and comes here for a
	// non-zero hash.
	return Kelvo_TextureAnimation_System::s_xHandler.GetMaterialFlags(pxMaterial->m_uAnimHash, nullptr,
																	   pxMaterial->m_uMaterialFlags);
}

u32 Kelvo_Material_System::GetCurrentMaterialFlags(s32 iID)
{
	const Kelvo_Material* pxMaterial = GetMaterial(iID);
	if (!pxMaterial)
		return 0;
	return pxMaterial->m_uAnimHash ? GetAnimatedMaterialFlags(pxMaterial) : pxMaterial->m_uMaterialFlags;
}

// Layers: one up to version 1, two from version 2; per layer the texture, from version 3 the normal
// map and from version 5 the specular map; then the flags, from version 1 the project flags, from
// version 4 the animation hash.
u32 Kelvo_Material_System::RecordWords(s32 iVersion)
{
	// The count must match what ReadRecord reads, because ReadMaterialChunk checks the body's size
	// with it. Version 0 gives 1 + 1 = 2 words, version 3 gives 2 * 2 + 1 + 1 = 6 and version 5
	// gives 2 * 3 + 3 = 9.
	const u32 uLayers = iVersion >= 2 ? 2 : 1;
	const u32 uPerLayer = 1 + (iVersion >= 3 ? 1 : 0) + (iVersion >= 5 ? 1 : 0);
	return uLayers * uPerLayer + 1 + (iVersion >= 1 ? 1 : 0) + (iVersion >= 4 ? 1 : 0);
}

void Kelvo_Material_System::ReadRecord(s32 iVersion, Kelvo_Material& rxMaterial, Kelvo_BE_Cursor& xBody)
{
	for (s32 iLayer = 0; iLayer < (iVersion >= 2 ? 2 : 1); iLayer++)
	{
		rxMaterial.m_iTextureID[iLayer] = xBody.ReadS32();
		if (iVersion >= 3)
			rxMaterial.m_iNormalMapID[iLayer] = xBody.ReadS32();
		if (iVersion >= 5)
			rxMaterial.m_iSpecularMapID[iLayer] = xBody.ReadS32();
	}
	rxMaterial.m_uMaterialFlags = xBody.ReadU32();
	rxMaterial.m_uProjectFlags = iVersion >= 1 ? xBody.ReadU32() : 0;
	rxMaterial.m_uAnimHash = iVersion >= 4 ? xBody.ReadU32() : 0;
	// Runs over both layers whatever the version, since fields the record lacks are still -1 and
	// are passed over.
	for (s32 iLayer = 0; iLayer < 2; iLayer++)
		for (s32* piTexture : {&rxMaterial.m_iTextureID[iLayer], &rxMaterial.m_iNormalMapID[iLayer],
							   &rxMaterial.m_iSpecularMapID[iLayer]})
			if (*piTexture != -1)
				*piTexture = Kelvo_Texture_Management::ConvertIndex(*piTexture);
}

bool Kelvo_Material_System::ReadMaterialChunk(s32 iVersion, s32 iNumberOfMaterials, Kelvo_BE_Cursor& xBody)
{
	// Worked out in 64 bits so that a huge count cannot wrap round and pass the test:
	// 2,000,000,000 records of 36 bytes make 72,000,000,000.
	const u64 uBytes = static_cast<u64>(iNumberOfMaterials < 0 ? 0 : iNumberOfMaterials) * RecordWords(iVersion) * 4;
	if (iNumberOfMaterials < 0 || uBytes > xBody.Remaining())
	{
		Kelvo_LoadRefusal::Log("Material chunk refused: %d materials of version %d in %u bytes\n", iNumberOfMaterials,
							   iVersion, static_cast<u32>(xBody.Remaining()));
		return false;
	}
	// Comes after the size test, so a refused chunk leaves the previous list as it was.
	NewConversionList(iNumberOfMaterials);
	for (s32 i = 0; i < iNumberOfMaterials; i++)
	{
		const s32 iID = CreateMaterial(i);
		if (iID == -1)
			return false;
		ReadRecord(iVersion, s_pxMaterials[iID - kiFirstMaterialID], xBody);
		Kelvo_ChunkLoading_System::YieldBackgroundProcessing();
	}
	return true;
}
