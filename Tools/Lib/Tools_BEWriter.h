#pragma once
// A growing byte image written big-endian, as the disc's files hold their values: the sink of the
// fixture writers for stored trees, collision meshes and material chunks.
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"

class Tools_BEWriter
{
public:
	std::vector<u8> m_aucBytes;

	template <typename T> void Put(T xValue)
	{
		const size_t uAt = m_aucBytes.size();
		m_aucBytes.resize(uAt + sizeof(T));
		Kelvo_Endian::Store<T>(&m_aucBytes[uAt], xValue);
	}
	void PutU8(u8 uc) { Put<u8>(uc); }
	void PutS8(s8 c) { Put<s8>(c); }
	void PutU16(u16 us) { Put<u16>(us); }
	void PutS16(s16 s) { Put<s16>(s); }
	void PutU32(u32 u) { Put<u32>(u); }
	void PutS32(s32 i) { Put<s32>(i); }
	void PutF32(f32 f) { Put<f32>(f); }
	// MinX, MaxX, MinY, MaxY, MinZ, MaxZ.
	void PutBox(const Kelvo_Bounding_Box& xBox)
	{
		for (f32 f : xBox.m_fElement)
			PutF32(f);
	}
	void PutVector(const Kelvo_Vector_3& v)
	{
		PutF32(v.x);
		PutF32(v.y);
		PutF32(v.z);
	}
	size_t Size() const { return m_aucBytes.size(); }
	const u8* Data() const { return m_aucBytes.data(); }
};
