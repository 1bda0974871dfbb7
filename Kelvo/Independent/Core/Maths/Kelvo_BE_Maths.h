#pragma once
// Vectors, quaternions and boxes inside big-endian byte images (message payloads, records, chunk
// bodies): their floats in order, x, y, z (and w), a box MinX, MaxX, MinY, MaxY, MinZ, MaxZ, with no
// padding; and the same read one at a time from a bounded cursor.
#include <cstddef>

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Kelvo_BE_Cursor.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"

struct Kelvo_BE_Vector_3
{
	Kelvo_BE<f32> x, y, z;

	Kelvo_Vector_3 Get() const { return Kelvo_Vector_3(x, y, z); }
	void Set(const Kelvo_Vector_3& v)
	{
		x = v.x;
		y = v.y;
		z = v.z;
	}
};
static_assert(sizeof(Kelvo_BE_Vector_3) == 12);

struct Kelvo_BE_Quat
{
	Kelvo_BE<f32> x, y, z, w;

	Kelvo_Quat Get() const { return Kelvo_Quat(x, y, z, w); }
	void Set(const Kelvo_Quat& q)
	{
		x = q.x;
		y = q.y;
		z = q.z;
		w = q.w;
	}
};
static_assert(sizeof(Kelvo_BE_Quat) == 16);

// A vector is x, y, z and a quaternion x, y, z, w, as in their records.
static_assert(sizeof(Kelvo_Vector_3) == 12 && offsetof(Kelvo_Vector_3, z) == 8);
static_assert(sizeof(Kelvo_Quat) == 16 && offsetof(Kelvo_Quat, w) == 12);
template <> inline constexpr bool Kelvo_BE_IsWordImage<Kelvo_BE_Vector_3, Kelvo_Vector_3> = true;
template <> inline constexpr bool Kelvo_BE_IsWordImage<Kelvo_BE_Quat, Kelvo_Quat> = true;

struct Kelvo_BE_Bounding_Box
{
	Kelvo_BE<f32> m_afElement[6];

	Kelvo_Bounding_Box Get() const
	{
		return Kelvo_Bounding_Box(m_afElement[0], m_afElement[1], m_afElement[2], m_afElement[3], m_afElement[4],
								  m_afElement[5]);
	}
	void Set(const Kelvo_Bounding_Box& xBox)
	{
		for (int i = 0; i < 6; ++i)
			m_afElement[i] = xBox.m_fElement[i];
	}
};
static_assert(sizeof(Kelvo_BE_Bounding_Box) == 24);

// One vector, quaternion or box read from a bounded cursor: zero when fewer bytes remain (the cursor
// then fails). An array of them: rxCursor.ReadRecords<Kelvo_BE_Vector_3>(pxVectors, uCount).
template <typename Record> auto Kelvo_ReadRecord(Kelvo_BE_Cursor& rxCursor)
{
	const u8* puc = rxCursor.Take(sizeof(Record));
	return puc ? reinterpret_cast<const Record*>(puc)->Get() : Record{}.Get();
}
inline Kelvo_Vector_3 Kelvo_ReadVector(Kelvo_BE_Cursor& rxCursor) { return Kelvo_ReadRecord<Kelvo_BE_Vector_3>(rxCursor); }
inline Kelvo_Quat Kelvo_ReadQuat(Kelvo_BE_Cursor& rxCursor) { return Kelvo_ReadRecord<Kelvo_BE_Quat>(rxCursor); }
inline Kelvo_Bounding_Box Kelvo_ReadBox(Kelvo_BE_Cursor& rxCursor) { return Kelvo_ReadRecord<Kelvo_BE_Bounding_Box>(rxCursor); }
