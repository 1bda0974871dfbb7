#pragma once
// The one big-endian layer of the project. The console is big-endian and everything the system keeps
// as a byte image (files, chunk data, save blocks, flash files, message payloads, graphics arrays and
// display lists) stays big-endian in memory exactly as laid out. Such bytes are read either through a
// record declared with Host_BE<T> fields or through Host_BE_Cursor (Host_BE_Cursor.h); nothing else
// in the project swaps bytes.
//
// It belongs to the host, as the console's byte-order helpers belong to its libraries; the engine and
// the game take it under their own names through Kelvo/Independent/Core/Kelvo_BE.h.
#include <bit>
#include <cstring>
#include <type_traits>

#include "Host/OS/Host_Types.h"

namespace Host_Endian
{
// The unsigned integer of the same size as T, through which T's bytes are swapped.
template <typename T> struct Bits;
template <> struct Bits<u8> { typedef u8 Type; };
template <> struct Bits<s8> { typedef u8 Type; };
template <> struct Bits<char> { typedef u8 Type; };
template <> struct Bits<u16> { typedef u16 Type; };
template <> struct Bits<s16> { typedef u16 Type; };
template <> struct Bits<char16_t> { typedef u16 Type; };
template <> struct Bits<u32> { typedef u32 Type; };
template <> struct Bits<s32> { typedef u32 Type; };
template <> struct Bits<f32> { typedef u32 Type; };
template <> struct Bits<u64> { typedef u64 Type; };
template <> struct Bits<s64> { typedef u64 Type; };
template <> struct Bits<f64> { typedef u64 Type; };

// Reverses the byte order of an unsigned integer: the project's single byte-swap function.
template <typename U> constexpr U Swap(U uValue)
{
	static_assert(std::is_unsigned_v<U>);
	if constexpr (sizeof(U) == 1)
		return uValue;
	else if constexpr (sizeof(U) == 2)
		return static_cast<U>(__builtin_bswap16(uValue));
	else if constexpr (sizeof(U) == 4)
		return static_cast<U>(__builtin_bswap32(uValue));
	else
		return static_cast<U>(__builtin_bswap64(uValue));
}

// Reads a T stored big-endian at p (any alignment).
template <typename T> inline T Load(const void* p)
{
	typedef typename Bits<T>::Type U;
	U uRaw;
	std::memcpy(&uRaw, p, sizeof(U));
	if constexpr (std::endian::native == std::endian::little)
		uRaw = Swap(uRaw);
	return std::bit_cast<T>(uRaw);
}

// Reads uWords big-endian 4-byte words at pSrc into pDest (either at any alignment), four at a time
// where it can: the same bits as a Load<u32> of each.
inline void LoadWords(void* pDest, const void* pSrc, size_t uWords)
{
	const u8* pucSrc = static_cast<const u8*>(pSrc);
	u8* pucDest = static_cast<u8*>(pDest);
	if constexpr (std::endian::native == std::endian::big)
	{
		if (uWords)
			std::memcpy(pucDest, pucSrc, 4 * uWords);
		return;
	}
	typedef u32 Words __attribute__((vector_size(16)));
	size_t i = 0;
	for (; i + 4 <= uWords; i += 4)
	{
		Words xWords;
		std::memcpy(&xWords, pucSrc + 4 * i, sizeof(xWords));
		xWords = (xWords << 24) | ((xWords & 0xFF00u) << 8) | ((xWords >> 8) & 0xFF00u) | (xWords >> 24);
		std::memcpy(pucDest + 4 * i, &xWords, sizeof(xWords));
	}
	for (; i < uWords; ++i)
	{
		const u32 uWord = Load<u32>(pucSrc + 4 * i);
		std::memcpy(pucDest + 4 * i, &uWord, 4);
	}
}

// Stores a T big-endian at p (any alignment).
template <typename T> inline void Store(void* p, T xValue)
{
	typedef typename Bits<T>::Type U;
	U uRaw = std::bit_cast<U>(xValue);
	if constexpr (std::endian::native == std::endian::little)
		uRaw = Swap(uRaw);
	std::memcpy(p, &uRaw, sizeof(U));
}
} // namespace Host_Endian

// A field of a byte image: T stored big-endian, read and written as a host T. Its alignment is 1 so
// that a record of such fields has exactly the layout it declares; every record states its size with
// a static_assert.
template <typename T> class Host_BE
{
public:
	Host_BE() = default;
	Host_BE(T xValue) { Host_Endian::Store<T>(m_auBytes, xValue); }
	Host_BE& operator=(T xValue)
	{
		Host_Endian::Store<T>(m_auBytes, xValue);
		return *this;
	}
	operator T() const { return Host_Endian::Load<T>(m_auBytes); }
	T Get() const { return Host_Endian::Load<T>(m_auBytes); }
	const u8* Bytes() const { return m_auBytes; }

private:
	u8 m_auBytes[sizeof(T)];
};

// Whether an array of Record is the byte image of an array of T word for word: Record made only of
// 4-byte Host_BE fields and T of the same host words in the same order. Such arrays are read in bulk.
template <typename Record, typename T> inline constexpr bool Host_BE_IsWordImage = false;
template <> inline constexpr bool Host_BE_IsWordImage<Host_BE<f32>, f32> = true;
template <> inline constexpr bool Host_BE_IsWordImage<Host_BE<s32>, s32> = true;
template <> inline constexpr bool Host_BE_IsWordImage<Host_BE<u32>, u32> = true;

static_assert(sizeof(Host_BE<u32>) == 4 && alignof(Host_BE<u32>) == 1);
static_assert(sizeof(Host_BE<u16>) == 2 && sizeof(Host_BE<f32>) == 4);
