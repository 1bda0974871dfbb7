/*
 * Moves the maths types through the chunk stream one float at a time. Each operator names its
 * type's fields in file order, and two variadic helpers fold that list into a chain of the
 * stream's own float operators. The order of the arguments is therefore the file format itself.
 * The two-component vector has a reader here but no writer.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream_Maths.h"

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Quat.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"

namespace
{
// A left fold keeps the reads in argument order: for x, y, z it expands to ((rxStream >> x) >> y)
// >> z.
template <class... F> Kelvo_Chunk_Stream& ReadFloats(Kelvo_Chunk_Stream& rxStream, F&... rfValues)
{
	return (rxStream >> ... >> rfValues);
}

template <class... F> Kelvo_Chunk_Stream& WriteFloats(Kelvo_Chunk_Stream& rxStream, const F&... rfValues)
{
	// Since the fields are all passed alike, a swapped pair still compiles, so each writer's list
	// must match its reader's.
	return (rxStream << ... << rfValues);
}
} // namespace

Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Vector_2& v) { return ReadFloats(rxStream, v.x, v.y); }
Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Vector_3& v) { return ReadFloats(rxStream, v.x, v.y, v.z); }
Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Euler_3& e) { return ReadFloats(rxStream, e.x, e.y, e.z); }
Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Quat& q)
{
	return ReadFloats(rxStream, q.x, q.y, q.z, q.w);
}
Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Matrix_3x3& m)
{
	return ReadFloats(rxStream, m.e11, m.e12, m.e13, m.e21, m.e22, m.e23, m.e31, m.e32, m.e33);
}
Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Bounding_Box& b)
{
	// The box goes axis by axis, minimum then maximum, not corner by corner; the writer below uses
	// the same order.
	return ReadFloats(rxStream, b.MinX, b.MaxX, b.MinY, b.MaxY, b.MinZ, b.MaxZ);
}

Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Vector_3& v)
{
	return WriteFloats(rxStream, v.x, v.y, v.z);
}
Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Euler_3& e)
{
	return WriteFloats(rxStream, e.x, e.y, e.z);
}
Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Quat& q)
{
	return WriteFloats(rxStream, q.x, q.y, q.z, q.w);
}
Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Matrix_3x3& m)
{
	return WriteFloats(rxStream, m.e11, m.e12, m.e13, m.e21, m.e22, m.e23, m.e31, m.e32, m.e33);
}
Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Bounding_Box& b)
{
	return WriteFloats(rxStream, b.MinX, b.MaxX, b.MinY, b.MaxY, b.MinZ, b.MaxZ);
}
