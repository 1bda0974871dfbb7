#pragma once
// The gamescene resource tag pushed for the life of a scope: the nodes' and splines' arrays are
// allocated and freed under it.
#include "Kelvo/Independent/Core/Memory/Kelvo_ResourceAllocator.h"

class Kelvo_Gamescene_Resource
{
public:
	Kelvo_Gamescene_Resource() { Kelvo_ResourceAllocator::PushResource(KELVO_RESOURCE_GAMESCENE); }
	~Kelvo_Gamescene_Resource() { Kelvo_ResourceAllocator::PopResource(); }
	Kelvo_Gamescene_Resource(const Kelvo_Gamescene_Resource&) = delete;
	Kelvo_Gamescene_Resource& operator=(const Kelvo_Gamescene_Resource&) = delete;
};
