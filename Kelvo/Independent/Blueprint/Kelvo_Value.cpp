/*
 * Holds typed values and combines an inherited one with an override. A string value owns a heap
 * text and its hash, so Initialise, SetString and SetValue free the old string before the type
 * changes, while m_eValueType still tells that there is one. Overrides mix ints and floats freely
 * but leave the type of the value they change as it was.
 */
#include "Kelvo/Independent/Blueprint/Kelvo_Value.h"

#include <cstring>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"

Kelvo_Blueprint_HashString* Kelvo_Blueprint_HashString::Create(const char* szText)
{
	const char* szKept = szText ? szText : "";
	const size_t uLength = std::strlen(szKept);
	char* pszName = new char[uLength + 1];
	std::memcpy(pszName, szKept, uLength + 1);
	return new Kelvo_Blueprint_HashString{Kelvo_GetHashID(pszName), pszName};
}

void Kelvo_Blueprint_HashString::Destroy(Kelvo_Blueprint_HashString* pxString)
{
	if (!pxString)
		return;
	delete[] pxString->m_pszName;
	delete pxString;
}

void Kelvo_Value::Clear()
{
	m_eValueType = VT_INT;
	// The pointer can be wider than the int, so it is cleared first; the int, written last, is the
	// member in use.
	m_xValue.m_pxValue = nullptr;
	m_xValue.m_iValue = 0;
	m_pxNext = nullptr;
}

void Kelvo_Value::FreeString()
{
	if (m_eValueType == VT_STRING)
		Kelvo_Blueprint_HashString::Destroy(m_xValue.m_pxValue);
	// The type is still VT_STRING here, now with a null pointer, so callers set the type next.
	m_xValue.m_pxValue = nullptr;
}

void Kelvo_Value::Initialise()
{
	FreeString();
	Clear();
}

void Kelvo_Value::SetString(const char* szText)
{
	// The old text goes before the new one is copied, so szText must not point into it.
	FreeString();
	m_eValueType = VT_STRING;
	m_xValue.m_pxValue = Kelvo_Blueprint_HashString::Create(szText);
}

void Kelvo_Value::SetValue(const Kelvo_Value& rxSource)
{
	// A string copied onto itself would lose its text before it was read.
	if (&rxSource == this)
		return;
	if (rxSource.m_eValueType == VT_STRING)
	{
		SetString(rxSource.m_xValue.m_pxValue ? rxSource.m_xValue.m_pxValue->m_pszName : nullptr);
		return;
	}
	FreeString();
	m_eValueType = rxSource.m_eValueType;
	m_xValue = rxSource.m_xValue;
}

u32 Kelvo_Value::GetHashIDValue() const
{
	if (m_eValueType == VT_HASH)
		return m_xValue.m_uValue;
	if (m_eValueType == VT_STRING && m_xValue.m_pxValue)
		return m_xValue.m_pxValue->m_uHash;
	return 0;
}

namespace
{
// Halves away from zero, then the fraction cut off.
s32 Nearest(f32 x) { return s32(x > 0.0f ? x + 0.5f : x - 0.5f); }

// Scale, offset or fix a number: r(v, o) for an int result, f(v, o) for a float one.
template <class IntOp, class FloatOp>
void ApplyToNumber(Kelvo_Value& rxValue, const Kelvo_Value& rxOverride, IntOp fnInt, FloatOp fnFloat)
{
	const bool bIntOverride = rxOverride.m_eValueType == VT_INT;
	const f32 fOverride = bIntOverride ? f32(rxOverride.m_xValue.m_iValue) : rxOverride.m_xValue.m_fValue;
	// Only an int changed by a float is rounded: 10 scaled by 0.25 gives 2.5 and so 3. Two ints
	// stay in integer arithmetic, and a float 1.5 scaled by int 2 gives 3.0.
	if (rxValue.m_eValueType == VT_FLOAT)
		rxValue.m_xValue.m_fValue = fnFloat(rxValue.m_xValue.m_fValue, fOverride);
	else if (bIntOverride)
		rxValue.m_xValue.m_iValue = fnInt(rxValue.m_xValue.m_iValue, rxOverride.m_xValue.m_iValue);
	else
		rxValue.m_xValue.m_iValue = Nearest(fnFloat(f32(rxValue.m_xValue.m_iValue), fOverride));
}
} // namespace

void Kelvo_Value::ApplyOverride(Kelvo_Blueprint_Override_Type eType, const Kelvo_Value& rxOverride)
{
	const bool bNumbers = (m_eValueType == VT_INT || m_eValueType == VT_FLOAT) &&
						  (rxOverride.m_eValueType == VT_INT || rxOverride.m_eValueType == VT_FLOAT);
	switch (eType)
	{
	case ABOT_SCALE:
		if (bNumbers)
			ApplyToNumber(*this, rxOverride, [](s32 v, s32 o) { return v * o; }, [](f32 v, f32 o) { return o * v; });
		break;
	case ABOT_OFFSET:
		if (bNumbers)
			ApplyToNumber(*this, rxOverride, [](s32 v, s32 o) { return v + o; }, [](f32 v, f32 o) { return o + v; });
		break;
	case ABOT_FIXED:
		// Other kinds are replaced only by their own kind: a bool does not replace an int.
		if (bNumbers)
			ApplyToNumber(*this, rxOverride, [](s32, s32 o) { return o; }, [](f32, f32 o) { return o; });
		else if (m_eValueType == rxOverride.m_eValueType && m_eValueType != VT_END_VALUE_TYPES)
			SetValue(rxOverride);
		break;
	default:
		break;
	}
}
