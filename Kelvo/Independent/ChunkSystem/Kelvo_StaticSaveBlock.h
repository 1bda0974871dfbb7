#pragma once
// A save block of a fixed size, 16-byte aligned; it never grows, and data that does not fit is
// refused. A new block holds the file header.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ProtoSaveBlock.h"

class Kelvo_StaticSaveBlock : public Kelvo_ProtoSaveBlock
{
public:
	explicit Kelvo_StaticSaveBlock(u32 uSize);
	~Kelvo_StaticSaveBlock() override;

	char* GetAccessPointer(int iBytes) override;
};
