#pragma once
// A bounds-checked big-endian reader over a byte range. Every read checks that its bytes lie inside
// the range; the first read that does not fails the cursor, which then stays failed (later reads
// return zero and move nothing), so that a loader can read a whole record and check once. Outside
// data (disc and flash files) is read only through this or through Host_BE<T> records whose size
// was checked against the range first.
//
// A hot loop over a large array may check the whole array once with Take() and then read it with
// Host_Endian::Load without per-read checks.
#include "Host/OS/Host_BE.h"

class Host_BE_Cursor
{
public:
	Host_BE_Cursor() = default;
	Host_BE_Cursor(const void* pData, size_t uSize)
		: m_pucStart(static_cast<const u8*>(pData)), m_pucPos(static_cast<const u8*>(pData)),
		  m_pucEnd(static_cast<const u8*>(pData) + uSize)
	{
	}

	bool Failed() const { return m_bFailed; }
	bool Ok() const { return !m_bFailed; }
	size_t Remaining() const { return static_cast<size_t>(m_pucEnd - m_pucPos); }
	size_t Offset() const { return static_cast<size_t>(m_pucPos - m_pucStart); }
	size_t Size() const { return static_cast<size_t>(m_pucEnd - m_pucStart); }
	const u8* Position() const { return m_pucPos; }
	bool AtEnd() const { return m_pucPos == m_pucEnd; }

	// Takes uBytes bytes and returns where they start, or null (and fails) when fewer remain.
	const u8* Take(size_t uBytes)
	{
		if (m_bFailed || uBytes > Remaining())
		{
			m_bFailed = true;
			return nullptr;
		}
		const u8* pucTaken = m_pucPos;
		m_pucPos += uBytes;
		return pucTaken;
	}

	// Takes uCount elements of uElementSize bytes; the product is checked for overflow first.
	const u8* TakeArray(size_t uCount, size_t uElementSize)
	{
		if (uElementSize != 0 && uCount > Remaining() / uElementSize)
		{
			m_bFailed = true;
			return nullptr;
		}
		return Take(uCount * uElementSize);
	}

	bool Skip(size_t uBytes) { return Take(uBytes) != nullptr; }

	// Moves to an offset from the start of the range; an offset beyond the end fails.
	bool Seek(size_t uOffset)
	{
		if (m_bFailed || uOffset > Size())
		{
			m_bFailed = true;
			return false;
		}
		m_pucPos = m_pucStart + uOffset;
		return true;
	}

	template <typename T> T Read()
	{
		const u8* p = Take(sizeof(T));
		return p ? Host_Endian::Load<T>(p) : T();
	}
	template <typename T> bool Read(T& rxValue)
	{
		const u8* p = Take(sizeof(T));
		rxValue = p ? Host_Endian::Load<T>(p) : T();
		return p != nullptr;
	}

	u8 ReadU8() { return Read<u8>(); }
	s8 ReadS8() { return Read<s8>(); }
	u16 ReadU16() { return Read<u16>(); }
	s16 ReadS16() { return Read<s16>(); }
	u32 ReadU32() { return Read<u32>(); }
	s32 ReadS32() { return Read<s32>(); }
	f32 ReadF32() { return Read<f32>(); }
	char16_t ReadChar16() { return Read<char16_t>(); }

	// Reads uCount records (a Host_BE<T> field or a record of them with Get()) into an array, the
	// bytes of all of them checked once; fails (reading nothing) when fewer remain.
	template <typename Record, typename T> bool ReadRecords(T* pxOut, size_t uCount)
	{
		const u8* pucRecords = TakeArray(uCount, sizeof(Record));
		if (!pucRecords)
			return false;
		if constexpr (Host_BE_IsWordImage<Record, T>)
		{
			static_assert(sizeof(Record) == sizeof(T) && sizeof(T) % 4 == 0 && std::is_trivially_copyable_v<T>);
			Host_Endian::LoadWords(pxOut, pucRecords, uCount * (sizeof(T) / 4));
			return true;
		}
		const Record* pxRecords = reinterpret_cast<const Record*>(pucRecords);
		for (size_t i = 0; i < uCount; ++i)
			pxOut[i] = pxRecords[i].Get();
		return true;
	}

	// Copies uBytes raw bytes out; fails (copying nothing) when fewer remain.
	bool ReadBytes(void* pDest, size_t uBytes)
	{
		const u8* p = Take(uBytes);
		if (p && uBytes)
			std::memcpy(pDest, p, uBytes);
		return p != nullptr;
	}

	// A sub-cursor over the next uBytes bytes, which this cursor steps over; a failed cursor when
	// fewer remain.
	Host_BE_Cursor Sub(size_t uBytes)
	{
		const u8* p = Take(uBytes);
		Host_BE_Cursor xSub;
		if (p)
			xSub = Host_BE_Cursor(p, uBytes);
		else
			xSub.m_bFailed = true;
		return xSub;
	}

	void Fail() { m_bFailed = true; }

private:
	const u8* m_pucStart = nullptr;
	const u8* m_pucPos = nullptr;
	const u8* m_pucEnd = nullptr;
	bool m_bFailed = false;
};
