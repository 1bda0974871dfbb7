#pragma once
// The chunk stream's operators for the maths types: each is its floats in order, big-endian, with no
// padding (a vector x, y, z; a quaternion x, y, z, w; a matrix e11 to e33 row by row; a box MinX,
// MaxX, MinY, MaxY, MinZ, MaxZ). A short read leaves the target as far as it was filled.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"

class Kelvo_Vector_2;
class Kelvo_Vector_3;
class Kelvo_Euler_3;
class Kelvo_Quat;
class Kelvo_Matrix_3x3;
class Kelvo_Bounding_Box;

Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Vector_2& rxValue);
Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Vector_3& rxValue);
Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Euler_3& rxValue);
Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Quat& rxValue);
Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Matrix_3x3& rxValue);
Kelvo_Chunk_Stream& operator>>(Kelvo_Chunk_Stream& rxStream, Kelvo_Bounding_Box& rxValue);

Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Vector_3& rxValue);
Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Euler_3& rxValue);
Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Quat& rxValue);
Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Matrix_3x3& rxValue);
Kelvo_Chunk_Stream& operator<<(Kelvo_Chunk_Stream& rxStream, const Kelvo_Bounding_Box& rxValue);
