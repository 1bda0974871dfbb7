#pragma once
// One named parameter of a blueprint: its name hash, how it overrides its parent's value (ABOT_NONE:
// its own value counts), and its values (one, or an array chained in order), which come from one
// shared growing pool of 32 values a block.
#include "Kelvo/Independent/Blueprint/Kelvo_Value.h"
#include "Kelvo/Independent/Core/Kelvo_ResizingMempool.h"

class Kelvo_Chunk_Stream;

class Kelvo_Parameter
{
public:
	static constexpr u32 VALUES_PER_POOL_BLOCK = 32;

	Kelvo_Parameter() = default;
	// Gives its values back to the pool, their strings freed first.
	~Kelvo_Parameter();
	Kelvo_Parameter(const Kelvo_Parameter&) = delete;
	Kelvo_Parameter& operator=(const Kelvo_Parameter&) = delete;

	// A new VT_INT 0 value from the pool; null when no memory could be had.
	static Kelvo_Value* NewValue();
	static void DeleteValue(Kelvo_Value* pxValue);

	u32 m_uHashID = 0;
	Kelvo_Blueprint_Override_Type m_eOverrideType = ABOT_NONE;
	u32 m_uTemplate = 0;
	u32 m_uArraySize = 1;
	Kelvo_Value* m_pxValue = nullptr;

	static Kelvo_ResizingMempool s_xValuePool;
};
