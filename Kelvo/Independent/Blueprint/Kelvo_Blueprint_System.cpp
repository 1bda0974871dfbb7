#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"

#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

BlueprintType* Kelvo_Blueprint_System::s_pxBlueprintTypes = nullptr;
BlueprintType* Kelvo_Blueprint_System::s_pxKeptTypes = nullptr;
bool Kelvo_Blueprint_System::s_bResetPointSet = false;

namespace
{
// The fewest bytes a type (hash, count, empty name) and a blueprint (version, hashes, empty name,
// parameter count) can take.
constexpr u32 SMALLEST_TYPE = 12;
constexpr u32 SMALLEST_BLUEPRINT = 20;
} // namespace

BlueprintType::~BlueprintType()
{
	for (s32 i = 0; i < m_iNumBlueprints; ++i)
		delete m_ppxBlueprints[i];
	delete[] m_ppxBlueprints;
}

void Kelvo_Blueprint_System::Initialise()
{
	s_pxBlueprintTypes = nullptr;
	s_pxKeptTypes = nullptr;
	s_bResetPointSet = false;
}

void Kelvo_Blueprint_System::Shutdown()
{
	while (BlueprintType* pxType = s_pxBlueprintTypes)
	{
		s_pxBlueprintTypes = pxType->m_pxNext;
		delete pxType;
	}
	s_pxKeptTypes = nullptr;
	s_bResetPointSet = false;
}

// Groups are only ever added at the front, so the kept ones stay the list's tail.
void Kelvo_Blueprint_System::Reset()
{
	if (!s_bResetPointSet)
	{
		s_bResetPointSet = true;
		s_pxKeptTypes = s_pxBlueprintTypes;
		return;
	}
	while (s_pxBlueprintTypes && s_pxBlueprintTypes != s_pxKeptTypes)
	{
		BlueprintType* pxType = s_pxBlueprintTypes;
		s_pxBlueprintTypes = pxType->m_pxNext;
		delete pxType;
	}
}

bool Kelvo_Blueprint_System::GetBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash, Kelvo_Blueprint*& rpxOut)
{
	rpxOut = nullptr;
	if (uTypeHash == 0)
		return false;
	const BlueprintType* pxType = s_pxBlueprintTypes;
	while (pxType && pxType->m_uTypeHashID != uTypeHash)
		pxType = pxType->m_pxNext;
	if (!pxType)
		return false;
	for (s32 i = 0; i < pxType->m_iNumBlueprints; ++i)
	{
		if (pxType->m_ppxBlueprints[i]->m_uHashID == uBlueprintHash)
		{
			rpxOut = pxType->m_ppxBlueprints[i];
			return true;
		}
	}
	return false;
}

// Null when the type's record is not there whole; what was read of it is freed.
BlueprintType* Kelvo_Blueprint_System::ReadType(Kelvo_Chunk_Stream& rxStream)
{
	BlueprintType* pxType = new BlueprintType;
	s32 iCount = 0;
	rxStream >> pxType->m_uTypeHashID >> iCount;
	if (!rxStream.ReadString(nullptr) || rxStream.HasReadFailed() || iCount < 0 ||
		u64(iCount) * SMALLEST_BLUEPRINT > rxStream.GetBytesLeft())
	{
		delete pxType;
		return nullptr;
	}
	pxType->m_ppxBlueprints = new Kelvo_Blueprint*[size_t(iCount) + 1]();
	for (s32 i = 0; i < iCount; ++i)
	{
		pxType->m_ppxBlueprints[i] = new Kelvo_Blueprint;
		pxType->m_iNumBlueprints = i + 1;
		if (!pxType->m_ppxBlueprints[i]->ReadFromChunkStream(rxStream))
		{
			delete pxType;
			return nullptr;
		}
	}
	return pxType;
}

// Each group goes to the front and then has its blueprints' parents resolved, so that a parent is
// found in the same group, the newest of its type.
bool Kelvo_Blueprint_System::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iFormat = 0, iTypes = 0;
	rxStream >> iFormat;
	if (rxStream.HasReadFailed())
		return false;
	if (iFormat != 0)
		return true;
	rxStream >> iTypes;
	if (rxStream.HasReadFailed() || iTypes < 0 || u64(iTypes) * SMALLEST_TYPE > rxStream.GetBytesLeft())
		return false;
	std::vector<BlueprintType*> apxRead;
	for (s32 i = 0; i < iTypes; ++i)
	{
		BlueprintType* pxType = ReadType(rxStream);
		if (!pxType)
		{
			for (BlueprintType* pxDone : apxRead)
				delete pxDone;
			return false;
		}
		apxRead.push_back(pxType);
	}
	for (BlueprintType* pxType : apxRead)
	{
		pxType->m_pxNext = s_pxBlueprintTypes;
		s_pxBlueprintTypes = pxType;
		for (s32 i = 0; i < pxType->m_iNumBlueprints; ++i)
			pxType->m_ppxBlueprints[i]->EstablishLinkage(pxType->m_uTypeHashID);
	}
	return true;
}
