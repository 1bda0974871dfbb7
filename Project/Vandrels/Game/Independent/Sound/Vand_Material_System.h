#pragma once
// The game's material types: the kind of surface of an engine material, which chooses the sounds of
// steps, falls and impacts on it.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

enum VAND_MATERIAL_TYPE : u32
{
	VAND_MATERIAL_TYPE_DEFAULT = 0,
	VAND_MATERIAL_TYPE_CARPET = 1,
	VAND_MATERIAL_TYPE_CONCRETE = 2,
	VAND_MATERIAL_TYPE_DIRT = 3,
	VAND_MATERIAL_TYPE_GRASS = 4,
	VAND_MATERIAL_TYPE_METAL = 5,
	VAND_MATERIAL_TYPE_WOOD = 6,
	VAND_MATERIAL_TYPE_CANDY_SOFT = 7,
	VAND_MATERIAL_TYPE_CANDY_HARD = 8,
	VAND_MATERIAL_TYPE_GRAVEL = 9,
	VAND_MATERIAL_TYPE_PUDDLE = 10,
	VAND_MATERIAL_TYPE_CLOUD = 11,
	VAND_MATERIAL_TYPE_ICE = 12,
	VAND_MATERIAL_TYPE_RUBBER = 13,
	VAND_NUM_MATERIAL_TYPES = 14,
};

class Vand_Material_System
{
public:
	// The low byte of the engine material's project flags (not bounded: the material sounds check it), or
	// the default type when there is no such material.
	static VAND_MATERIAL_TYPE GetMaterialTypeFromMaterialID(s16 sMaterialID);
};
