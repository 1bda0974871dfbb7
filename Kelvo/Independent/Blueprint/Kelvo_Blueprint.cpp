#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint.h"

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"

namespace
{
// The fewest bytes a record can take, to bound counts before anything is allocated: a parameter (its
// hash, an empty name, its override type and a value's type) and a value (its type and a byte).
constexpr u32 SMALLEST_PARAMETER = 16;
constexpr u32 SMALLEST_VALUE = 5;

bool Fits(u64 uCount, u32 uSmallest, const Kelvo_Chunk_Stream& rxStream)
{
	return uCount * uSmallest <= rxStream.GetBytesLeft();
}

// One value in the encoding of its type: a hash is followed by its source text when not 0, a string
// by its text when its presence word is not 0 (else the empty text); any other type is an int.
bool ReadValue(Kelvo_Chunk_Stream& rxStream, s32 iType, Kelvo_Value& rxValue)
{
	switch (iType)
	{
	case VT_FLOAT:
		rxValue.m_eValueType = VT_FLOAT;
		rxStream >> rxValue.m_xValue.m_fValue;
		break;
	case VT_BOOL:
	{
		u8 ucValue = 0;
		rxStream >> ucValue;
		rxValue.m_eValueType = VT_BOOL;
		rxValue.m_xValue.m_bValue = ucValue != 0;
		break;
	}
	case VT_HASH:
		rxValue.m_eValueType = VT_HASH;
		rxStream >> rxValue.m_xValue.m_uValue;
		if (rxValue.m_xValue.m_uValue != 0 && !rxStream.ReadString(nullptr))
			return false;
		break;
	case VT_STRING:
	{
		u32 uPresent = 0;
		rxStream >> uPresent;
		Kelvo_String xText;
		if (uPresent != 0 && !rxStream.ReadString(&xText))
			return false;
		rxValue.SetString(xText.Buffer);
		break;
	}
	default:
		rxValue.m_eValueType = VT_INT;
		rxStream >> rxValue.m_xValue.m_iValue;
		break;
	}
	return !rxStream.HasReadFailed();
}

// The earliest layout's one value: a hash is kept as an int.
bool ReadVersion0Value(Kelvo_Chunk_Stream& rxStream, s32 iType, Kelvo_Value& rxValue)
{
	if (iType == VT_FLOAT || iType == VT_BOOL)
		return ReadValue(rxStream, iType, rxValue);
	rxValue.m_eValueType = VT_INT;
	rxStream >> rxValue.m_xValue.m_iValue;
	return !rxStream.HasReadFailed();
}
} // namespace

bool Kelvo_Blueprint::ReadParameterFromStream(int iVersion, Kelvo_Chunk_Stream& rxStream, Kelvo_Parameter& rxParameter)
{
	s32 iOverride = 0;
	rxStream >> rxParameter.m_uHashID;
	if (!rxStream.ReadString(nullptr))
		return false;
	rxStream >> iOverride;
	rxParameter.m_eOverrideType = Kelvo_Blueprint_Override_Type(iOverride);
	u32 uTemplate = 0, uArraySize = 1;
	if (iVersion >= 2)
		rxStream >> uTemplate;
	if (iVersion >= 3)
		rxStream >> uArraySize;
	if (rxStream.HasReadFailed() || !Fits(uArraySize, SMALLEST_VALUE, rxStream))
		return false;
	rxParameter.m_uArraySize = iVersion >= 3 ? uArraySize : 1;
	Kelvo_Value** ppxLink = &rxParameter.m_pxValue;
	for (u32 i = 0; i < rxParameter.m_uArraySize; ++i)
	{
		Kelvo_Value* pxValue = Kelvo_Parameter::NewValue();
		if (!pxValue)
			return false;
		*ppxLink = pxValue;
		ppxLink = &pxValue->m_pxNext;
		s32 iType = 0;
		rxStream >> iType;
		if (!(iVersion == 0 ? ReadVersion0Value(rxStream, iType, *pxValue) : ReadValue(rxStream, iType, *pxValue)))
			return false;
	}
	return true;
}

// A negative version reads nothing for its parameters.
bool Kelvo_Blueprint::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	s32 iVersion = 0;
	rxStream >> iVersion >> m_uHashID >> m_uParentHashID;
	if (!rxStream.ReadString(nullptr))
		return false;
	rxStream >> m_iNumParameters;
	if (rxStream.HasReadFailed() || m_iNumParameters < 0 || !Fits(u64(m_iNumParameters), SMALLEST_PARAMETER, rxStream))
	{
		m_iNumParameters = 0;
		return false;
	}
	m_pxParameters = m_iNumParameters ? new Kelvo_Parameter[size_t(m_iNumParameters)] : nullptr;
	for (s32 i = 0; i < m_iNumParameters && iVersion >= 0; ++i)
	{
		if (!ReadParameterFromStream(iVersion, rxStream, m_pxParameters[i]))
			return false;
	}
	return true;
}

void Kelvo_Blueprint::EstablishLinkage(unsigned int uTypeHash)
{
	m_pxParent = nullptr;
	if (m_uParentHashID == 0)
		return;
	Kelvo_Blueprint* pxParent = nullptr;
	if (!Kelvo_Blueprint_System::GetBlueprint(uTypeHash, m_uParentHashID, pxParent))
		return;
	for (const Kelvo_Blueprint* pxAncestor = pxParent; pxAncestor; pxAncestor = pxAncestor->m_pxParent)
	{
		if (pxAncestor == this)
		{
			Kelvo_LoadRefusal::Log("Blueprint 0x%08x of type 0x%08x: its parent 0x%08x leads back to it; it has none\n",
								   m_uHashID, uTypeHash, m_uParentHashID);
			return;
		}
	}
	m_pxParent = pxParent;
}

const Kelvo_Parameter* Kelvo_Blueprint::FindParameter(unsigned int uHash) const
{
	for (s32 i = 0; i < m_iNumParameters; ++i)
	{
		if (m_pxParameters[i].m_uHashID == uHash)
			return &m_pxParameters[i];
	}
	return nullptr;
}

// Only an array's first value takes part; an overriding parameter needs a value from the parent.
bool Kelvo_Blueprint::GetParameterValue(unsigned int uHash, Kelvo_Value& rxOut) const
{
	const Kelvo_Parameter* pxParameter = FindParameter(uHash);
	if (!pxParameter)
		return m_pxParent && m_pxParent->GetParameterValue(uHash, rxOut);
	if (!pxParameter->m_pxValue)
		return false;
	if (pxParameter->m_eOverrideType == ABOT_NONE)
	{
		if (&rxOut != pxParameter->m_pxValue)
		{
			rxOut.SetValue(*pxParameter->m_pxValue);
			rxOut.m_pxNext = nullptr;
		}
		return true;
	}
	if (!m_pxParent || !m_pxParent->GetParameterValue(uHash, rxOut))
		return false;
	rxOut.ApplyOverride(pxParameter->m_eOverrideType, *pxParameter->m_pxValue);
	return true;
}

bool Kelvo_Blueprint::GetFloatParameter(unsigned int uHash, f32& rfOut) const
{
	Kelvo_Value xValue;
	if (!GetParameterValue(uHash, xValue))
		return false;
	if (xValue.m_eValueType == VT_FLOAT)
		rfOut = xValue.m_xValue.m_fValue;
	else if (xValue.m_eValueType == VT_INT)
		rfOut = f32(xValue.m_xValue.m_iValue);
	else
		return false;
	return true;
}
