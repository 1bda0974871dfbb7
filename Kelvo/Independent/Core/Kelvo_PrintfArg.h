#pragma once
// One argument of the bounded print, recorded with the kind and width its caller gave it.
//
// Why the printer records arguments instead of reading a C variadic list: the system's data is 32-bit
// and its formats were written where 'l' meant 32 bits, but on this host 'l' is 64 bits. A callee
// reading a variadic list can only trust the format's letters, and reading 64 bits where the caller
// pushed 32 gives garbage in the upper half. The direct forms of Kelvo_PrintfToBfr are templates that
// build one of these records per argument at the call site, so the printer knows each integer's
// real width (after C's promotion of narrower types to int) and never reads more than was passed;
// a string, a number or a pointer given to the wrong conversion is recognised, not misread.
#include <type_traits>

#include "Kelvo/Independent/Core/Kelvo_Types.h"

struct Kelvo_PrintfArg
{
	enum KIND : u8
	{
		KIND_NONE,	  // no argument was passed for this conversion
		KIND_INT,	  // any integer, bool or enumeration
		KIND_FLOAT,	  // float or double (carried as double, as C's promotion does)
		KIND_NARROW,  // const char* (null included)
		KIND_WIDE,	  // const char16_t* (null included)
		KIND_POINTER, // any other object pointer
		KIND_COUNT,	  // int*: the target of a count conversion
	};

	KIND m_eKind = KIND_NONE;
	u8 m_ucBytes = 0; // KIND_INT: 4 or 8, the width the caller passed
	union
	{
		u64 m_uBits = 0; // KIND_INT: the value, sign- or zero-extended from its own type
		f64 m_fValue;
		const char* m_szText;
		const char16_t* m_wszText;
		const void* m_pvPointer;
		int* m_piCount;
	};

	Kelvo_PrintfArg() {}

	template <typename T>
		requires std::is_integral_v<T> || std::is_enum_v<T>
	Kelvo_PrintfArg(T xValue) : m_eKind(KIND_INT), m_ucBytes(sizeof(T) > 4 ? 8 : 4)
	{
		if constexpr (std::is_enum_v<T>)
			m_uBits = Extend(static_cast<std::underlying_type_t<T>>(xValue));
		else
			m_uBits = Extend(xValue);
	}

	template <typename T>
		requires std::is_floating_point_v<T>
	Kelvo_PrintfArg(T fValue) : m_eKind(KIND_FLOAT)
	{
		m_fValue = static_cast<f64>(fValue);
	}

	Kelvo_PrintfArg(const char* szText) : m_eKind(KIND_NARROW) { m_szText = szText; }
	Kelvo_PrintfArg(const char16_t* wszText) : m_eKind(KIND_WIDE) { m_wszText = wszText; }
	Kelvo_PrintfArg(std::nullptr_t) : m_eKind(KIND_NARROW) { m_szText = nullptr; }
	Kelvo_PrintfArg(int* piCount) : m_eKind(KIND_COUNT) { m_piCount = piCount; }
	Kelvo_PrintfArg(const void* pvPointer) : m_eKind(KIND_POINTER) { m_pvPointer = pvPointer; }

private:
	template <typename T> static u64 Extend(T xValue)
	{
		if constexpr (std::is_signed_v<T>)
			return static_cast<u64>(static_cast<s64>(xValue));
		else
			return static_cast<u64>(xValue);
	}
};

// The recorded arguments of one call, in order.
struct Kelvo_PrintfArgList
{
	const Kelvo_PrintfArg* m_pxArgs;
	u32 m_uCount;
};
