#pragma once
// Nodes, splines and lift splines over the entity fixture and the static-message fixture (for the
// lift nodes' arrival blocks): records written with the node writer, made through the real factory,
// saved through their stream operations.
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Memory_Stream.h"
#include "Kelvo/Independent/Entity/Locations/OrientedNode/LiftNode/Kelvo_ServerNode_LiftNode.h"
#include "Kelvo/Independent/Entity/Locations/Spline/LiftSpline/Kelvo_ServerNode_LiftSpline.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityChunkTest.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_StaticMessageTest.h"
#include "Tools/Lib/Tool_NodeWriter.h"

class Kelvo_LocationsTest : public Kelvo_StaticMessageTest
{
public:
	typedef Tool_NodeWriter W;
	typedef Kelvo_Vector_3 V;

protected:
	template <class T> static T* Make(u32 uGuid, u16 usClassification, const W::Bytes& aucRecord)
	{
		return Kelvo_EntityChunkTest_Make<T>(uGuid, usClassification, aucRecord);
	}
	// The stream bytes of the entity's save.
	static W::Bytes Saved(const Kelvo_Entity_Server& rxEntity)
	{
		Kelvo_Chunk_Memory_Stream xOut(64);
		rxEntity.WriteToChunkStream(xOut);
		return W::Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
	}
	// Big-endian words, for payloads.
	static std::vector<u8> Word(u32 u) { return {u8(u >> 24), u8(u >> 16), u8(u >> 8), u8(u)}; }
	static void ExpectNear(const V& xGot, const V& xWant, const char* szCase)
	{
		EXPECT_NEAR(xGot.x, xWant.x, 1e-5f) << szCase;
		EXPECT_NEAR(xGot.y, xWant.y, 1e-5f) << szCase;
		EXPECT_NEAR(xGot.z, xWant.z, 1e-5f) << szCase;
	}
};
