/*
 * Keeps a linked chain of mappings for each control and folds each chain into one number per
 * Update. CreateMappings must come first, as it allocates the parallel arrays of chain heads,
 * scales and values that the other methods index by control number. The map owns appended mappings
 * until DeleteMapping or DeleteMappings destroys them.
 */
#include "Kelvo/Independent/Input/Kelvo_ControlMap.h"

#include <cassert>

#include "Kelvo/Independent/Input/Kelvo_ControlMapping_Key.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMapping_TapKey.h"

void Kelvo_ControlMap::CreateMappings(u32 uNumberOfMappings)
{
	if (m_ppxMappings)
		return;
	m_uNumberOfMappings = uNumberOfMappings;
	// The trailing () makes every chain head null, which Append and the deletes rely on.
	m_ppxMappings = new Kelvo_ControlMapping*[uNumberOfMappings]();
	m_pfScales = new f32[uNumberOfMappings];
	m_pfValues = new f32[uNumberOfMappings]();
	for (u32 i = 0; i < uNumberOfMappings; ++i)
		m_pfScales[i] = 1.0f;
}

// Walks the links themselves rather than the mappings, so an empty chain needs no special case.
// The range check is an assert and disappears in builds with NDEBUG, so callers must keep to the
// count.
void Kelvo_ControlMap::Append(u32 uMapping, Kelvo_ControlMapping* pxMapping)
{
	assert(uMapping < m_uNumberOfMappings);
	pxMapping->SetOwner(this);
	Kelvo_ControlMapping** ppxLink = &m_ppxMappings[uMapping];
	while (*ppxLink)
		ppxLink = &(*ppxLink)->m_pxNextMapping;
	*ppxLink = pxMapping;
}

void Kelvo_ControlMap::AddAxisMapping(u32 uMapping, u32 uPositiveID, u32 uNegativeID, f32 fScale, f32 fResponseTime,
	f32 fDecayTime, KELVO_CONTROLMAPPING_AXIS_MASK eSection)
{
	Append(uMapping,
		new Kelvo_ControlMapping_Axis(uPositiveID, uNegativeID, fScale, fResponseTime, fDecayTime, eSection));
}

void Kelvo_ControlMap::AddKeyMapping(u32 uMapping, s32 iKeyID, Kelvo_ControlMapping::KeyHoldType eHoldType, f32 fScale)
{
	Append(uMapping, new Kelvo_ControlMapping_Key(iKeyID, eHoldType, fScale));
}

void Kelvo_ControlMap::AddHoldKeyMapping(u32 uMapping, s32 iKeyID, f32 fMinDuration, f32 fScale,
	Kelvo_ControlMapping_HoldKey::RampType eRampType, Kelvo_ControlMapping::KeyHoldType eHoldType)
{
	Append(uMapping, new Kelvo_ControlMapping_HoldKey(iKeyID, fMinDuration, fScale, eRampType, eHoldType));
}

void Kelvo_ControlMap::AddTapKeyMapping(u32 uMapping, s32 iKeyID, f32 fMaxPressDuration, f32 fScale)
{
	Append(uMapping, new Kelvo_ControlMapping_TapKey(iKeyID, fMaxPressDuration, fScale));
}

void Kelvo_ControlMap::DeleteMapping(u32 uMapping)
{
	assert(uMapping < m_uNumberOfMappings);
	delete m_ppxMappings[uMapping];
	// A null head lets Append start a new chain; the control's last value stays readable until the
	// next Update or reset.
	m_ppxMappings[uMapping] = nullptr;
}

void Kelvo_ControlMap::DeleteMappings()
{
	for (u32 i = 0; i < m_uNumberOfMappings; ++i)
		delete m_ppxMappings[i];
	delete[] m_ppxMappings;
	delete[] m_pfScales;
	delete[] m_pfValues;
	// Null pointers and a zero count make a second call harmless and let CreateMappings allocate
	// again.
	m_ppxMappings = nullptr;
	m_pfScales = m_pfValues = nullptr;
	m_uNumberOfMappings = 0;
}

void Kelvo_ControlMap::Update()
{
	for (u32 i = 0; m_ppxMappings && i < m_uNumberOfMappings; ++i)
	{
		f32 fMax = 0.0f, fMin = 0.0f;
		for (Kelvo_ControlMapping* pxMapping = m_ppxMappings[i]; pxMapping; pxMapping = pxMapping->m_pxNextMapping)
		{
			// The mapping's scale is applied before the sign test, so a negative scale moves a
			// push to the other side.
			const f32 fValue = pxMapping->UpdateValue() * pxMapping->m_fScale;
			if (fValue >= 0.0f)
				fMax = fValue > fMax ? fValue : fMax;
			else
				fMin = fValue < fMin ? fValue : fMin;
		}
		// Values 0.5, 0.8 and -0.3 give 0.8 - 0.3 = 0.5 before the control's scale; an empty chain
		// gives 0.
		m_pfValues[i] = (fMin + fMax) * m_pfScales[i];
	}
}

void Kelvo_ControlMap::ResetValues()
{
	for (u32 i = 0; m_ppxMappings && i < m_uNumberOfMappings; ++i)
	{
		for (Kelvo_ControlMapping* pxMapping = m_ppxMappings[i]; pxMapping; pxMapping = pxMapping->m_pxNextMapping)
			pxMapping->ResetValue();
		m_pfValues[i] = 0.0f;
	}
}
