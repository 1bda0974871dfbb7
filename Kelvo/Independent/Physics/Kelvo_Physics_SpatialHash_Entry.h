#pragma once
// One cell of one body in a spatial hash: the body, the cell's full hash, the next entry of the
// bucket's chain and the next older entry of the same cell.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Physics_RigidBodyInstance;

class Kelvo_Physics_SpatialHash_Entry
{
public:
	Kelvo_Physics_RigidBodyInstance* m_pxInstance;
	u32 m_uHash;
	Kelvo_Physics_SpatialHash_Entry* m_pxNextEntry;
	Kelvo_Physics_SpatialHash_Entry* m_pxNextInCell;
};
